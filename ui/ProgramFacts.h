// The program's fixed names: title, version, copyright line (the settings file's names are in Settings.h).
#pragma once

#include "ProgramVersion.h"

#include <QString>

namespace quorvel {

inline const QString kProgramName = QStringLiteral("Quorvel");
inline const QString kProgramVersion = QStringLiteral(QUORVEL_VERSION);
inline const QString kWindowTitle = kProgramName + QLatin1Char(' ') + kProgramVersion;
inline const QString kCopyrightLine = QStringLiteral("© 2026 L'équipe Quorvel");

} // namespace quorvel
