#pragma once
// Stopping a run from outside: Ctrl+C, kill, a closed terminal. The signal only marks the run as
// interrupted (files::requestInterrupt); the running tool stops within a second wherever it is (at
// its next write, in a wait for another run's folder, in the GIS module's reads, GDAL's progress or
// SQLite's progress handler), its part files go with it, and the program ends with the usual
// status for the signal (128 + its number).

namespace parvell {

// Catches SIGINT, SIGTERM and SIGHUP (on Windows: Ctrl+C, Ctrl+Break and the console closing).
// A second signal of the same kind ends the process at once, as it would without this. With
// endAtOnceWhenIdle (the command line), a signal that comes while no output is being made (a run
// reading its input, waiting on a FIFO, a slow file or a query) ends the process at once with the
// signal's status: there is nothing to undo, and the read may not come back for minutes.
void stopOnSignals(bool endAtOnceWhenIdle = false);

// The exit status for an interrupted run: 130 for SIGINT, 143 for SIGTERM, 129 for SIGHUP.
int interruptedStatus();

}  // namespace parvell
