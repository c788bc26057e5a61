// The header reader: program kinds from headers built here, hostile and truncated headers, real files.
#include "ExecutableKind.h"

#include <QTemporaryDir>
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {
namespace {

// Little- or big-endian field writes into a header under construction, growing it as needed.
struct HeaderBuilder
{
    QByteArray bytes;
    bool bigEndian = false;

    HeaderBuilder& Put(qsizetype offset, uint64_t value, int width)
    {
        if (bytes.size() < offset + width)
            bytes.resize(offset + width, '\0');
        for (int i = 0; i < width; ++i) {
            const int shift = 8 * (bigEndian ? width - 1 - i : i);
            bytes[offset + i] = static_cast<char>((value >> shift) & 0xFF);
        }
        return *this;
    }
    HeaderBuilder& Text(qsizetype offset, QByteArrayView text)
    {
        if (bytes.size() < offset + text.size())
            bytes.resize(offset + text.size(), '\0');
        bytes.replace(offset, text.size(), text.toByteArray());
        return *this;
    }
};

constexpr qsizetype NewHeaderAt = 0x80;

QByteArray Dos(uint32_t newHeaderOffset = 0)
{
    return HeaderBuilder{}.Text(0, "MZ").Put(0x3C, newHeaderOffset, 4).Put(0x7F, 0, 1).bytes;
}

QByteArray Pe(uint16_t magic, uint16_t characteristics = 0x0102, uint16_t subsystem = 3)
{
    HeaderBuilder pe{Dos(NewHeaderAt)};
    const uint16_t optionalSize = magic == 0x20B ? 0xF0 : 0xE0;
    pe.Text(NewHeaderAt, QByteArrayView("PE\0\0", 4))
        .Put(NewHeaderAt + 4, magic == 0x20B ? 0x8664 : 0x14C, 2)
        .Put(NewHeaderAt + 20, optionalSize, 2)
        .Put(NewHeaderAt + 22, characteristics, 2)
        .Put(NewHeaderAt + 24, magic, 2)
        .Put(NewHeaderAt + 24 + 68, subsystem, 2)
        .Put(NewHeaderAt + 24 + optionalSize - 1, 0, 1);
    return pe.bytes;
}

QByteArray Ne(uint16_t flags, uint8_t targetSystem)
{
    HeaderBuilder ne{Dos(NewHeaderAt)};
    return ne.Text(NewHeaderAt, "NE")
        .Put(NewHeaderAt + 0x0C, flags, 2)
        .Put(NewHeaderAt + 0x36, targetSystem, 1)
        .bytes;
}

QByteArray Linear(QByteArrayView signature)
{
    HeaderBuilder linear{Dos(NewHeaderAt)};
    return linear.Text(NewHeaderAt, signature).Put(NewHeaderAt + 0xC3, 0, 1).bytes;
}

// An ELF header with one program header of the given type (0 for none), placed right after it.
QByteArray Elf(bool wide, bool bigEndian, uint16_t type, uint32_t programHeaderType)
{
    HeaderBuilder elf{{}, bigEndian};
    const qsizetype headerSize = wide ? 64 : 52;
    const qsizetype entrySize = wide ? 56 : 32;
    elf.Text(0, "\x7F"
                "ELF")
        .Put(4, wide ? 2 : 1, 1)
        .Put(5, bigEndian ? 2 : 1, 1)
        .Put(6, 1, 1)
        .Put(16, type, 2)
        .Put(wide ? 32 : 28, uint64_t(headerSize), wide ? 8 : 4)
        .Put(wide ? 54 : 42, uint64_t(entrySize), 2)
        .Put(wide ? 56 : 44, programHeaderType == 0 ? 0 : 1, 2);
    if (programHeaderType != 0)
        elf.Put(headerSize, programHeaderType, 4).Put(headerSize + entrySize - 1, 0, 1);
    else
        elf.Put(headerSize - 1, 0, 1);
    return elf.bytes;
}

constexpr uint16_t Exec = 2, Shared = 3, Relocatable = 1;
constexpr uint32_t Interp = 3, Load = 1;

struct KindCase
{
    const char* label;
    QByteArray header;
    const char* fileName;
    const char* expected;
};

TEST(ExecutableKindTest, KindsFromHeaders)
{
    HeaderBuilder farAway{Elf(true, false, Shared, Interp)};
    farAway.Put(32, 0xFFFFFFFFFFFFFFF0ull, 8).Put(56, 0xFFFF, 2); // offsets that wrap around
    HeaderBuilder bigEntries{Elf(false, false, Shared, Load)};
    bigEntries.Put(42, 0xFFFF, 2).Put(44, 0xFFFF, 2);
    HeaderBuilder tinyEntries{Elf(false, false, Shared, Interp)};
    tinyEntries.Put(42, 0, 2);

    const KindCase cases[] = {
        {"DOS", Dos(), "a.exe", "DOS"},
        {"DOS with ZM", HeaderBuilder{Dos()}.Text(0, "ZM").bytes, "a.exe", "DOS"},
        {"DOS, new header past the end", Dos(0xFFFFFFF0u), "a.exe", "DOS"},
        {"DOS, new header inside the DOS header", Dos(4), "a.exe", "DOS"},
        {"DOS of the minimal size", Dos().left(28), "a.exe", "DOS"},
        {"MZ cut before its fixed fields", Dos().left(27), "a.exe", ""},
        {"PE32", Pe(0x10B), "a.exe", "32"},
        {"PE32+", Pe(0x20B), "a.exe", "64"},
        {"PE32 POSIX", Pe(0x10B, 0x0102, 7), "a.exe", "POSIX"},
        {"PE32 library", Pe(0x10B, 0x2102), "a.dll", ""},
        {"PE32+ library", Pe(0x20B, 0x2022), "a.dll", ""},
        {"PE object, not an image", Pe(0x10B, 0x0100), "a.obj", ""},
        {"PE of an unknown optional magic", Pe(0x107), "a.exe", ""},
        {"PE cut inside its file header", Pe(0x10B).left(NewHeaderAt + 10), "a.exe", ""},
        {"PE signature only", Pe(0x10B).left(NewHeaderAt + 4), "a.exe", ""},
        {"NE Windows", Ne(0x0302, 2), "a.exe", "16"},
        {"NE OS/2", Ne(0x0302, 1), "a.exe", "OS/2 16"},
        {"NE library", Ne(0x8302, 2), "a.dll", ""},
        {"NE cut before its target system", Ne(0x0302, 1).left(NewHeaderAt + 0x20), "a.exe", "16"},
        {"LE", Linear("LE"), "a.vxd", "DOS"},
        {"LX", Linear("LX"), "a.exe", "DOS"},
        {"ELF32 executable", Elf(false, false, Exec, 0), "prog", "32"},
        {"ELF64 executable", Elf(true, false, Exec, 0), "prog", "64"},
        {"ELF64 big-endian executable", Elf(true, true, Exec, 0), "prog", "64"},
        {"ELF64 position-independent program", Elf(true, false, Shared, Interp), "prog", "64"},
        {"ELF32 position-independent program", Elf(false, false, Shared, Interp), "prog", "32"},
        {"ELF32 big-endian PIE", Elf(false, true, Shared, Interp), "prog", "32"},
        {"ELF64 shared library", Elf(true, false, Shared, Load), "libx.so", ""},
        {"ELF32 shared library without program headers", Elf(false, false, Shared, 0), "libx.so", ""},
        {"ELF relocatable object", Elf(true, false, Relocatable, 0), "x.o", ""},
        {"ELF of an unknown class", HeaderBuilder{Elf(true, false, Exec, 0)}.Put(4, 3, 1).bytes, "prog", ""},
        {"ELF of an unknown byte order", HeaderBuilder{Elf(true, false, Exec, 0)}.Put(5, 0, 1).bytes, "prog",
         ""},
        {"ELF cut before its type", Elf(true, false, Exec, 0).left(17), "prog", ""},
        {"ELF PIE with its table past the end", Elf(true, false, Shared, Interp).left(64 + 2), "prog", ""},
        {"ELF table offset that overflows", farAway.bytes, "prog", ""},
        {"ELF huge table entries run past the end", bigEntries.bytes, "prog", ""},
        {"ELF table entries too small", tinyEntries.bytes, "prog", ""},
        {"PIF", QByteArray("anything"), "/some/dir/STARTUP.PIF", "PIF"},
        {"PIF of no content", QByteArray(), "b.pif", "PIF"},
        {"a name that is only .pif", QByteArray("x"), "/dir/.pif", ""},
        {"pif in a folder name", QByteArray("x"), "/x.pif/readme", ""},
        {"text", QByteArray("#!/bin/sh\necho hello\n"), "run.sh", ""},
        {"empty", QByteArray(), "empty", ""},
    };
    for (const KindCase& c : cases) {
        EXPECT_EQ(ExecutableKindOfHeader(c.header, c.fileName).toStdString(), c.expected) << c.label;
    }
}

TEST(ExecutableKindTest, EveryPrefixOfEveryFixtureIsAnsweredSafely)
{
    // Each cut point of each header must be answered (under ASan: without reading past the cut), and
    // a cut may lose what the whole header tells but never claim a kind the whole does not have.
    struct PrefixCase
    {
        QByteArray header;
        QStringList weaker; // what a cut may also answer
        QString whole;
    };
    const PrefixCase cases[] = {
        {Pe(0x10B), {"", "DOS"}, "32"},
        {Pe(0x20B), {"", "DOS"}, "64"},
        {Ne(0x0302, 1), {"", "DOS", "16"}, "OS/2 16"},
        {Linear("LX"), {""}, "DOS"},
        {Elf(true, false, Shared, Interp), {""}, "64"},
        {Elf(false, true, Shared, Interp), {""}, "32"},
    };
    for (const PrefixCase& c : cases) {
        EXPECT_EQ(ExecutableKindOfHeader(c.header, "f"), c.whole);
        for (qsizetype cut = 0; cut < c.header.size(); ++cut) {
            const QString kind = ExecutableKindOfHeader(QByteArrayView(c.header).first(cut), "f");
            EXPECT_TRUE(kind == c.whole || c.weaker.contains(kind))
                << "cut at " << cut << " of a " << c.whole.toStdString() << " header: " << kind.toStdString();
        }
    }
}

class ExecutableKindFileTest : public testing::Test
{
protected:
    QTemporaryDir folder_;

    QByteArray Write(const QByteArray& name, const QByteArray& content)
    {
        const QByteArray path = QFile::encodeName(folder_.path()) + '/' + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0755);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
        ::close(fd);
        return path;
    }
};

TEST_F(ExecutableKindFileTest, ReadsFilesByTheirBytes)
{
    ASSERT_TRUE(folder_.isValid());
    EXPECT_EQ(ExecutableKind(Write("prog64", Elf(true, false, Exec, 0))), QStringLiteral("64"));
    EXPECT_EQ(ExecutableKind(QFile::decodeName(Write("prog32", Elf(false, false, Shared, Interp)))),
              QStringLiteral("32"));
    const QByteArray oddName = Write("old\xe9\xff.exe", Dos());
    EXPECT_EQ(ExecutableKind(oddName), QStringLiteral("DOS"));
    ::unlink(oddName.constData()); // QTemporaryDir cannot see a name that is not UTF-8
    EXPECT_EQ(ExecutableKind(Write("tool.pif", "")), QStringLiteral("PIF"));

    // Real files of this machine: the test program itself, and the Qt library it runs on.
    EXPECT_EQ(ExecutableKind(QByteArray("/proc/self/exe")), QString::number(8 * sizeof(void*)));
    Dl_info library{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&qVersion), &library), 0);
    EXPECT_EQ(ExecutableKind(QByteArray(library.dli_fname)), QString()) << library.dli_fname;
}

TEST_F(ExecutableKindFileTest, NothingButReadableRegularFilesHasAKind)
{
    ASSERT_TRUE(folder_.isValid());
    const QByteArray base = QFile::encodeName(folder_.path());
    const QByteArray fifo = base + "/pipe.pif";
    ASSERT_EQ(::mkfifo(fifo.constData(), 0644), 0);
    const QByteArray unreadable = Write("locked.pif", Dos());
    ::chmod(unreadable.constData(), 0);
    const QByteArray readable = Write("open.exe", Dos());
    ::chmod(readable.constData(), 0644);

    EXPECT_EQ(ExecutableKind(fifo), QString()) << "a FIFO without a writer must not hold the reader";
    EXPECT_EQ(ExecutableKind(base), QString());
    EXPECT_EQ(ExecutableKind(base + "/missing.exe"), QString());
    EXPECT_EQ(ExecutableKind(QByteArray()), QString());
    EXPECT_EQ(ExecutableKind(QByteArray("/dev/null")), QString());

    // Root reads every file: as root, this thread takes nobody's file identity; the folder lets others in,
    // so that only the file's own mode refuses.
    ASSERT_EQ(::chmod(base.constData(), 0755), 0);
    const bool wasRoot = ::geteuid() == 0;
    if (wasRoot)
        ::setfsuid(65534);
    const QString lockedKind = ExecutableKind(unreadable);
    const QString openKind = ExecutableKind(readable);
    if (wasRoot)
        ::setfsuid(0);
    EXPECT_EQ(lockedKind, QString());
    EXPECT_EQ(openKind, QStringLiteral("DOS")); // the same identity still reads what it may
}

} // namespace
} // namespace quorvel
