#pragma once
// The point-set file c:\temp\gps1.csv (the memo's lines, as they stand) and its decimal copy
// c:\temp\gpsdxy.txt.

#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "util/unreadable_lines.h"

namespace parvell {

inline constexpr const char* kPointSetName = "c:\\temp\\gps1.csv";
// The same file: names in the working folder are matched without regard to case.
inline constexpr const char* kPointSetLoadName = "c:\\temp\\Gps1.csv";
inline constexpr const char* kDecimalXYName = "c:\\temp\\gpsdxy.txt";

// What the exports of a point set say, through ShowStatus, when it holds no station; they then
// write nothing, so an empty memo never replaces a saved gps1.csv.
inline constexpr const char* kNoPointsToExport = "No points to export";

// What Save CSV says, through ShowStatus, for a memo without a station; it then writes nothing,
// so a memo emptied by a restart never empties the day's saved gps1.csv.
inline constexpr const char* kNoPointsToSave = "No points to save";

// True when a point set holds a station: a line with anything but blanks in its first 255
// characters, all that the readers of records read of a line. A set of blank lines has no
// position to draw or write.
bool holdsPoints(const std::vector<std::string>& lines);
// True when any line holds anything but blanks, wherever it stands in the line: the memo's text
// that Save CSV keeps.
bool holdsText(const std::vector<std::string>& lines);

// The one check before any export of a point set writes a file: for a set without a station it
// reports kNoPointsToExport and gives false, and the caller writes nothing.
bool checkPointsToExport(Host& host, const std::vector<std::string>& lines);
// The same check on the point-set file as it stands, read only as far as its first station. A
// missing file raises "File not found".
bool checkPointsToExport(Host& host);

// True when the point-set file of that name starts with the UTF-8 byte-order mark (a set beyond
// code page 1252). A missing file raises "File not found".
bool pointSetFileIsUtf8(std::string_view name);

// Writes the lines to the point-set file, each ended by CR LF, replacing the file once complete.
void writePointSetFile(const std::vector<std::string>& lines);

// "Save CSV": writes the point-set file, then reports "Contents saved to file c:\temp\gps1.csv";
// gives true. A set of blanks only (not holdsText) reports kNoPointsToSave, writes nothing and
// gives false.
bool savePointSet(Host& host, const std::vector<std::string>& lines);

// "Load CSV": reports "Load file c:\temp\gps1.csv now", then returns the lines of the point-set
// file in full (lines end at CR LF, LF or CR). A missing file raises "File not found" after the
// report, and the caller's memo keeps what it had.
std::vector<std::string> loadPointSet(Host& host);

// The lines of the point-set file in full, with no report (the command line's memo).
std::vector<std::string> readPointSetFile();

// The decimal line of one memo line: Ser (the text before the first comma), Y and X in decimal
// degrees (12 characters, 8 decimals), then ", " and the rest of the line after its third comma
// unchanged; cut to 255 characters. 'abc' gives 'abc,  0.00000000,  0.00000000, '.
// unreadable, when given, gets which of Y (bit 0) and X (bit 1) did not read as numbers.
std::string decimalXYLine(std::string_view memoLine, unsigned* unreadable = nullptr);

// "Save XY": writes c:\temp\gpsdxy.txt, one decimal line per memo line (empty lines included),
// then reports "Contents saved as Dec xy c:\temp\gpsdxy.txt".
// With unreadable, the lines whose Y or X did not read as numbers are added to it.
void writeDecimalXY(Host& host, const std::vector<std::string>& lines, UnreadableLines* unreadable = nullptr);

}  // namespace parvell
