// The program's start-up, from the language to the message loop, callable by tests as main() runs it.
#pragma once

namespace quorvel {

// Runs the program on the application object already made and returns its exit status: the language is
// chosen first, so that the string table and the window come out translated; then the engine's algorithms
// register themselves, the system is checked, the main window is created and the message loop run until the
// window has closed.
int RunProgram();

} // namespace quorvel
