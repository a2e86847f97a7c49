#pragma once

namespace parvell {

// True when the process's standard error stream is a terminal (a progress bar is then drawn).
bool stderrIsTerminal();

}  // namespace parvell
