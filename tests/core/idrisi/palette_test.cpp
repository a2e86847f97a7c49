/*
 * Checks the palette files byte by byte: an 18-byte header followed by 256 entries of red, green
 * and blue. The standard set is written to temporary drives and sampled through entryOf, with
 * expected colours given either as literals or through the drawing colour codes. Other tests cover
 * replacing files that already exist, refusing the whole set when one file cannot be written, and
 * writing a palette built by the caller.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "draw/colour_codes.h"
#include "idrisi/palette.h"
#include "platform/errors.h"
#include "temp_drives.h"

namespace parvell {
namespace {

using testing::TempDrives;

const std::vector<std::string> kSix = {"Ac10", "Ac20", "Ac100", "RGB", "Composit", "Grey256"};

// Entry value starts at byte 18 + 3 * value, so entry 200 is bytes 618 to 620. The cast keeps
// bytes above 127 from turning negative, and at() throws on a short file instead of reading past
// its end.
Rgb entryOf(const std::string& file, int value) {
  const auto at = [&](int i) { return static_cast<unsigned char>(file.at(18 + 3 * value + i)); };
  return {at(0), at(1), at(2)};
}

Rgb codeRgb(ColourCode code) { return splitRgb(colourOf(code)); }

TEST(WriteStandardPalettes, SixFilesOf786BytesWithTheirEntries) {
  TempDrives drives;
  writeStandardPalettes("c:\\temp\\");
  for (const auto& name : kSix) {
    const std::string file = drives.get("c/temp/" + name + ".smp");
    // 18 header bytes + 256 * 3 = 786. The check is fatal because the entry lookups further down
    // need the full length.
    ASSERT_EQ(file.size(), 786u) << name;
    EXPECT_EQ(file.substr(0, 18), "[IDRISI]9012345678") << name;
  }
  // RGB and Composit hold a 6 x 6 x 6 cube in steps of 51, with index 36 * red + 6 * green + blue:
  // 43 = 36 + 6 + 1 gives (51, 51, 51), and 214 = 180 + 30 + 4 gives (255, 255, 204). The cube
  // ends at 215, and the entries sampled above it are white. In Ac100 the sampled codes repeat
  // every 100 entries, so 5, 105 and 205 share one colour.
  const struct {
    std::string name;
    int value;
    Rgb rgb;
  } cases[] = {
      {"Grey256", 0, {0, 0, 0}},
      {"Grey256", 128, {128, 128, 128}},
      {"Grey256", 255, {255, 255, 255}},
      {"Ac10", 0, {255, 255, 255}},
      {"Ac10", 1, {0, 0, 0}},
      {"Ac10", 2, {0, 255, 255}},
      {"Ac10", 9, {128, 0, 0}},
      {"Ac10", 10, {0, 0, 0}},
      {"Ac10", 255, {0, 0, 0}},
      {"Ac20", 0, codeRgb(0)},
      {"Ac20", 1, codeRgb(2)},
      {"Ac20", 3, codeRgb(12)},
      {"Ac20", 17, codeRgb(82)},
      {"Ac20", 18, codeRgb(90)},
      {"Ac20", 19, codeRgb(90)},
      {"Ac20", 20, codeRgb(90)},
      {"Ac20", 21, {0, 0, 0}},
      {"Ac100", 5, codeRgb(5)},
      {"Ac100", 105, codeRgb(5)},
      {"Ac100", 205, codeRgb(5)},
      {"Ac100", 77, {115, 171, 115}},
      {"Ac100", 200, {255, 255, 255}},
      {"Ac100", 110, {0, 0, 0}},
      {"RGB", 0, {255, 255, 255}},
      {"Composit", 0, {0, 0, 0}},
      {"RGB", 7, {0, 51, 51}},
      {"Composit", 7, {0, 51, 51}},
      {"RGB", 43, {51, 51, 51}},
      {"Composit", 43, {51, 51, 51}},
      {"RGB", 1, {0, 0, 51}},
      {"RGB", 36, {51, 0, 0}},
      {"RGB", 214, {255, 255, 204}},
      {"RGB", 215, {255, 255, 255}},
      {"Composit", 216, {255, 255, 255}},
      {"Composit", 255, {255, 255, 255}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(entryOf(drives.get("c/temp/" + c.name + ".smp"), c.value), c.rgb) << c.name << " " << c.value;
  }
  // The two cubes differ in entry 0 only.
  const std::string rgb = drives.get("c/temp/RGB.smp");
  const std::string composit = drives.get("c/temp/Composit.smp");
  EXPECT_NE(rgb.substr(18, 3), composit.substr(18, 3));
  EXPECT_EQ(rgb.substr(21), composit.substr(21));
}

TEST(WriteStandardPalettes, ReplacesFilesWhateverTheirLetterCase) {
  TempDrives drives;
  drives.put("c/temp/GREY256.SMP", "old");
  writeStandardPalettes("c:\\temp\\");
  EXPECT_EQ(drives.get("c/temp/GREY256.SMP").size(), 786u);
  // Replaced in place: still one file of that name, spelled as the user had it.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(drives.temp())) {
    const std::string name = e.path().filename().string();
    // Of the six names only Grey256.smp has 11 characters and starts with G, so a second copy in
    // another spelling would be listed here on a case-sensitive file system.
    if (name.size() == 11 && (name[0] == 'g' || name[0] == 'G')) names.push_back(name);
  }
  EXPECT_EQ(names, std::vector<std::string>{"GREY256.SMP"});
}

// The six are one set: a read-only one stops the run before any is replaced.
TEST(WriteStandardPalettes, AllSixOrNone) {
  TempDrives drives;
  try {
    writeStandardPalettes("c:\\missing\\");
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.fault(), Fault::Io);
  }
  drives.put("c/temp/Ac100.smp", "kept");
  files::setReadOnly(drives.temp() / "Ac100.smp", true);
  try {
    writeStandardPalettes("c:\\temp\\");
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.ioCode(), io::AccessDenied);
  }
  // Ac100 alone is blocked, yet its writable neighbours must be absent too, which a writer that
  // fails midway through the set could not guarantee.
  EXPECT_FALSE(drives.exists("c/temp/Ac10.smp"));
  EXPECT_FALSE(drives.exists("c/temp/Ac20.smp"));
  EXPECT_EQ(drives.get("c/temp/Ac100.smp"), "kept");
  EXPECT_FALSE(drives.exists("c/temp/RGB.smp"));
  EXPECT_FALSE(drives.exists("c/temp/Grey256.smp"));
}

TEST(WritePalette, WritesAnyTablesUnderTheGivenName) {
  TempDrives drives;
  Palette p;
  // Red rises while green falls and blue stays fixed, so swapped channels or a shifted entry show
  // up: entry 200 must be (200, 55, 7).
  for (int i = 0; i < 256; ++i) {
    p.red[i] = static_cast<std::uint8_t>(i);
    p.green[i] = static_cast<std::uint8_t>(255 - i);
    p.blue[i] = 7;
  }
  writePalette("c:\\temp\\mine", p);
  const std::string file = drives.get("c/temp/mine.smp");
  ASSERT_EQ(file.size(), 786u);
  EXPECT_EQ(entryOf(file, 0), (Rgb{0, 255, 7}));
  EXPECT_EQ(entryOf(file, 200), (Rgb{200, 55, 7}));
}

}  // namespace
}  // namespace parvell
