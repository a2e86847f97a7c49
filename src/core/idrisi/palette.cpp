/*
 * Builds 256-entry colour tables by rule and writes them as binary files of a fixed header and
 * colour triples. One function lays out the bytes for both the single file and the set of six, so
 * the two routes cannot differ in format. The names in kNames serve both as file names and as the
 * keys standardPalette compares, so a name added there needs a branch as well.
 */
#include "idrisi/palette.h"

#include <memory>
#include <vector>

#include <string>

#include "draw/colour_codes.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace parvell {

namespace {

constexpr std::string_view kHeader = "[IDRISI]9012345678";
constexpr const char* kNames[] = {"Ac10", "Ac20", "Ac100", "RGB", "Composit", "Grey256"};

void setCode(Palette& p, int entry, ColourCode code) {
  const Rgb c = splitRgb(colourOf(code));
  p.red[entry] = static_cast<std::uint8_t>(c.red);
  p.green[entry] = static_cast<std::uint8_t>(c.green);
  p.blue[entry] = static_cast<std::uint8_t>(c.blue);
}

void setRgb(Palette& p, int entry, int r, int g, int b) {
  p.red[entry] = static_cast<std::uint8_t>(r);
  p.green[entry] = static_cast<std::uint8_t>(g);
  p.blue[entry] = static_cast<std::uint8_t>(b);
}

// Six levels in steps of 51 reach exactly 255 at level 5. Level (1, 2, 3) lands at entry 36 + 12 +
// 3 = 51 with colour (51, 102, 153), and the last cube entry is 180 + 30 + 5 = 215, which is why
// the white fill starts at 216.
Palette colourCube() {
  Palette p;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) setRgb(p, 36 * r + 6 * g + b, 51 * r, 51 * g, 51 * b);
  for (int i = 216; i < 256; ++i) setRgb(p, i, 255, 255, 255);
  return p;
}

}  // namespace

namespace {
void writePaletteBytes(files::FileWriter& out, const Palette& palette) {
  std::string bytes(kHeader);
  // 768 is 256 entries of 3 bytes.
  bytes.reserve(kHeader.size() + 768);
  for (int i = 0; i < 256; ++i) {
    bytes.push_back(static_cast<char>(palette.red[i]));
    bytes.push_back(static_cast<char>(palette.green[i]));
    bytes.push_back(static_cast<char>(palette.blue[i]));
  }
  out.write(bytes);
}
}  // namespace

void writePalette(std::string_view name, const Palette& palette) {
  files::FileWriter out(std::string(name) + ".smp");
  writePaletteBytes(out, palette);
  out.commit();
}

Palette standardPalette(std::string_view name) {
  Palette p;
  if (name == "Ac10") {
    for (int i = 0; i < 10; ++i) setCode(p, i, 10 * i);
  } else if (name == "Ac20") {
    static constexpr ColourCode codes[21] = {0,  2,  10, 12, 20, 22, 30, 32, 40, 42, 50,
                                             52, 60, 62, 70, 72, 80, 82, 90, 90, 90};
    for (int i = 0; i < 21; ++i) setCode(p, i, codes[i]);
  } else if (name == "Ac100") {
    // The codes start over after 99, so entry 255 gets code 55.
    for (int i = 0; i < 256; ++i) setCode(p, i, i % 100);
  } else if (name == "RGB") {
    p = colourCube();
    // Must follow the assignment of the cube, whose own entry 0 is black.
    setRgb(p, 0, 255, 255, 255);
  } else if (name == "Composit") {
    p = colourCube();
  } else if (name == "Grey256") {
    for (int i = 0; i < 256; ++i) setRgb(p, i, i, i, i);
  } else {
    // Names are matched exactly, letter case included; an unknown one raises a fault instead of
    // giving a black palette.
    throwFault(Fault::RangeCheck);
  }
  return p;
}

void writeStandardPalettes(std::string_view folder) {
  // The six are one set: a failure leaves the earlier six, never a mix.
  std::vector<std::unique_ptr<files::FileWriter>> outs;
  // Plain pointers to the writers that outs owns. They stay valid while outs grows, since only the
  // unique_ptrs move, and outs must outlive the commit.
  std::vector<files::FileWriter*> set;
  for (const char* name : kNames) {
    outs.push_back(std::make_unique<files::FileWriter>(std::string(folder) + name + ".smp"));
    writePaletteBytes(*outs.back(), standardPalette(name));
    set.push_back(outs.back().get());
  }
  files::commitTogether(set);
}

}  // namespace parvell
