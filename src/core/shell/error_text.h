#pragma once
// How a run-time error that names a file is told to the user, in one form for the windows and
// the command line: the name the tool used, the file it stood for and the line at fault.

#include <string>

#include "platform/errors.h"

namespace parvell {

// The file of an error in words: the tool's name, the native file in parentheses when it differs,
// then the line of an input at fault:
//   c:\temp\soi.txt (/home/u/.local/share/parvell/drives/c/temp/soi.txt) line 2
std::string filePlaceText(const FilePlace& place);

// What an error box shows: the run-time's message first, as it always reads, then, after a blank
// line, the file it concerns (filePlaceText). An error with no file at fault is the bare message.
std::string errorBoxText(const RunError& e);

}  // namespace parvell
