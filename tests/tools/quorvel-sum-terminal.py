#!/usr/bin/env python3
"""Hostile names and a terminal: what quorvel-sum writes to a pseudo-terminal holds no byte a terminal
would act on (escape sequences, C1 controls, bell, bidirectional controls), names in error lines are
quoted as coreutils quotes them, and output into a pipe stays byte for byte what coreutils writes."""
import os
import pty
import select
import subprocess
import sys
import tempfile

SUM = sys.argv[1]
failures = []

# Names that would set the window title, erase the line, ring, or turn the line around.
HOSTILE = [b"\x1b]0;PWNED\x07title\x1b[2K", b"csi\xc2\x9b2J", b"bidi\xe2\x80\xaetxt.exe", b"del\x7f"]
# What a terminal must never receive from a name.
ACTIVE = [b"\x1b", b"\x07", b"\xc2\x9b", b"\xe2\x80\xae", b"\x7f"]


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what, file=sys.stderr)


def on_terminal(args, cwd):
    """Runs the program with standard output and error on one pseudo-terminal; returns all it wrote."""
    master, slave = pty.openpty()
    child = subprocess.Popen([SUM, "--no-progress", *args], stdout=slave, stderr=slave,
                             stdin=subprocess.DEVNULL, cwd=cwd)
    os.close(slave)
    seen = b""
    while True:
        ready, _, _ = select.select([master], [], [], 60)
        if not ready:
            break
        try:
            chunk = os.read(master, 4096)
        except OSError:  # the child closed its end
            break
        if not chunk:
            break
        seen += chunk
    child.wait()
    os.close(master)
    return seen


def in_pipes(command, cwd):
    done = subprocess.run(command, cwd=cwd, capture_output=True)
    return done.stdout, done.stderr


def main():
    env_note = os.environ.get("LANG", "")
    with tempfile.TemporaryDirectory() as work:
        for name in HOSTILE:
            with open(os.path.join(work.encode(), name), "wb") as f:
                f.write(b"x")
        missing = b"\x1b]0;GONE\x07missing"
        digest_args = ["-a", "md5", "--", *HOSTILE, missing]

        seen = on_terminal(digest_args, work)
        for active in ACTIVE:
            check(active not in seen, "digest mode: %r reached the terminal (LANG=%s)" % (active, env_note))
        check(b"\\x1b]0;PWNED\\x07title\\x1b[2K" in seen, "digest mode: the escaped name is shown")
        check(b"bidi\\u202etxt.exe" in seen, "digest mode: the bidirectional control is shown as \\u202e")
        check(b"''$'\\033'']0;GONE'$'\\a''missing'" in seen, "digest mode: the missing name is quoted")

        # Into pipes: standard output and the error line exactly as md5sum writes them.
        ours = in_pipes([SUM, *digest_args], work)
        theirs = in_pipes(["md5sum", "--", *HOSTILE, missing], work)
        check(ours[0] == theirs[0], "digest mode into a pipe: standard output as md5sum's")
        check(ours[1].replace(b"quorvel-sum:", b"md5sum:") == theirs[1],
              "digest mode into a pipe: the error line as md5sum's: %r / %r" % (ours[1], theirs[1]))

        # -c: result lines on the terminal, and the same list into pipes.
        listed = subprocess.run(["md5sum", "--", *HOSTILE], cwd=work, capture_output=True).stdout
        listed += b"d41d8cd98f00b204e9800998ecf8427e  " + missing + b"\n"
        with open(os.path.join(work, "list.md5"), "wb") as f:
            f.write(listed)
        seen = on_terminal(["-c", "list.md5"], work)
        for active in ACTIVE:
            check(active not in seen, "-c: %r reached the terminal" % active)
        check(b"\\csi\\u009b2J: OK" in seen, "-c: the C1 control is shown as \\u009b")
        check(b"\\del\\x7f: OK" in seen, "-c: DEL is shown as \\x7f")
        ours = in_pipes([SUM, "-c", "list.md5"], work)
        theirs = in_pipes(["md5sum", "-c", "list.md5"], work)
        check(ours[0] == theirs[0], "-c into a pipe: standard output as md5sum's")
        check(ours[1].replace(b"quorvel-sum:", b"md5sum:") == theirs[1],
              "-c into a pipe: standard error as md5sum's: %r / %r" % (ours[1], theirs[1]))
    return 1 if failures else 0


sys.exit(main())
