#pragma once
// Unicode's canonical composition (NFC) by the system's own normaliser: ICU where the program is
// built with it, Windows' NormalizeString on Windows. Names typed or imported arrive decomposed
// ("u" and a combining diaeresis, from a Mac or a phone) or with their marks in another order;
// in NFC a name has one spelling, and a Latin name fits code page 1252 wherever it can.

#include <string>
#include <string_view>

namespace parvell::platform {

// True when this build has a normaliser; then out is text in NFC (full canonical decomposition,
// canonical reordering of the marks, and composition, composition exclusions kept decomposed,
// Hangul jamo composed into syllables). A code beyond U+10FFFF or a surrogate is read as U+FFFD.
// False, out untouched, in a build without one.
bool normalFormC(std::u32string_view text, std::u32string& out);

}  // namespace parvell::platform
