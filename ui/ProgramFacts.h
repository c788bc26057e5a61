// The program's fixed names: title, version, copyright line (the settings file's names are in Settings.h).
#pragma once

#include <QString>

namespace quorvel {

inline const QString kProgramName = QStringLiteral("Quorvel");
inline const QString kProgramVersion = QStringLiteral("1.3.0.0");
inline const QString kWindowTitle = kProgramName + QLatin1Char(' ') + kProgramVersion;
inline const QString kCopyrightLine = QStringLiteral("© 2026 L'équipe Quorvel");

} // namespace quorvel
