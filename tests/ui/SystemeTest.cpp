// The window's pure helpers: trailing separators, the settings path, the scrambled link, size grouping.
#include "Systeme.h"

#include "FileFacts.h"
#include "SizeFormat.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace quorvel;

TEST(SystemeTest, StripTrailingBackslashesRemovesEverySeparatorAtTheEnd)
{
    const struct
    {
        const char* path;
        const char* stripped;
    } cases[] = {
        {"", ""},
        {"/", ""},
        {"///", ""},
        {"/opt/quorvel", "/opt/quorvel"},
        {"/opt/q/", "/opt/q"},
        {"/opt/q//", "/opt/q"},
        {"a/b/", "a/b"},
        {"/opt/q\\", "/opt/q\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StripTrailingBackslashes(QString::fromUtf8(c.path)), QString::fromUtf8(c.stripped))
            << c.path;
    }
}

TEST(SystemeTest, SettingsPathHasExactlyOneSeparatorBeforeTheFileName)
{
    const struct
    {
        const char* folder;
        const char* path;
    } cases[] = {
        {"/opt/quorvel", "/opt/quorvel/Quorvel.ini"},
        {"/opt/quorvel//", "/opt/quorvel/Quorvel.ini"},
        {"/", "/Quorvel.ini"},
        {"", "/Quorvel.ini"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SettingsFileBeside(QString::fromUtf8(c.folder)), QString::fromUtf8(c.path)) << c.folder;
    }
}

TEST(SystemeTest, SettingsFileOfACopyRunFromItsFolderOrOfAnInstalledCopy)
{
    const struct
    {
        const char* folder;
        bool fileBeside;
        bool writable;
        const char* xdgConfigHome;
        const char* home;
        const char* path;
    } cases[] = {
        // A copy run from its own folder: a file there, or a folder the user may write.
        {"/home/me/quorvel", true, true, "/home/me/.cfg", "/home/me", "/home/me/quorvel/Quorvel.ini"},
        {"/home/me/quorvel", false, true, "/home/me/.cfg", "/home/me", "/home/me/quorvel/Quorvel.ini"},
        {"/usr/bin", true, false, "/home/me/.cfg", "/home/me", "/usr/bin/Quorvel.ini"},
        // Installed: XDG_CONFIG_HOME when absolute, else ~/.config.
        {"/usr/bin", false, false, "/home/me/.cfg", "/home/me", "/home/me/.cfg/quorvel/Quorvel.ini"},
        {"/usr/bin", false, false, "/home/me/.cfg//", "/home/me", "/home/me/.cfg/quorvel/Quorvel.ini"},
        {"/usr/bin", false, false, "/", "/home/me", "/quorvel/Quorvel.ini"},
        {"/usr/bin", false, false, "", "/home/me", "/home/me/.config/quorvel/Quorvel.ini"},
        {"/usr/bin", false, false, "cfg", "/home/me/", "/home/me/.config/quorvel/Quorvel.ini"},
        {"/usr/bin", false, false, "", "/", "/.config/quorvel/Quorvel.ini"},
        // No usable home either: the file beside the program, which is never created.
        {"/usr/bin", false, false, "", "", "/usr/bin/Quorvel.ini"},
        {"/usr/bin", false, false, "cfg", "me", "/usr/bin/Quorvel.ini"},
        {"", false, false, "", "", "/Quorvel.ini"},
    };
    for (const auto& c : cases) {
        SettingsPlaceFacts facts;
        facts.appDirectory = QString::fromUtf8(c.folder);
        facts.fileBeside = c.fileBeside;
        facts.folderWritable = c.writable;
        facts.xdgConfigHome = QString::fromUtf8(c.xdgConfigHome);
        facts.home = QString::fromUtf8(c.home);
        EXPECT_EQ(ChooseSettingsFile(facts), QString::fromUtf8(c.path))
            << c.folder << " beside=" << c.fileBeside << " writable=" << c.writable
            << " XDG_CONFIG_HOME=" << c.xdgConfigHome << " HOME=" << c.home;
    }
}

TEST(SystemeTest, RootDoesNotOwnTheInstalledFoldersForSettings)
{
    const struct
    {
        const char* folder;
        bool accessGranted;
        unsigned owner;
        bool writable;
    } cases[] = {
        {"/home/me/quorvel", true, 1000, true},
        {"/home/me/quorvel", false, 1000, false},
        {"/root/build/ui", true, 0, true},
        {"/opt/quorvel", true, 0, true}, // a copy unpacked by root into a folder of its own
        {"/usr/bin", true, 0, false},    // what access() says to root about the installed copy
        {"/usr/local/bin/", true, 0, false},
        {"/usr", true, 0, false},
        {"/usr/bin", false, 0, false},
        {"/usr/src/me/quorvel", true, 1000, true}, // a user's own folder under /usr
        {"/usrlocal/bin", true, 0, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UserMayWriteFolder(QString::fromUtf8(c.folder), c.accessGranted, c.owner), c.writable)
            << c.folder << " access=" << c.accessGranted << " owner=" << c.owner;
    }
}

TEST(SystemeTest, SettingsFilePathAsksTheSystem)
{
    QTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    const QByteArray savedXdg = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/nowhere/config");
    // A folder of the user's own, then /usr, which no user may write and root's rule keeps for the system.
    EXPECT_EQ(SettingsFilePath(own.path()), own.path() + QStringLiteral("/Quorvel.ini"));
    EXPECT_EQ(SettingsFilePath(QStringLiteral("/usr")),
              QStringLiteral("/nowhere/config/quorvel/Quorvel.ini"));
    // A file beside the program keeps it there even in a folder the user may not write.
    ASSERT_TRUE(QFile::setPermissions(own.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    {
        // access() asks as the real user, and root may write anywhere: as root, the real user is nobody
        // for this call (the effective user stays root, so it may come back).
        const bool wasRoot = ::getuid() == 0;
        ASSERT_TRUE(!wasRoot || ::setresuid(65534, static_cast<uid_t>(-1), static_cast<uid_t>(-1)) == 0);
        const QString chosen = SettingsFilePath(own.path());
        ASSERT_TRUE(!wasRoot || ::setresuid(0, static_cast<uid_t>(-1), static_cast<uid_t>(-1)) == 0);
        EXPECT_EQ(chosen, QStringLiteral("/nowhere/config/quorvel/Quorvel.ini"));
    }
    ASSERT_TRUE(QFile::setPermissions(own.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner));
    QFile beside(own.path() + QStringLiteral("/Quorvel.ini"));
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.close();
    ASSERT_TRUE(QFile::setPermissions(own.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_EQ(SettingsFilePath(own.path()), own.path() + QStringLiteral("/Quorvel.ini"));
    QFile::setPermissions(own.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (savedXdg.isNull()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", savedXdg);
    }
}

TEST(SystemeTest, UnscrambleTextReadsTheLengthByteAndTheKey)
{
    // A length byte, then each character's code XOR 0x5A.
    const struct
    {
        QByteArray stored;
        const char* plain;
    } cases[] = {
        {QByteArray("\x00", 1), ""},
        {QByteArray("\x01\x3B"), "a"},
        {QByteArray("\x04\xB3\xBA\x7A\x24"), "\xC3\xA9\xC3\xA0 ~"}, // "éà ~"
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnscrambleText(c.stored), QString::fromUtf8(c.plain)) << c.plain;
    }
    EXPECT_EQ(UnscrambleText(StoredLinkText()), QStringLiteral("www.example.org/quorvel"));
    EXPECT_NE(StoredLinkText().mid(1), QByteArray("www.example.org/quorvel"));

    // Bytes past the length are ignored; a length past the data reads only what is there.
    EXPECT_EQ(UnscrambleText(QByteArray("\x03\x3B\x38\x39zz")), QStringLiteral("abc"));
    EXPECT_EQ(UnscrambleText(QByteArray("\x09\x3B\x38\x39")), QStringLiteral("abc"));
    EXPECT_EQ(UnscrambleText(QByteArray()), QString());
}

TEST(SystemeTest, SizesAreGroupedByThreeWithTheFormatSeparator)
{
    const TSizeFormat spaces = SystemSizeFormat();
    EXPECT_EQ(spaces.thousandSeparator, QStringLiteral(" "));
    const struct
    {
        quint64 value;
        const char* text;
    } cases[] = {
        {0, "0 octets"},
        {999, "999 octets"},
        {1000, "1 000 octets"},
        {123456, "123 456 octets"},
        {1234567, "1 234 567 octets"},
        {18446744073709551615ULL, "18 446 744 073 709 551 615 octets"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatByteCount(spaces.thousandSeparator, QStringLiteral("octets"), c.value),
                  QString::fromLatin1(c.text))
            << c.value;
    }
}
