#pragma once
// Degree-minute-second texts to decimal degrees.

#include <string_view>

namespace parvell {

// Decimal degrees of a text of fields separated by "~", "/" or ":": the first field plus the
// second / 60 plus the third / 3600, and so on (a fourth is divided by 60^3). The text is cut to
// 64 characters and trimmed, each field to 32; an empty or unreadable field counts 0. A "-" in
// front of the whole text negates the whole angle: "-12~30" is -12.5. Never fails.
double dmsToDecimal(std::string_view text);

}  // namespace parvell
