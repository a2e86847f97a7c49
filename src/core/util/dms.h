#pragma once
// Degree-minute-second texts to decimal degrees: the one reading of an angle that the coordinate
// fields, the DMS file, the sheet finder and the GPS records share.

#include <string>
#include <string_view>

namespace parvell {

// Decimal degrees of a text of parts: the first part plus the second / 60 plus the third / 3600,
// and so on (a fourth is divided by 60^3). The text is cut to 64 characters and trimmed, each
// part to 32; an empty part counts 0, and so does one that is not a number (the text is then
// unreadable).
//
// What ends a part, each in code page 1252 and in UTF-8 where both have it:
// - the separators "~", "/" and ":";
// - the marks people type: for degrees the degree sign and the ordinal sign (º, typed where a
//   keyboard lacks the degree sign), and "d" or "D" straight after a number; for minutes
//   ' ′ ’ ‘ ´; for seconds " ″ ” “ and two apostrophes ''. A mark only ends its part, so the
//   parts count by their place, as with the separators ("12'30\"" is 12.5);
// - blanks between two numbers ("28 36 50 N", the form GPS receivers show). Blanks beside a
//   separator or a mark add no part ("12 ~ 30", "28° 36′ 50″ N").
// A separator or mark at the end adds nothing.
//
// Signs: a "-" (or the minus sign U+2212) in front of the whole text negates the whole angle,
// whatever the later parts carry: "-12~30" and "-12~-30" are -12.5; without it a part's sign is
// its own ("12~-30" is 11.5). A hemisphere letter N, S, E or W (either case) at the start or the
// end of any part names the hemisphere of the whole angle; S and W make it negative:
// "12/30/15N" is 12.50416667, "S12~30", "12S/30" and "12/30S" are -12.5. Two letters that
// disagree ("12N/30S") make the text unreadable and give no sign.
// Zero is returned as +0. Never fails.
double dmsToDecimal(std::string_view text);
// The same, telling in readable whether the whole text was read: every part a number (an empty
// part, as a missing trailing one, counts as read; "1O/30" with a letter O does not) and the
// hemisphere letters in agreement.
double dmsToDecimal(std::string_view text, bool& readable);

// True when a text holds two angles, as a latitude and longitude pasted together into one field
// ("28°36'50\"N 77°12'32\"E"): its hemisphere letters name both a latitude (N, S) and a longitude
// (E, W), or it carries two degree signs. Such a text is unreadable as one angle too.
bool holdsTwoAngles(std::string_view text);

// A field of an angle typed in a box of its own (degrees, minutes, seconds), ready to be joined
// with the next by "~": its marks written as "~", and a mark typed after its last number ("12°",
// "30′") dropped, since the join separates the fields already. A "~", "/" or ":" at its end
// stays, as typed.
std::string angleFieldText(std::string_view field);

// The message a lookup gives for an angle it could not read, naming what was typed as the user
// sees it (control characters as "?"): "\"28,6139\" is not a latitude" for what "latitude".
std::string unreadableAngleMessage(std::string_view typed, std::string_view what);

}  // namespace parvell
