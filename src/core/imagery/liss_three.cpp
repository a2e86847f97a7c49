#include "imagery/liss_three.h"

#include <array>
#include <cmath>

#include "draw/drawing_kit.h"
#include "idrisi/rdc.h"
#include "imagery/band_split.h"
#include "imagery/scene_outputs.h"
#include "platform/errors.h"
#include "util/numbers.h"
#include "util/status.h"

namespace parvell {

namespace {

constexpr std::size_t kBlock = 100;
// The record length: a six-character decimal field of the first record.
constexpr std::size_t kRecordLengthAt = 186;
constexpr std::size_t kRecordLengthSize = 6;
// Starts of the ten coordinate texts in the working text of bytes 6200-6454 (five pairs: the
// texts of a pair 16 bytes apart, the pairs 48 bytes apart).
constexpr std::array<std::size_t, 10> kCoordinatesAt = {26, 42, 74, 90, 122, 138, 170, 186, 218, 234};
constexpr std::size_t kTextLength = 10;

}  // namespace

std::string readLeaderBlock(files::ByteReader& leader, std::size_t n) {
  std::string block(n, '\0');
  block.resize(leader.readSome(block.data(), n));
  for (char& c : block) {
    if (static_cast<unsigned char>(c) <= 32) c = ' ';
  }
  return block;
}

LissThreeScene readLissThreeLeader(ProgramState& state, std::string_view leaderName) {
  state.binaryOpenMode = BinaryOpenMode::ReadOnly;
  files::ByteReader leader(leaderName);
  state.binaryOpenMode = BinaryOpenMode::ReadWrite;
  // A short leader would give an empty title and a scene of 0 lines reported as converted.
  if (leader.size() < kLissThreeLeaderBytes) leader.fail(io::ReadBeyondEnd);

  std::string block;
  for (int i = 0; i < 62; ++i) block = readLeaderBlock(leader, kBlock);  // bytes 0-6199
  std::string title = block.substr(56, kTextLength);                     // bytes 6156-6165
  const std::string first = readLeaderBlock(leader, kBlock);
  const std::string second = readLeaderBlock(leader, kBlock);
  const std::string third = readLeaderBlock(leader, kBlock);  // bytes 6400-6499
  const std::string working = (first + second + third).substr(0, 255);
  for (std::size_t i = 0; i < kCoordinatesAt.size(); ++i) {
    title += working.substr(kCoordinatesAt[i], kTextLength);
    if (i + 1 < kCoordinatesAt.size()) title += ",";
  }
  state.sceneTitle = title;
  return {textToInt(third.substr(48, 4)), textToInt(third.substr(56, 4))};
}

void importLissThree(ProgramState& state, Gauge& gauge, const LissThreeScene& scene, std::string_view imageryName,
                     const PictureTarget& picture, SceneSink* sink) {
  gauge.setProgress(10);
  state.binaryOpenMode = BinaryOpenMode::ReadOnly;
  files::ByteReader imagery(imageryName);
  state.binaryOpenMode = BinaryOpenMode::ReadWrite;

  char first[kLissThreeFirstRecordBytes];
  imagery.readExact(first, sizeof first);
  const std::int32_t recordLength = textToInt(std::string_view(first + kRecordLengthAt, kRecordLengthSize));
  // The copy takes rows out of records: a row longer than its record, or a count that makes no
  // sense, is refused before the scene's old files are touched.
  if (recordLength < 0 || recordLength > kLissThreeMaxRecord || scene.pixels < 0 ||
      scene.pixels > kLissThreeMaxRecord || scene.pixels > recordLength || scene.lines < 0) {
    throwFault(Fault::RangeCheck);
  }
  const std::int64_t lineBytes = 4 * static_cast<std::int64_t>(recordLength);
  if (imagery.size() < kLissThreeFirstRecordBytes + scene.lines * lineBytes) imagery.fail(io::ReadBeyondEnd);

  SceneOutputs outputs(state.workFolder, ".RST");
  if (sink) sink->start(scene.pixels, scene.lines);
  BandSplitter split(imagery, kLissThreeFirstRecordBytes, recordLength, scene.pixels, outputs.bands(), sink);
  // The gauge moves before lines 101, 201, ...: copy the hundred lines before each, then show it.
  for (std::int32_t line = 1; line <= scene.lines;) {
    if (line % 100 == 1 && line > 1) {
      gauge.setProgress(static_cast<int>(std::nearbyint(double(line - 1) / double(scene.lines - 1) * 90 + 10)));
    }
    const std::int32_t count = std::min(100, scene.lines - line + 1);
    split.copyLines(line - 1, count);
    line += count;
  }

  RdcInfo info;
  info.columns = scene.pixels;
  info.rows = scene.lines;
  info.maxValue = 256;  // a byte raster's full range; written as 255
  info.minX = 70;
  info.maxX = 80;
  info.minY = 10;
  info.maxY = 20;
  outputs.finish(info, state.sceneTitle, {1, 2, 3, 4}, sink);
  gauge.setProgress(100);

  if (picture.canvas) drawBox(*picture.canvas, picture.width, picture.height, 0, 0, 1, 1, 30, 1, 20, 1);
}

void convertLissThree(ProgramState& state, Host& host, Gauge& gauge, std::string_view imageryName,
                      std::string_view leaderName, const PictureTarget& picture, SceneSink* sink) {
  const LissThreeScene scene = readLissThreeLeader(state, leaderName);
  importLissThree(state, gauge, scene, imageryName, picture, sink);
  showStatus(host, kLissThreeDone, 0);
}

}  // namespace parvell
