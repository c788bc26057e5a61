// File facts: size from metadata, the size text, the type name, the information line, prefix reads.
#include "FileFacts.h"

#include "ExecutableKind.h"
#include "WidgetApplication.h"

#include <QFile>
#include <QLabel>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {
namespace {

class FileFactsTest : public testing::Test
{
protected:
    QTemporaryDir folder_;
    QByteArray base_ = QFile::encodeName(folder_.path());

    QByteArray Write(const QByteArray& name, const QByteArray& content, off_t sparseSize = 0)
    {
        const QByteArray path = base_ + '/' + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
        if (sparseSize > 0) {
            EXPECT_EQ(::ftruncate(fd, sparseSize), 0);
        }
        ::close(fd);
        return path;
    }
};

TEST_F(FileFactsTest, SizeComesFromMetadataAndIsZeroWhenNotARegularFile)
{
    ASSERT_TRUE(folder_.isValid());
    EXPECT_EQ(FileSizeByHandle(Write("empty", "")), 0u);
    EXPECT_EQ(FileSizeByHandle(QFile::decodeName(Write("twelve.txt", "twelve bytes"))), 12u);
    // Sparse: the size beyond 32 bits costs no disk.
    EXPECT_EQ(FileSizeByHandle(Write("large", "", off_t{5} << 30)), uint64_t{5} << 30);
    const QByteArray oddName = Write("taille\xe9\xff", "abc");
    EXPECT_EQ(FileSizeByHandle(oddName), 3u);
    ::unlink(oddName.constData()); // QTemporaryDir cannot see a name that is not UTF-8
    const QByteArray link = base_ + "/link";
    ASSERT_EQ(::symlink((base_ + "/twelve.txt").constData(), link.constData()), 0);
    EXPECT_EQ(FileSizeByHandle(link), 12u);

    EXPECT_EQ(FileSizeByHandle(base_), 0u);
    EXPECT_EQ(FileSizeByHandle(base_ + "/missing"), 0u);
    EXPECT_EQ(FileSizeByHandle(QByteArray()), 0u);
    EXPECT_EQ(FileSizeByHandle(QByteArray("/dev/null")), 0u);
}

TEST(FormatByteCountTest, WholeDigitsGroupedByThreeThenTheUnit)
{
    const struct
    {
        uint64_t count;
        const char* expected;
    } cases[] = {
        {0, "0 octets"},
        {1, "1 octets"},
        {999, "999 octets"},
        {1000, "1 000 octets"},
        {1048576, "1 048 576 octets"},
        {1234567890, "1 234 567 890 octets"},
        {18446744073709551615ull, "18 446 744 073 709 551 615 octets"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatByteCount(QStringLiteral(" "), QStringLiteral("octets"), c.count).toStdString(),
                  c.expected);
    EXPECT_EQ(FormatByteCount(QStringLiteral("."), QStringLiteral("bytes"), 1234567),
              QStringLiteral("1.234.567 bytes"));
}

TEST_F(FileFactsTest, TypeNameIsTheMimeCommentOfNameAndContent)
{
    ASSERT_TRUE(folder_.isValid());
    const QMimeDatabase mimes;
    const QString plainText = mimes.mimeTypeForName(QStringLiteral("text/plain")).comment();
    ASSERT_FALSE(plainText.isEmpty());
    EXPECT_EQ(FileTypeName(Write("notes.txt", "some words")), plainText);
    EXPECT_EQ(FileTypeName(QFile::decodeName(Write("notes2.txt", "more words"))), plainText);
    const QByteArray oddName = Write("note\xe9\xff.txt", "words");
    EXPECT_EQ(FileTypeName(oddName), plainText);
    ::unlink(oddName.constData());
    // Content decides when the name says nothing.
    EXPECT_EQ(FileTypeName(Write("picture", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(32, '\0'))),
              mimes.mimeTypeForName(QStringLiteral("image/png")).comment());
    EXPECT_EQ(FileTypeName(base_), mimes.mimeTypeForName(QStringLiteral("inode/directory")).comment());
    const QByteArray fifo = base_ + "/pipe.txt";
    ASSERT_EQ(::mkfifo(fifo.constData(), 0644), 0);
    EXPECT_EQ(FileTypeName(fifo), mimes.mimeTypeForName(QStringLiteral("inode/fifo")).comment());

    EXPECT_EQ(FileTypeName(base_ + "/missing.txt"), QString());
    EXPECT_EQ(FileTypeName(QByteArray()), QString());
}

TEST(FileInformationLineTest, PartsJoinOnlyWhenPresent)
{
    const QString format = QStringLiteral("Ex\u00e9cutable %s bits");
    const struct
    {
        const char* type;
        const char* kind;
        const char* expected;
    } cases[] = {
        {"Application", "32", "1 048 576 octets - Application - Ex\u00e9cutable 32 bits"},
        {"Document texte", "", "1 048 576 octets - Document texte"},
        {"", "DOS", "1 048 576 octets - Ex\u00e9cutable DOS bits"},
        {"", "", "1 048 576 octets"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileInformationLine(QStringLiteral("1 048 576 octets"), QString::fromUtf8(c.type),
                                      QString::fromUtf8(c.kind), format)
                      .toStdString(),
                  c.expected);
    EXPECT_EQ(FileInformationLine(QStringLiteral("0 octets"), QString(), QStringLiteral("x"),
                                  QStringLiteral("%s-bit program")),
              QStringLiteral("0 octets - x-bit program"));
}

TEST_F(FileFactsTest, IconIsSmallAndAMissingFileKeepsThePreviousOne)
{
    if (!HaveWidgetApplication())
        GTEST_SKIP() << "another test made a non-widget application object";
    ASSERT_TRUE(folder_.isValid());
    QLabel image;
    const QByteArray oddName = Write("image\xe9\xff.txt", "words");
    const QByteArray paths[] = {Write("notes.txt", "words"), oddName, base_};
    for (const QByteArray& path : paths) {
        image.clear();
        EXPECT_TRUE(LoadFileIcon(path, image)) << path.toStdString();
        EXPECT_LE(image.pixmap().deviceIndependentSize().width(), 16.0);
        EXPECT_FALSE(image.pixmap().isNull());
    }
    ::unlink(oddName.constData());

    const QPixmap shown = image.pixmap();
    EXPECT_FALSE(LoadFileIcon(base_ + "/missing.txt", image));
    EXPECT_FALSE(LoadFileIcon(QString(), image));
    EXPECT_EQ(image.pixmap().cacheKey(), shown.cacheKey());
}

TEST_F(FileFactsTest, PrefixReadsOnlyRegularFilesAndStopsAtTheLimit)
{
    ASSERT_TRUE(folder_.isValid());
    const QByteArray path = Write("data", QByteArray(10000, 'a'));
    EXPECT_EQ(ReadFilePrefix(path, 4096).value_or("none").size(), 4096);
    EXPECT_EQ(ReadFilePrefix(Write("short", "abc"), 4096), QByteArray("abc"));
    EXPECT_EQ(ReadFilePrefix(Write("nothing", ""), 4096), QByteArray(""));
    const QByteArray fifo = base_ + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.constData(), 0644), 0);
    EXPECT_FALSE(ReadFilePrefix(fifo, 4096).has_value());
    EXPECT_FALSE(ReadFilePrefix(base_, 4096).has_value());
    EXPECT_FALSE(ReadFilePrefix(base_ + "/missing", 4096).has_value());
    EXPECT_FALSE(ReadFilePrefix(QByteArray("data\0tail", 9), 4096).has_value());
}

// Opening a FIFO wakes a writer that waits for a reader, and closing it again leaves that writer without one:
// every fact of a FIFO comes from its metadata.
TEST_F(FileFactsTest, NoFactOfAFifoOpensIt)
{
    ASSERT_TRUE(folder_.isValid());
    const QByteArray fifo = base_ + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.constData(), 0644), 0);
    const int opens = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(opens, 0);
    ASSERT_GE(::inotify_add_watch(opens, fifo.constData(), IN_OPEN), 0);

    EXPECT_EQ(FileSizeByHandle(fifo), 0u);
    EXPECT_EQ(FileTypeName(fifo), QMimeDatabase().mimeTypeForName(QStringLiteral("inode/fifo")).comment());
    EXPECT_EQ(ExecutableKind(fifo), QString());
    EXPECT_FALSE(ReadFilePrefix(fifo, 4096).has_value());
    if (HaveWidgetApplication()) {
        QLabel image;
        EXPECT_TRUE(LoadFileIcon(fifo, image));
    }
    alignas(inotify_event) char event[sizeof(inotify_event) + NAME_MAX + 1];
    const bool noEvent = ::read(opens, event, sizeof event) < 0 && errno == EAGAIN;
    EXPECT_TRUE(noEvent) << "a fact opened the FIFO";
    ::close(opens);
}

} // namespace
} // namespace quorvel
