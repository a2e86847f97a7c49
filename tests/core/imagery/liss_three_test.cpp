/*
 * Runs the LISS 3 conversion on small generated scenes in a temporary drives folder and compares
 * the rasters, RDC files, title, gauge and report with expected values. A test puts a leader and
 * an imagery file in place, converts, then reads the folder back. The leader supplies the line and
 * pixel counts and the title, while the record length stands in the imagery itself, so the tests
 * can set the two against each other. Expected bands are worked out from the same imagery bytes by
 * deinterleave. The last two tests call the leader readers directly, without any imagery.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "draw/colour_codes.h"
#include "imagery/liss_three.h"
#include "imagery_scenes.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "recording_canvas.h"
#include "scripted_host.h"
#include "shell/program_state.h"
#include "temp_drives.h"

namespace parvell {
namespace {

using testing::LissThreeLeaderTexts;
using testing::RecordingGauge;
using testing::TempDrives;

// Seeded with old contents by the refusal tests, so that a replaced or deleted output shows up
// when the folder is compared.
const char* const kOutputs[] = {"B1.RST", "B2.RST", "B3.RST", "B4.RST", "B1.rdc", "B2.rdc", "B3.rdc", "B4.rdc"};

// A drives folder with a scene's leader and imagery in c:\temp and a state as the tools window
// sets it up.
struct Scene {
  TempDrives drives;
  ProgramState state;
  ScriptedHost host;
  RecordingGauge gauge;

  Scene() { state.workFolder = kWorkFolder; }
  void put(const std::string& leader, const std::string& imagery) {
    testing::writeBytes(drives.temp() / "Leader.L-3", leader);
    testing::writeBytes(drives.temp() / "Imagery.L-3", imagery);
  }
  void convert(const PictureTarget& picture = {}) {
    convertLissThree(state, host, gauge, kLissThreeImagery, kLissThreeLeader, picture);
  }
  std::string get(const std::string& name) const { return testing::readBytes(drives.temp() / name); }
  // Every file of c:\temp with its bytes.
  std::map<std::string, std::string> folder() const {
    // Keyed by file name, so comparing two of these maps finds a changed byte, a missing file and
    // an extra file at once. The two input files are in it too.
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(drives.temp())) {
      out[e.path().filename().string()] = testing::readBytes(e.path());
    }
    return out;
  }
};

// recordLength is what one band takes up per line in the imagery and pixels is how much of it is
// kept. With 3 pixels in records of 9, the last 6 bytes of each record must not reach a raster.
struct SceneCase {
  const char* what;
  int lines, pixels, recordLength;
};

TEST(LissThreeImport, SmallScenesSplitIntoBandRasters) {
  const SceneCase cases[] = {
      {"a few lines and pixels", 3, 5, 5},
      {"records longer than the rows", 4, 3, 9},
      {"one line", 1, 6, 6},
      {"zero pixels", 4, 0, 3},
      {"zero lines", 0, 5, 5},
      {"rows cut across gathered writes", 3000, 700, 700},
  };
  for (const SceneCase& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    LissThreeLeaderTexts texts;
    texts.lines = std::to_string(c.lines);
    texts.pixels = std::to_string(c.pixels);
    // The pixel count goes only into the leader; the imagery is built from the line count and
    // record length alone.
    const std::string imagery = testing::lissThreeImagery(c.lines, c.recordLength,
                                                          testing::recordField(c.recordLength));
    s.put(testing::lissThreeLeader(texts), imagery);
    s.convert();

    const std::string title = testing::lissThreeTitle(texts);
    // The scene text fills the first 10 characters and the last coordinate the final 10, with 99
    // between them: 10 + 99 + 10 = 119.
    EXPECT_EQ(title.size(), 119u);
    EXPECT_EQ(s.state.sceneTitle, title);
    for (int band = 1; band <= 4; ++band) {
      const std::string b = std::to_string(band);
      // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings on a mismatch, and
      // the largest case has 3000 * 700 = 2,100,000 bytes in a band. The 540 is the length of the
      // first record, which comes before the image lines.
      EXPECT_TRUE(s.get("B" + b + ".RST") ==
                  testing::deinterleave(imagery, 540, c.lines, c.recordLength, c.pixels, band))
          << "band " << band;
      EXPECT_EQ(s.get("B" + b + ".rdc"), testing::expectedRdc(c.pixels, c.lines, title));
    }
    EXPECT_EQ(s.folder().size(), 10u) << "only the inputs and the eight outputs";
    // Below 101 lines there is no step between the start and the end value, and this holds for
    // zero lines as well.
    if (c.lines < 101) {
      EXPECT_EQ(s.gauge.values, (std::vector<int>{10, 100}));
    }
    EXPECT_EQ(s.host.texts("information"), std::vector<std::string>{"LIS 3 converted to idrisi 32..."});
    // The LISS 2 import ends with ReadOnly here, so the two modes are not interchangeable in the
    // tests.
    EXPECT_EQ(s.state.binaryOpenMode, BinaryOpenMode::ReadWrite);
  }
}

TEST(LissThreeImport, GaugeMovesEveryHundredLinesFromTenToFull) {
  struct GaugeCase {
    int lines;
    std::vector<int> values;
  };
  // (line - 1) / (lines - 1) * 90 + 10, halves to the even neighbour: 32.5 -> 32, 77.5 -> 78.
  const GaugeCase cases[] = {
      {100, {10, 100}},
      {101, {10, 100, 100}},
      {250, {10, 46, 82, 100}},
      {401, {10, 32, 55, 78, 100, 100}},
  };
  for (const GaugeCase& c : cases) {
    SCOPED_TRACE(c.lines);
    Scene s;
    LissThreeLeaderTexts texts;
    texts.lines = std::to_string(c.lines);
    texts.pixels = "2";
    const std::string imagery = testing::lissThreeImagery(c.lines, 3, testing::recordField(3));
    s.put(testing::lissThreeLeader(texts), imagery);
    s.convert();
    EXPECT_EQ(s.gauge.values, c.values);
    EXPECT_TRUE(s.get("B4.RST") == testing::deinterleave(imagery, 540, c.lines, 3, 2, 4));
  }
}

TEST(LissThreeImport, LeaderControlBytesBecomeBlanksInTheTitle) {
  Scene s;
  LissThreeLeaderTexts texts;
  // The explicit length of 10 keeps the text after the embedded zero byte, where a plain C string
  // would end.
  texts.scene = std::string("SC\r\nE\0\x1f \x20X", 10);
  texts.coordinates[9] = std::string("\tE 77.5\x7f\x80!", 10);
  s.put(testing::lissThreeLeader(texts), testing::lissThreeImagery(3, 5, testing::recordField(5)));
  s.convert();
  // Bytes below 0x20 turn into blanks one for one, so the title keeps its length and later pieces
  // do not shift. 0x7f and 0x80 are not below 0x20 and stay.
  const std::string title = "SC  E    X" + testing::lissThreeTitle(texts).substr(10, 99) + " E 77.5\x7f\x80!";
  EXPECT_EQ(s.state.sceneTitle, title);
  EXPECT_EQ(s.get("B1.rdc"), testing::expectedRdc(5, 3, title));
}

TEST(LissThreeImport, RecordLengthIsTheWholeSixCharacterField) {
  struct FieldCase {
    std::string field;
    int recordLength;  // 0: refused
  };
  // The limit is inclusive: 7000 converts and 7001 is refused.
  const FieldCase cases[] = {
      {"     9", 9}, {"009   ", 9},    {"  0009", 9}, {"\t 9\r\n ", 9},  // blanks and control characters at both ends
      {"010009", 0},  // 10,009: its last four characters alone would read 9
      {"  7001", 0}, {"  7000", 7000},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.field);
    Scene s;
    LissThreeLeaderTexts texts;  // 3 lines of 5 pixels
    // A refused field still gets records of 9 bytes. If 010009 were misread as 9, the file would
    // fit and convert, and the missing exception would give the mistake away.
    const int length = c.recordLength ? c.recordLength : 9;
    const std::string imagery = testing::lissThreeImagery(3, length, c.field);
    s.put(testing::lissThreeLeader(texts), imagery);
    if (c.recordLength) {
      s.convert();
      EXPECT_TRUE(s.get("B2.RST") == testing::deinterleave(imagery, 540, 3, c.recordLength, 5, 2));
    } else {
      EXPECT_THROW(s.convert(), RunError);
      EXPECT_FALSE(std::filesystem::exists(s.drives.temp() / "B2.RST"));
    }
  }
}

// Inputs that cannot convert are refused before anything of the last scene is touched: its
// eight files stay byte for byte, no new file appears, and no report is given.
TEST(LissThreeImport, RefusedInputsLeaveThePreviousSceneAlone) {
  struct RefusalCase {
    const char* what;
    std::string lines, pixels;
    int recordLength;
    std::string recordField;  // empty: the record length's own field
    // Three lines of four bands in records of 5 bytes are 60 bytes, so a cut of 60 leaves just the
    // 540-byte first record.
    long cut;                 // bytes cut off the end of the imagery
    std::size_t leaderSize;
    std::string message;
  };
  const RefusalCase cases[] = {
      {"imagery one byte short", "3", "5", 5, "", 1, 6500, "Read beyond end of file"},
      {"imagery without its image lines", "3", "5", 5, "", 60, 6500, "Read beyond end of file"},
      {"imagery shorter than its first record", "0", "5", 5, "", 1, 6500, "Read beyond end of file"},
      {"leader one byte short", "3", "5", 5, "", 0, 6499, "Read beyond end of file"},
      {"record length above 7000", "1", "5", 7001, "", 0, 6500, "Range check error"},
      {"pixels above 7000", "1", "7001", 7000, "", 0, 6500, "Range check error"},
      {"pixels above the record length", "3", "6", 5, "", 0, 6500, "Range check error"},
      {"negative record length", "3", "5", 5, "    -5", 0, 6500, "Range check error"},
      {"negative lines", "-3", "5", 5, "", 0, 6500, "Range check error"},
      {"negative pixels", "3", "-5", 5, "", 0, 6500, "Range check error"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    // Each old file holds its own name, so contents that ended up under another name would be
    // noticed as well.
    for (const char* name : kOutputs) testing::writeBytes(s.drives.temp() / name, std::string("old ") + name);
    LissThreeLeaderTexts texts;
    texts.lines = c.lines;
    texts.pixels = c.pixels;
    // A negative count is written to the leader as given, but the imagery is built with no lines.
    const int lines = std::max(0, std::stoi(c.lines));
    std::string imagery = testing::lissThreeImagery(
        lines, c.recordLength, c.recordField.empty() ? testing::recordField(c.recordLength) : c.recordField);
    // Zero lines need no image data, so only the first record can be too short here; the cut of 1
    // below brings it to 538 bytes.
    if (std::string(c.what) == "imagery shorter than its first record") imagery.resize(539);
    imagery.resize(imagery.size() - static_cast<std::size_t>(c.cut));
    s.state.sceneTitle = "previous";
    s.put(testing::lissThreeLeader(texts, c.leaderSize), imagery);
    const auto before = s.folder();
    try {
      s.convert();
      ADD_FAILURE() << "converted";
    } catch (const RunError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_EQ(s.folder(), before);
    EXPECT_TRUE(s.host.events.empty());
    // A leader below 6500 bytes must fail before the title is stored or the gauge moves. For the
    // other cases neither is checked here.
    if (c.leaderSize < 6500) {
      EXPECT_EQ(s.state.sceneTitle, "previous");
      EXPECT_TRUE(s.gauge.values.empty());
    }
  }
}

TEST(LissThreeImport, MissingFilesAndReadOnlyOutputs) {
  {
    Scene s;
    testing::writeBytes(s.drives.temp() / "Leader.L-3", testing::lissThreeLeader({}));
    try {
      s.convert();
      ADD_FAILURE() << "converted";
    } catch (const RunError& e) {
      EXPECT_EQ(std::string(e.what()), "File not found");
    }
    // The gauge reaches 10 once the leader has been read and before the imagery is opened, so a
    // missing imagery file leaves exactly this one value.
    EXPECT_EQ(s.gauge.values, std::vector<int>{10});
  }
  {
    Scene s;
    s.put(testing::lissThreeLeader({}), testing::lissThreeImagery(3, 5, testing::recordField(5)));
    for (const char* name : kOutputs) testing::writeBytes(s.drives.temp() / name, "old");
    // One read-only file among the eight must refuse them all, the rasters included.
    files::setReadOnly(s.drives.temp() / "B3.rdc", true);
    const auto before = s.folder();
    try {
      s.convert();
      ADD_FAILURE() << "converted";
    } catch (const RunError& e) {
      EXPECT_EQ(std::string(e.what()), "File access denied");
    }
    EXPECT_EQ(s.folder(), before);
  }
}

TEST(LissThreeImport, ReplacesTheLastScenesFilesWhateverTheirLetterCase) {
  Scene s;
  // The old files are longer than the new bands of 3 * 5 = 15 bytes, so an overwrite that did not
  // shorten them would leave a tail of x.
  for (int band = 1; band <= 4; ++band)
    testing::writeBytes(s.drives.temp() / ("b" + std::to_string(band) + ".rst"), std::string(1000, 'x'));
  LissThreeLeaderTexts texts;
  const std::string imagery = testing::lissThreeImagery(3, 5, testing::recordField(5));
  s.put(testing::lissThreeLeader(texts), imagery);
  s.convert();
  // The old spelling of the name is kept. Where the file system tells letter case apart, separate
  // B1.RST to B4.RST files would raise the count below from 10 to 14.
  EXPECT_EQ(s.get("b1.rst"), testing::deinterleave(imagery, 540, 3, 5, 5, 1));
  EXPECT_EQ(s.folder().size(), 10u);
}

TEST(LissThreeImport, FillsThePictureSolidAndLeavesTheLinePen) {
  Scene s;
  s.put(testing::lissThreeLeader({}), testing::lissThreeImagery(3, 5, testing::recordField(5)));
  RecordingCanvas canvas;
  s.convert({&canvas, 520, 500});
  ASSERT_EQ(canvas.calls.size(), 1u);
  const auto& box = canvas.calls[0];
  EXPECT_EQ(box.kind, RecordingCanvas::Kind::Rectangle);
  EXPECT_EQ((std::vector<int>{box.x1, box.y1, box.x2, box.y2}), (std::vector<int>{0, 0, 520, 500}));
  // The box is filled and outlined in the same colour, while the canvas is left with another pen
  // colour, checked last.
  EXPECT_EQ(box.brush, (Brush{colourOf(20), BrushStyle::Solid}));
  EXPECT_EQ(box.pen.colour, colourOf(20));
  EXPECT_EQ(canvas.pen.colour, colourOf(30));
}

TEST(LissThreeLeader, ReadLeaderBlockBlanksControlBytesAndStopsAtTheEnd) {
  TempDrives drives;
  testing::writeBytes(drives.temp() / "l.bin", std::string("A\0\x1f \x21\x7f\xff", 7) + "xyz");
  files::ByteReader in("c:\\temp\\l.bin");
  EXPECT_EQ(readLeaderBlock(in, 7), "A   !\x7f\xff");
  // Asking for more than is left returns the remaining bytes, and at the end an empty string,
  // without an error. A caller that needs a full block has to check the length.
  EXPECT_EQ(readLeaderBlock(in, 100), "xyz");
  EXPECT_EQ(readLeaderBlock(in, 100), "");
}

TEST(LissThreeLeader, SizesAreWholeNumbersOfTheirFields) {
  struct SizeCase {
    std::string lines, pixels;
    LissThreeScene scene;
  };
  // Blanks and control bytes around a number are ignored, a leading $ marks hexadecimal ($1F is 1
  // * 16 + 15 = 31), and a field that is blank or no number counts as 0 instead of raising an
  // error.
  const SizeCase cases[] = {
      {"6000", "5800", {6000, 5800}},
      {"  12", "7   ", {12, 7}},
      {std::string("\r\n9\0", 4), "$1F ", {9, 31}},
      {"abc ", "    ", {0, 0}},
  };
  for (const SizeCase& c : cases) {
    TempDrives drives;
    ProgramState state;
    LissThreeLeaderTexts texts;
    texts.lines = c.lines;
    texts.pixels = c.pixels;
    // 7000 bytes is more than the 6500 that the refusal cases treat as complete, so extra bytes at
    // the end must do no harm.
    testing::writeBytes(drives.temp() / "lead", testing::lissThreeLeader(texts, 7000));
    EXPECT_EQ(readLissThreeLeader(state, "c:\\temp\\lead"), c.scene) << c.lines << "|" << c.pixels;
    EXPECT_EQ(state.sceneTitle, testing::lissThreeTitle(texts));
  }
}

}  // namespace
}  // namespace parvell
