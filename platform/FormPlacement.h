// The window placement store: the "MAINFORM" keys of the settings file, on plain values.
#pragma once

#include "IniFile.h"

#include <QRect>
#include <QString>
#include <Qt>
#include <optional>

namespace quorvel {

// A window rectangle as the file stores it: right and bottom lie just outside the window.
struct PlacementRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static PlacementRect FromGeometry(const QRect& geometry);
    QRect ToGeometry() const;
    friend bool operator==(const PlacementRect&, const PlacementRect&) = default;
};

// What the window hands over for saving and what a restore gives back.
struct WindowPlacement
{
    PlacementRect normal; // the window's geometry in its normal (not minimised, not maximised) state
    Qt::WindowStates state = Qt::WindowNoState;
    int pixelsPerInch = 96;
    // False where the desktop does not tell a window its place (Wayland): the rectangle is then no place
    // at all, and the file keeps the one it held.
    bool placeKnown = true;
};

// Restores and saves a window's placement in one section of an IniFile; it never acts by itself.
class FormPlacement
{
public:
    // The version this store writes and the least it accepts when restoring.
    static constexpr int Version = 0;

    FormPlacement() = default;
    FormPlacement(QString iniFileName, QString section);

    void SetIniFileName(const QString& fileName) { iniFileName_ = fileName; }
    void SetSection(const QString& section) { section_ = section; }
    const QString& IniFileName() const { return iniFileName_; }
    const QString& Section() const { return section_; }

    struct Restored
    {
        // Set only when the stored position applies: a position was stored, at the current resolution,
        // with left < right. The window keeps its own fixed height whatever this says.
        std::optional<PlacementRect> normal;
        Qt::WindowStates state = Qt::WindowNoState;
    };

    // Reads the placement against the window's current normal rectangle and the screen's resolution.
    Restored Restore(const PlacementRect& currentNormal, int currentPixelsPerInch) const;

    // Writes FormVersion, Flags, ShowCmd, PixelsPerInch, MinMaxPos, NormPos and Visible, in that order,
    // stopping at the first write that fails (its errno value in LastError()). Without a known place the
    // three keys that describe it (PixelsPerInch, MinMaxPos, NormPos) keep what the file held.
    bool Save(const WindowPlacement& placement);
    int LastError() const { return lastError_; }

private:
    QString iniFileName_;
    QString section_ = QStringLiteral("MAINFORM");
    int lastError_ = 0;
};

} // namespace quorvel
