/*
 * Queries and configures the standard streams, choosing Windows or POSIX calls at compile time.
 */
#include "platform/terminal.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#else
#include <unistd.h>
#endif

namespace parvell {

bool stderrIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  return ::isatty(STDERR_FILENO) != 0;
#endif
}

void useBinaryStandardStreams() {
#ifdef _WIN32
  // The mode belongs to a descriptor, so each stream needs its own call.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
}

}  // namespace parvell
