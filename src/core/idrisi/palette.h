#pragma once
// Idrisi palette files (.smp): 786 bytes, the 18 characters "[IDRISI]9012345678" followed by
// 256 entries of red, green and blue bytes for cell values 0 to 255.

#include <array>
#include <cstdint>
#include <string_view>

namespace parvell {

struct Palette {
  // Indexed by cell value. Entries a palette's rule does not set stay black.
  std::array<std::uint8_t, 256> red{}, green{}, blue{};
};

// Creates or replaces name + ".smp". Throws RunError on any file failure.
void writePalette(std::string_view name, const Palette& palette);

// The six standard palettes, by name, in the order they are written: "Ac10", "Ac20", "Ac100",
// "RGB", "Composit", "Grey256".
//   Ac10      entries 0-9 are the colour codes 0, 10, ..., 90
//   Ac20      entries 0-20 are the codes 0, 2, 10, 12, ..., 80, 82, 90, 90, 90
//   Ac100     entry i is the colour code i mod 100
//   RGB       a 6 x 6 x 6 colour cube (entry 36r + 6g + b = (51r, 51g, 51b)), entries 216-255
//             white, entry 0 white too
//   Composit  the same cube with entry 0 black
//   Grey256   entry i is (i, i, i)
Palette standardPalette(std::string_view name);

// Writes the six standard palettes into folder (which ends in its separator, as "c:\temp\"),
// replacing files of the same names. Stops at the first file that cannot be written, throwing
// RunError; the palettes written before it stay complete.
void writeStandardPalettes(std::string_view folder);

}  // namespace parvell
