#pragma once
// The key-value listing: the start of a file byte by byte, each byte with its position in its
// text line, the character and its decimal code, so that separators, line ends and unprintable
// bytes of an unfamiliar text format can be told apart. Written to C:\TEMP\Keyval.TXT.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace parvell {

inline constexpr const char* kKeyValName = "C:\\TEMP\\Keyval.TXT";

// "Line:" and the block number right-aligned in 2 characters: "Line: 1", "Line:100".
std::string keyValueHeader(int block);
// Two blanks, the position right-aligned in 3, "=", the byte (a blank for codes 0, 10 and 13,
// which would break the line), "=", the code right-aligned in 3: "    1=A= 65".
std::string keyValueLine(int position, unsigned char byte);

// Lists input into output. A block is one text line of the input: it ends after a line feed or
// after its 100th byte. At most 100 blocks are listed; the listing ends after the input's last
// byte, or with the header "Line:101". So at most the first 10 000 bytes are read. The input is
// opened read-only; the output replaces its file only when complete.
void writeKeyValues(std::string_view input, std::string_view output = kKeyValName);

// "Key Values" on the file last chosen in the viewer: when it exists, writes the listing and
// returns true (the caller then shows C:\TEMP\Keyval.TXT); otherwise tells the user
// "<name> Load the file first..." and returns false, writing nothing.
bool listKeyValues(Host& host, const std::string& currentFile);

}  // namespace parvell
