// The --help text of quorvel-sum.
#include "SumUsage.h"

namespace quorvel {

const std::string_view SumUsageText =
    R"(Usage: quorvel-sum [OPTION]... FILE...
Print the CRC-32, MD5, SHA-1, SHA-256 and SHA-512 digests of each FILE.

  -a, --algorithm=NAME  compute NAME: crc32, md5, sha1, sha256 or sha512;
                        repeat to compute several; without -a, all five
      --help            display this help and exit

With one algorithm each line reads 'HEX  FILE', as md5sum, sha1sum, sha256sum
and sha512sum write it. With several, each file gets one line per algorithm,
'ALGO (FILE) = HEX', in the order CRC32, MD5, SHA1, SHA256, SHA512.
Digests are lower-case hex; CRC-32 is one 32-bit number in eight digits.
A name holding a backslash, newline or carriage return is written with those
escaped (\\, \n, \r) and its line starts with a backslash.

FILE - reads standard input (a file named - is ./-). Options may follow the
files; after --, every argument is a FILE, even one starting with -.
Each algorithm reads the file on a thread of its own; standard input, FIFOs
and character devices are read once and their bytes shared by all.

A FILE that cannot be read gets one line on standard error and the others go
on. Exit status: 0 when every FILE was read, 1 otherwise.
)";

} // namespace quorvel
