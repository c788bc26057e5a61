// Facts about the desktop system that the program asks at start-up, answered for Linux.
#pragma once

namespace quorvel {

// The program needs a multi-user, protected-memory system; every Linux desktop is one.
bool IsWindowsNT();
// The modern look (the "Segoe UI" font switch) applies on every current desktop.
bool IsVistaOrLater();

} // namespace quorvel
