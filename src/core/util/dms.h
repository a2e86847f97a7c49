#pragma once
// Degree-minute-second texts to decimal degrees.

#include <string_view>

namespace parvell {

// Decimal degrees of a text of fields separated by "~", "/", ":", the degree sign (byte 176 or
// its UTF-8 form), "'" or '"': the first field plus the second / 60 plus the third / 3600, and
// so on (a fourth is divided by 60^3); a separator at the end adds nothing. The text is cut to
// 64 characters and trimmed, each field to 32; an empty or unreadable field counts 0.
// A "-" in front of the whole text negates the whole angle, whatever the later parts carry:
// "-12~30" and "-12~-30" are -12.5; without it a part's sign is its own ("12~-30" is 11.5).
// One hemisphere letter N, S, E or W (either case) as the first or last character is no part
// of a number; S and W make the angle negative: "12/30/15N" is 12.50416667, "S12~30" -12.5.
// Zero is returned as +0. Never fails.
double dmsToDecimal(std::string_view text);
// The same, telling in readable whether every part read as a number (an empty part, as a missing
// trailing one, counts as read; "1O/30" with a letter O does not).
double dmsToDecimal(std::string_view text, bool& readable);

}  // namespace parvell
