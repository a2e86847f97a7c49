#pragma once
// IRS LISS-III scenes to Idrisi band rasters.
//
// Unlike LISS-II, a LISS-III scene gives its own size: the leader file holds the number of lines
// and of pixels per line, and the imagery file's first record (540 bytes) holds the length of the
// image records that follow it. Each image line is four records, band 1 to band 4; a row of a
// band raster is the first pixels-per-line bytes of its record.
//
// The import writes B1.RST .. B4.RST and B1.rdc .. B4.rdc in the working folder; the extent in
// the RDC files is the fixed box 70-80 E, 10-20 N.

#include <cstdint>
#include <string>
#include <string_view>

#include "imagery/scene_sink.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/gauge.h"
#include "platform/host.h"
#include "shell/program_state.h"

namespace parvell {

inline constexpr const char* kLissThreeImagery = "c:\\temp\\Imagery.L-3";
inline constexpr const char* kLissThreeLeader = "c:\\temp\\Leader.L-3";
inline constexpr const char* kLissThreeDone = "LIS 3 converted to idrisi 32";

// The leader is read up to here, and a shorter one is refused.
inline constexpr std::int64_t kLissThreeLeaderBytes = 6500;
inline constexpr std::int64_t kLissThreeFirstRecordBytes = 540;
// The largest record length and pixels per line the import takes.
inline constexpr std::int32_t kLissThreeMaxRecord = 7000;

struct LissThreeScene {
  std::int32_t lines = 0;   // lines per band
  std::int32_t pixels = 0;  // pixels per line
  bool operator==(const LissThreeScene&) const = default;
};

// Up to n bytes from the leader's current position, each byte of value 32 or below (control
// characters and the blank) turned into a blank; shorter (possibly empty) at the end of the file.
std::string readLeaderBlock(files::ByteReader& leader, std::size_t n);

// Reads the leader's first 6,500 bytes in blocks of 100. Sets state.sceneTitle to the
// 119-character title: the 10-character scene text at bytes 6156-6165, then the ten
// 10-character coordinate texts at bytes 6226, 6242, 6274, 6290, 6322, 6338, 6370, 6386, 6418
// and 6434, joined by ",". Returns the lines per band (bytes 6448-6451) and the pixels per line
// (bytes 6456-6459), read as whole numbers (0 when not a number). A leader shorter than 6,500
// bytes raises "Read beyond end of file" and changes nothing.
LissThreeScene readLissThreeLeader(ProgramState& state, std::string_view leaderName);

// Where the import leaves its closing picture (the GPS page's image); a null canvas draws nothing.
struct PictureTarget {
  Canvas* canvas = nullptr;
  int width = 0;
  int height = 0;
};

// Converts the imagery of a scene whose leader was read into B1.RST .. B4.RST with their RDC
// files (titled state.sceneTitle). The record length is the six-character field at bytes 186-191
// of the first record. Gauge: 10 at the start; before lines 101, 201, ... round((line - 1) /
// (lines - 1) * 90 + 10); 100 at the end. Then the picture is filled solid in colour code 20
// (the pen left at colour code 30).
//
// Refused before any band or RDC file is touched: a record length or pixels per line above
// 7,000, pixels per line above the record length, or a negative count ("Range check error"); an
// imagery file shorter than 540 + lines x 4 x record length ("Read beyond end of file"); a
// read-only output file ("File access denied"). Band files replace the old ones only once
// complete. A sink, when given, gets the same lines (see SceneSink).
void importLissThree(ProgramState& state, Gauge& gauge, const LissThreeScene& scene, std::string_view imageryName,
                     const PictureTarget& picture, SceneSink* sink = nullptr);

// The whole run of the Convert button: the leader, the import, then the report kLissThreeDone.
void convertLissThree(ProgramState& state, Host& host, Gauge& gauge, std::string_view imageryName,
                      std::string_view leaderName, const PictureTarget& picture, SceneSink* sink = nullptr);

}  // namespace parvell
