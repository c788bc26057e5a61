#!/usr/bin/env python3
"""quorvel-sum's progress line on a pseudo-terminal: shown while a FIFO is read, cleared at the end,
never on standard output; off when standard error is no terminal, on with --progress anyway."""
import hashlib
import os
import pty
import re
import select
import subprocess
import sys
import tempfile

SUM = sys.argv[1]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what, file=sys.stderr)


def read_until(fd, wanted, seen, timeout=60):
    """Reads the terminal until wanted appears in what was seen since the start, or the time is up."""
    while wanted not in seen:
        ready, _, _ = select.select([fd], [], [], timeout)
        if not ready:
            return seen
        try:
            chunk = os.read(fd, 4096)
        except OSError:
            return seen
        if not chunk:
            return seen
        seen += chunk
    return seen


def run_on_terminal(extra_args, line_expected=True):
    """Feeds a FIFO in two steps; returns (stdout, terminal bytes, status, digest of what was fed)."""
    with tempfile.TemporaryDirectory() as work:
        fifo = os.path.join(work, "fifo")
        os.mkfifo(fifo)
        master, slave = pty.openpty()
        child = subprocess.Popen([SUM, "-a", "sha256", *extra_args, fifo], stdout=subprocess.PIPE,
                                 stderr=slave, stdin=subprocess.DEVNULL)
        os.close(slave)
        first = b"\x01" * 3_000_000
        second = b"\x02" * 1_000_000
        with open(fifo, "wb") as writer:
            writer.write(first)
            writer.flush()
            # The line comes once the input has been read for half a second: wait for it, data held back.
            # Where no line may come, give it well over that half second to show that none does.
            seen = read_until(master, b"/s", b"", timeout=60 if line_expected else 2)
            writer.write(second)
        out = child.stdout.read()
        status = child.wait()
        seen = read_until(master, b"\x00never", seen, timeout=5)
        os.close(master)
        return out, seen, status, hashlib.sha256(first + second).hexdigest()


out, terminal, status, digest = run_on_terminal([])
check(status == 0, "exit status 0, got %d" % status)
check(out.decode().startswith(digest + "  "), "the digest on stdout")
check(b"\r" not in out and b"\x1b" not in out, "nothing of the progress line on stdout")
check(re.search(rb"\r\x1b\[K\[1/1\] 2\.[89] MB [0-9.]+ [kMG]?B/s", terminal) is not None, "the line tells the bytes read of a stream: %r" % terminal[-200:])
check(b"%" not in terminal, "no percent for a stream of unknown length")
check(terminal.endswith(b"\r\x1b[K"), "the line is cleared at the end: %r" % terminal[-40:])

out, terminal, status, _ = run_on_terminal(["--no-progress"], line_expected=False)
check(status == 0 and terminal == b"", "--no-progress writes nothing on the terminal: %r" % terminal[:80])

# No terminal: nothing by default; --progress asks for the line all the same.
with tempfile.TemporaryDirectory() as work:
    name = os.path.join(work, "small")
    with open(name, "wb") as f:
        f.write(b"abc")
    quiet = subprocess.run([SUM, "-a", "md5", name], capture_output=True)
    check(quiet.returncode == 0 and quiet.stderr == b"", "no line when stderr is no terminal")
    asked = subprocess.run([SUM, "--progress", "-a", "md5", name], capture_output=True)
    check(asked.returncode == 0 and b"\r" not in asked.stdout, "--progress keeps stdout clean")

sys.exit(1 if failures else 0)
