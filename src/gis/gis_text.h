#pragma once
// The tools' single-byte texts as the UTF-8 the GIS formats hold.

#include <string>
#include <string_view>

namespace parvell {

// A text of the tools' files as UTF-8: kept when it is UTF-8 already, else read as Windows
// Latin-1 (code page 1252). With forXml, control characters other than tab (and U+FFFE, U+FFFF)
// become blanks, since an XML file (KML, GPX) may not hold them at all.
std::string utf8Text(std::string_view text, bool forXml = false);

}  // namespace parvell
