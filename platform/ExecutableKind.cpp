// Which kind of program a file is, from our own reading of its header: MZ, NE, LE/LX, PE, ELF, .pif.
#include "ExecutableKind.h"

#include "FileFacts.h"

#include <QFile>
#include <cstdint>
#include <optional>

namespace quorvel {
namespace {

// Little- or big-endian reads that answer nothing instead of reading past the header's end.
class HeaderReader
{
public:
    HeaderReader(QByteArrayView bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

    bool Has(uint64_t offset, uint64_t count) const
    {
        const auto size = static_cast<uint64_t>(bytes_.size());
        return offset <= size && count <= size - offset;
    }

    std::optional<uint64_t> Read(uint64_t offset, int width) const
    {
        if (!Has(offset, static_cast<uint64_t>(width)))
            return std::nullopt;
        uint64_t value = 0;
        for (int i = 0; i < width; ++i) {
            const int index = bigEndian_ ? i : width - 1 - i;
            value = (value << 8) | static_cast<uint8_t>(bytes_[static_cast<qsizetype>(offset) + index]);
        }
        return value;
    }

    bool Matches(uint64_t offset, QByteArrayView text) const
    {
        return Has(offset, static_cast<uint64_t>(text.size())) &&
               bytes_.sliced(static_cast<qsizetype>(offset), text.size()) == text;
    }

private:
    QByteArrayView bytes_;
    bool bigEndian_;
};

// DOS header
constexpr uint64_t DosHeaderMinimum = 28; // the fixed fields a DOS loader reads
constexpr uint64_t DosNewHeaderOffset = 0x3C;
// PE (after the "PE\0\0" signature: the file header, then the optional header)
constexpr uint64_t PeCharacteristics = 22;
constexpr uint64_t PeOptionalHeaderSize = 20;
constexpr uint64_t PeOptionalMagic = 24;
constexpr uint64_t PeSubsystem = 24 + 68; // same place in PE32 and PE32+
constexpr uint64_t PeExecutableImage = 0x0002;
constexpr uint64_t PeLibrary = 0x2000;
constexpr uint64_t PeMagic32 = 0x10B;
constexpr uint64_t PeMagic64 = 0x20B;
constexpr uint64_t PeSubsystemPosix = 7;
// NE
constexpr uint64_t NeFlags = 0x0C;
constexpr uint64_t NeLibrary = 0x8000;
constexpr uint64_t NeTargetSystem = 0x36;
constexpr uint64_t NeTargetOs2 = 1;
// ELF
constexpr uint64_t ElfClass = 4;
constexpr uint64_t ElfData = 5;
constexpr uint64_t ElfType = 16;
constexpr uint64_t ElfTypeExecutable = 2;
constexpr uint64_t ElfTypeShared = 3;
constexpr uint64_t ElfProgramInterpreter = 3;

QString KindOfPe(const HeaderReader& header, uint64_t at)
{
    const auto characteristics = header.Read(at + PeCharacteristics, 2);
    const auto magic = header.Read(at + PeOptionalMagic, 2);
    if (!characteristics || !magic || (*characteristics & PeExecutableImage) == 0 ||
        (*characteristics & PeLibrary) != 0)
        return {};
    if (*magic != PeMagic32 && *magic != PeMagic64)
        return {};
    const auto optionalSize = header.Read(at + PeOptionalHeaderSize, 2).value_or(0);
    const auto subsystem = header.Read(at + PeSubsystem, 2);
    if (subsystem && optionalSize >= PeSubsystem - PeOptionalMagic + 2 && *subsystem == PeSubsystemPosix)
        return QStringLiteral("POSIX");
    return *magic == PeMagic64 ? QStringLiteral("64") : QStringLiteral("32");
}

QString KindOfNe(const HeaderReader& header, uint64_t at)
{
    const auto flags = header.Read(at + NeFlags, 2);
    if (!flags || (*flags & NeLibrary) != 0)
        return {};
    return header.Read(at + NeTargetSystem, 1) == NeTargetOs2 ? QStringLiteral("OS/2 16")
                                                              : QStringLiteral("16");
}

QString KindOfMz(const HeaderReader& header)
{
    if (!header.Has(0, DosHeaderMinimum))
        return {};
    const QString dos = QStringLiteral("DOS");
    const auto at = header.Read(DosNewHeaderOffset, 4);
    if (!at || *at < DosHeaderMinimum)
        return dos; // no room for a newer header: a plain DOS program
    if (header.Matches(*at, QByteArrayView("PE\0\0", 4)))
        return KindOfPe(header, *at);
    if (header.Matches(*at, "NE"))
        return KindOfNe(header, *at);
    // LE and LX programs (VxDs, OS/2 2.x) run here only through their DOS stub.
    return dos;
}

QString KindOfElf(QByteArrayView bytes)
{
    const HeaderReader ident(bytes, false);
    const auto elfClass = ident.Read(ElfClass, 1);
    const auto data = ident.Read(ElfData, 1);
    if (!elfClass || !data || (*elfClass != 1 && *elfClass != 2) || (*data != 1 && *data != 2))
        return {};
    const bool wide = *elfClass == 2;
    const HeaderReader header(bytes, *data == 2);
    const QString kind = wide ? QStringLiteral("64") : QStringLiteral("32");
    const auto type = header.Read(ElfType, 2);
    if (type == ElfTypeExecutable)
        return kind;
    if (type != ElfTypeShared)
        return {};
    // Position-independent programs and shared libraries share a type; only programs name an
    // interpreter (a program header of type PT_INTERP).
    const auto tableOffset = header.Read(wide ? 32 : 28, wide ? 8 : 4);
    const auto entrySize = header.Read(wide ? 54 : 42, 2);
    const auto entryCount = header.Read(wide ? 56 : 44, 2);
    if (!tableOffset || !entrySize || !entryCount || *entrySize < 4)
        return {};
    for (uint64_t i = 0; i < *entryCount; ++i) {
        const uint64_t entry = *tableOffset + i * *entrySize; // at most 2^64-1 + 2^32: checked next
        if (entry < *tableOffset || !header.Has(entry, 4))
            break;
        if (header.Read(entry, 4) == ElfProgramInterpreter)
            return kind;
    }
    return {};
}

} // namespace

QString ExecutableKindOfHeader(QByteArrayView header, QByteArrayView fileName)
{
    const QByteArrayView name = fileName.sliced(fileName.lastIndexOf('/') + 1);
    if (name.size() > 4 && name.last(4).compare(".pif", Qt::CaseInsensitive) == 0)
        return QStringLiteral("PIF");
    const HeaderReader reader(header, false);
    if (reader.Matches(0, "MZ") || reader.Matches(0, "ZM"))
        return KindOfMz(reader);
    if (reader.Matches(0, "\x7F"
                          "ELF"))
        return KindOfElf(header);
    return {};
}

QString ExecutableKind(const QByteArray& nativePath)
{
    const auto header = ReadFilePrefix(nativePath, ExecutableHeaderBytes);
    if (!header)
        return {};
    return ExecutableKindOfHeader(*header, nativePath);
}

QString ExecutableKind(const QString& path)
{
    return ExecutableKind(QFile::encodeName(path));
}

} // namespace quorvel
