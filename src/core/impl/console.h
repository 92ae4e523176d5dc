// The terminal that the log's console and colour support stand on, per platform.
#pragma once

namespace core::console {

// Whether the descriptor is a terminal (where colour codes are understood).
bool isTerminal(int descriptor);
// Makes sure the process can write to the terminal of the session it was started from.
bool attachParentConsole();
// The device through which that terminal is written.
const char* deviceName();

}  // namespace core::console
