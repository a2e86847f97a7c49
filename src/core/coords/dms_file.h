#pragma once
// Coordinate files from degrees, minutes and seconds to decimal degrees: c:\temp\dms.txt, one
// "yd/ym/ys,xd/xm/xs" pair a line, to c:\temp\dec.txt, the same pairs in input order.

#include <string>
#include <string_view>

#include "platform/host.h"
#include "util/unreadable_lines.h"

namespace parvell {

inline constexpr const char* kDmsInputName = "c:\\temp\\dms.txt";
inline constexpr const char* kDmsOutputName = "c:\\temp\\dec.txt";

// One output line (without its line end) for one input line of at most 255 characters: each of
// the first two comma fields, cut to 32 characters, in decimal degrees with 8 decimals in
// 15 characters, joined by ",". Anything after a second comma is ignored; a missing field is 0.
// out is overwritten; passing the same string for every line keeps the loop free of allocations.
// Returns which fields did not read as numbers (and count 0 where they did not): bit 0 the first
// (Y), bit 1 the second (X); 0 when both did.
unsigned convertDmsLine(std::string_view line, std::string& out);

// Announces the conversion in a box, converts the file, and reports " Done conversion...".
// dec.txt is replaced only when the whole file has been converted.
// With unreadable, the lines whose Y or X did not read as numbers are added to it.
void convertDmsFile(Host& host, UnreadableLines* unreadable = nullptr);

}  // namespace parvell
