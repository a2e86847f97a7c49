/*
 * Turns one scene into four band rasters with their documentation files. The leader is read first,
 * and its title waits in the program state until the RDC files are written at the end. The imagery
 * is then size-checked, split line by line into pending band files and put in place as one set.
 * Errors leave as exceptions, so the closing status is reached only after a complete import.
 */
#include "imagery/liss_two.h"

#include <array>
#include <cmath>
#include <memory>

#include "idrisi/rdc.h"
#include "imagery/band_split.h"
#include "imagery/scene_outputs.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "util/status.h"

namespace parvell {

namespace {

constexpr std::int64_t kIdentifierAt = 3996;
constexpr std::size_t kIdentifierLength = 9;
constexpr std::array<std::int64_t, 8> kCoordinatesAt = {4113, 4128, 4177, 4192, 4241, 4256, 4305, 4320};
constexpr std::size_t kCoordinateLength = 8;

// A leader byte as it goes into the title: anything below a blank (a line end, a byte 0) would
// break the RDC file's title line, so it becomes a blank.
std::string titleText(std::string_view bytes) {
  std::string out(bytes);
  for (char& c : out) {
    // Without the cast, a byte of 128 or more would be negative where char is signed and would be
    // blanked too.
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  }
  return out;
}

}  // namespace

// The last field ends at byte 4,328; with less input substr would shorten a field or throw.
std::string lissTwoTitle(std::string_view leaderStart) {
  std::string title = "LIS2 " + titleText(leaderStart.substr(kIdentifierAt, kIdentifierLength));
  for (std::size_t i = 0; i < kCoordinatesAt.size(); ++i) {
    title += titleText(leaderStart.substr(static_cast<std::size_t>(kCoordinatesAt[i]), kCoordinateLength));
    title += i + 1 < kCoordinatesAt.size() ? "," : ".";
  }
  return title;
}

void readLissTwoLeader(ProgramState& state, std::string_view leaderName) {
  state.binaryOpenMode = BinaryOpenMode::ReadOnly;
  files::ByteReader leader(leaderName);
  files::FileWriter info(kLissTwoInfoFile);
  info.writeLine(kLissTwoInfoLine);
  info.commit();
  std::string start(static_cast<std::size_t>(kLissTwoLeaderBytes), '\0');
  leader.readExact(start.data(), start.size());
  // Assigned only after the full read, so a short leader keeps the earlier title.
  state.sceneTitle = lissTwoTitle(start);
}

void importLissTwo(ProgramState& state, Host& host, Gauge& gauge, std::string_view imageryName,
                   std::string_view leaderName, SceneSink* sink) {
  readLissTwoLeader(state, leaderName);
  state.binaryOpenMode = BinaryOpenMode::ReadOnly;
  files::ByteReader imagery(imageryName);
  const std::int64_t lineBytes = 4 * static_cast<std::int64_t>(kLissTwoPixels);
  // Comes before SceneOutputs creates any file. The least size accepted is 335,165 + 2,436 x
  // 10,080 = 24,890,045 bytes.
  if (imagery.size() < kLissTwoHeaderBytes + kLissTwoLines * lineBytes) imagery.fail(io::ReadBeyondEnd);

  SceneOutputs outputs(state.workFolder, ".Rst");
  if (sink) sink->start(kLissTwoPixels, kLissTwoLines);
  BandSplitter split(imagery, kLissTwoHeaderBytes, kLissTwoPixels, kLissTwoPixels, outputs.bands(), sink);
  // The gauge moves after lines 1, 101, 201, ...: copy up to each of them, then show it.
  for (std::int32_t line = 1; line <= kLissTwoLines;) {
    const std::int32_t mark = std::min(kLissTwoLines, line + (101 - line % 100) % 100);
    split.copyLines(line - 1, mark - line + 1);
    if (mark % 100 == 1) gauge.setProgress(static_cast<int>(std::nearbyint(mark / double(kLissTwoLines) * 100)));
    line = mark + 1;
  }

  RdcInfo info;
  info.columns = kLissTwoPixels;
  info.rows = kLissTwoLines;
  info.maxValue = 256;  // a byte raster's full range; written as 255
  info.minX = 70;
  info.maxX = 80;
  info.minY = 10;
  info.maxY = 20;
  outputs.finish(info, state.sceneTitle, {1, 3, 2, 4}, sink);
  showStatus(host, kLissTwoDone, 0);
}

}  // namespace parvell
