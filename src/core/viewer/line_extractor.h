#pragma once
// The line extractor: for files of fixed-length records without line ends (raw image or tape
// files). It skips a header, cuts the following bytes into numbered "lines" of a fixed length
// and writes them to c:\temp\zfile.out, to be read in a fixed-pitch font.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace parvell {

inline constexpr const char* kZfileOut = "c:\\temp\\zfile.out";

// The texts of the extractor's fields and their defaults.
struct LineExtractorFields {
  std::string file = "c:\\temp\\zfile.inp";  // edtfln
  std::string header = "0";                  // Edth: bytes skipped at the start
  std::string lineSize = "100";              // edtls: bytes per line
  std::string lines = "10000";               // edtnl: number of lines
};

// The 26 bytes the output starts with: "Set Courier & view", CR LF and the number of line 1.
inline constexpr std::string_view kExtractOpening = "Set Courier & view\r\n    1:";

// The 8 bytes that end line k - 1 and start line k: CR LF, k right-aligned in 5 characters, ":".
// From 100 000 on the number and colon need more room and only their first 6 characters are
// kept, so every marker stays 8 bytes long.
std::string lineMarker(std::int64_t k);

// Writes c:\temp\zfile.out from the file input: drops h bytes, then n lines of l bytes each,
// every line followed by the marker of the next; n <= 0 writes the opening alone, l <= 0 only
// the markers. Past the end of the input the last byte of the input fills each remaining
// position (a blank when the input is empty). The input is opened read-only, before the output
// is created. An input shorter than h bytes: "Read beyond end of file", and the earlier
// zfile.out stays as it was. The output replaces zfile.out only once complete.
void extractLines(std::string_view input, std::int32_t h, std::int32_t l, std::int32_t n);

// "Run": reads the fields (the file name trimmed of blanks, the numbers with textToInt, so a
// text that is not a whole number counts as 0), extracts, then tells the user
// "c:\temp\zfile.out created...".
void runLineExtractor(Host& host, const LineExtractorFields& fields);

}  // namespace parvell
