// The settings values of the program, named after their keys in the settings file, with built-in defaults.
#pragma once

#include <QString>

namespace quorvel {

struct TSettingsValues
{
    bool WRITEINI = false; // settings are written back at close
    bool HINT = true;      // tooltips are shown
    QString DIRECTORY;     // LastDirectory: where the open dialog starts
    bool CTRLTOP = false;  // the window stays on top
    bool CRC32 = true;
    bool MD5 = false;
    bool SHA1 = false;
    bool SHA256 = false;
    bool SHA512 = false;
    int GROUPS = 0; // 0 none, 1 groups of 2, 2 of 4, 3 of 8
    bool MAJ = false;
    bool BOLD = false;
};

} // namespace quorvel
