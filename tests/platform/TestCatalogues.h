// Test catalogues: ".po" text compiled by msgfmt, and ".mo" bytes laid out by hand for damaged files.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

namespace quorvel::test {

inline QByteArray PoHeader(const QByteArray& charset = "UTF-8")
{
    return "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=" + charset + "\\n\"\n\n";
}

// Compiles poText with msgfmt into moPath (folders created); returns msgfmt's complaint, empty on success.
inline QString CompileCatalogue(const QByteArray& poText, const QString& moPath, bool bigEndian = false)
{
    QDir().mkpath(QFileInfo(moPath).path());
    const QString poPath = moPath + QStringLiteral(".po");
    QFile po(poPath);
    if (!po.open(QIODevice::WriteOnly | QIODevice::Truncate) || po.write(poText) != poText.size()) {
        return QStringLiteral("cannot write ") + poPath;
    }
    po.close();
    QProcess msgfmt;
    QStringList arguments{QStringLiteral("-o"), moPath, poPath};
    if (bigEndian) {
        arguments.prepend(QStringLiteral("--endianness=big"));
    }
    msgfmt.start(QStringLiteral("msgfmt"), arguments);
    if (!msgfmt.waitForFinished(60000) || msgfmt.exitCode() != 0) {
        return QStringLiteral("msgfmt failed (is gettext installed?): ") +
               QString::fromLocal8Bit(msgfmt.readAllStandardError()) + msgfmt.errorString();
    }
    return {};
}

// A ".mo" image in the given byte order, strings stored after the two tables in entry order.
inline QByteArray BuildMo(const std::vector<std::pair<QByteArray, QByteArray>>& entries, bool bigEndian)
{
    QByteArray image;
    const auto word = [&](uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            const int shift = bigEndian ? 24 - 8 * i : 8 * i;
            image += static_cast<char>((value >> shift) & 0xFF);
        }
    };
    const auto count = static_cast<uint32_t>(entries.size());
    const uint32_t originals = 28;
    const uint32_t translations = originals + 8 * count;
    uint32_t offset = translations + 8 * count;
    word(0x950412DE);
    word(0);
    word(count);
    word(originals);
    word(translations);
    word(0);
    word(0);
    QByteArray strings;
    for (const bool translated : {false, true}) {
        for (const auto& [original, translation] : entries) {
            const QByteArray& text = translated ? translation : original;
            word(static_cast<uint32_t>(text.size()));
            word(offset);
            strings += text + '\0';
            offset += static_cast<uint32_t>(text.size() + 1);
        }
    }
    return image + strings;
}

} // namespace quorvel::test
