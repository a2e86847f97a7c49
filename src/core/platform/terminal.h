#pragma once

namespace parvell {

// True when the process's standard error stream is a terminal (a progress bar is then drawn).
bool stderrIsTerminal();

// Makes standard output and error write bytes as they are. Windows would otherwise turn every
// "\n" into CR LF, and the command line prints the same bytes on every system.
void useBinaryStandardStreams();

}  // namespace parvell
