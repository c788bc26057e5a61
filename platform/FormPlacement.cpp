// Placement keys written in their fixed order and read back by the restore rules.
#include "FormPlacement.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <limits>

namespace quorvel {
namespace {

// Show commands and flags as the stored placement record numbers them.
constexpr int ShowNormal = 1;
constexpr int ShowMinimized = 2;
constexpr int ShowMaximized = 3;
constexpr int ShowMinimize = 6;
constexpr int ShowMinNoActive = 7;
constexpr int Show = 5;
constexpr int ShowRestore = 9;
constexpr int RestoreToMaximizedFlag = 2;

// Up to four integers separated by commas; a missing or unreadable number is nullopt.
std::array<std::optional<int>, 4> ParseFour(const QString& text)
{
    std::array<std::optional<int>, 4> numbers;
    const QStringList parts = text.split(u',');
    for (qsizetype i = 0; i < parts.size() && i < 4; ++i) {
        bool ok = false;
        const int number = parts[i].trimmed().toInt(&ok, 10);
        if (ok) {
            numbers[static_cast<std::size_t>(i)] = number;
        }
    }
    return numbers;
}

QString JoinFour(int a, int b, int c, int d)
{
    return QStringLiteral("%1,%2,%3,%4").arg(a).arg(b).arg(c).arg(d);
}

} // namespace

PlacementRect PlacementRect::FromGeometry(const QRect& geometry)
{
    return {geometry.x(), geometry.y(), geometry.x() + geometry.width(), geometry.y() + geometry.height()};
}

QRect PlacementRect::ToGeometry() const
{
    // Stored numbers are anyone's: their difference may not fit an int, so it is taken in 64 bits and capped.
    const auto extent = [](int from, int to) {
        return static_cast<int>(std::clamp<qint64>(qint64{to} - from, 0, std::numeric_limits<int>::max()));
    };
    return QRect(left, top, extent(left, right), extent(top, bottom));
}

FormPlacement::FormPlacement(QString iniFileName, QString section)
    : iniFileName_(std::move(iniFileName)), section_(std::move(section))
{}

FormPlacement::Restored FormPlacement::Restore(const PlacementRect& currentNormal,
                                               int currentPixelsPerInch) const
{
    Restored restored;
    const IniFile file(iniFileName_);
    if (file.ReadInteger(section_, QStringLiteral("FormVersion"), 0) < Version) {
        return restored;
    }

    const int flags = file.ReadInteger(section_, QStringLiteral("Flags"), 0);
    const QString minMaxText = file.ReadString(section_, QStringLiteral("MinMaxPos"), QString());
    const QString normalText = file.ReadString(section_, QStringLiteral("NormPos"), QString());
    const int pixelsPerInch =
        file.ReadInteger(section_, QStringLiteral("PixelsPerInch"), currentPixelsPerInch);
    const auto normal = ParseFour(normalText);
    const PlacementRect stored{normal[0].value_or(currentNormal.left), normal[1].value_or(currentNormal.top),
                               normal[2].value_or(currentNormal.right),
                               normal[3].value_or(currentNormal.bottom)};
    // The minimised and maximised positions have no use here: the desktop places those states itself.
    if ((!minMaxText.isEmpty() || !normalText.isEmpty()) && pixelsPerInch == currentPixelsPerInch &&
        stored.left < stored.right) {
        restored.normal = stored;
    }

    switch (file.ReadInteger(section_, QStringLiteral("ShowCmd"), ShowNormal)) {
    case ShowMinimized:
    case ShowMinimize:
    case ShowMinNoActive:
        restored.state = Qt::WindowMinimized;
        // Un-minimising then brings back the maximised window it was.
        if ((flags & RestoreToMaximizedFlag) != 0) {
            restored.state |= Qt::WindowMaximized;
        }
        break;
    case ShowMaximized:
        restored.state = Qt::WindowMaximized;
        break;
    case ShowNormal:
    case Show:
    case ShowRestore:
    default:
        restored.state = Qt::WindowNoState;
        break;
    }
    return restored;
}

bool FormPlacement::Save(const WindowPlacement& placement)
{
    IniFile file(iniFileName_);
    const bool minimized = placement.state.testFlag(Qt::WindowMinimized);
    const bool maximized = placement.state.testFlag(Qt::WindowMaximized);
    const int showCmd = minimized ? ShowMinimized : maximized ? ShowMaximized : ShowNormal;
    const int flags = minimized && maximized ? RestoreToMaximizedFlag : 0;
    const PlacementRect& normal = placement.normal;
    // -1 marks minimised and maximised positions left to the desktop.
    auto writePlace = [&] {
        return !placement.placeKnown ||
               (file.WriteInteger(section_, QStringLiteral("PixelsPerInch"), placement.pixelsPerInch) &&
                file.WriteString(section_, QStringLiteral("MinMaxPos"), JoinFour(-1, -1, -1, -1)) &&
                file.WriteString(section_, QStringLiteral("NormPos"),
                                 JoinFour(normal.left, normal.top, normal.right, normal.bottom)));
    };
    const bool saved = file.WriteInteger(section_, QStringLiteral("FormVersion"), Version) &&
                       file.WriteInteger(section_, QStringLiteral("Flags"), flags) &&
                       file.WriteInteger(section_, QStringLiteral("ShowCmd"), showCmd) && writePlace() &&
                       file.WriteBool(section_, QStringLiteral("Visible"), false);
    lastError_ = file.LastError();
    return saved;
}

} // namespace quorvel
