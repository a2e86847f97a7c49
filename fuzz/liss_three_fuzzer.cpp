// LISS-III scenes come on tapes and CDs of unknown origin: the leader's title texts and its line
// and pixel counts, and the record length in the imagery's first record, are all outside input.
// Each input builds a small scene (a leader with the fields in their places, imagery of about
// the size the fields ask for, give or take a few bytes) and runs the whole import on it. The
// run either fails with the error the fields call for, leaving no band or RDC file behind, or
// leaves four band rasters of lines x pixels bytes, each the right rows of its records, whose
// RDC files give those sizes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "idrisi/rdc.h"
#include "imagery/liss_three.h"
#include "platform/errors.h"
#include "platform/gauge.h"
#include "recording_canvas.h"
#include "scripted_host.h"
#include "util/numbers.h"

namespace {

using namespace parvell;
using fuzzing::check;

// Imagery beyond this is not made (the import must then refuse the short file).
constexpr std::int64_t kLargestImagery = 1 << 18;

// Noise of a prime period (4,093 bytes), so no record length up to 7,000 bar 4,093 lines its
// records up with the pattern and a row taken from the wrong place shows.
PARVELL_FUZZ_CHECKER std::string noise(std::size_t n, std::uint32_t seed) {
  static constexpr std::size_t kPeriod = 4093;
  std::string period(kPeriod, '\0');
  std::uint32_t x = seed * 2654435761u + 1;
  for (char& c : period) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x >> 24);
  }
  std::string out;
  out.reserve(n);
  while (out.size() < n) out.append(period, 0, std::min(kPeriod, n - out.size()));
  return out;
}

void put(std::string& s, std::size_t at, const std::string& text) {
  if (at < s.size()) s.replace(at, std::min(text.size(), s.size() - at), text.substr(0, s.size() - at));
}

// A leader field as the reader sees it: control characters and the blank read as blanks.
std::int32_t leaderNumber(const std::string& leader, std::size_t at) {
  std::string field = leader.substr(at, 4);
  for (char& c : field) {
    if (static_cast<unsigned char>(c) <= 32) c = ' ';
  }
  return textToInt(field);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::scratchRoot();
  const fuzzing::ScratchRun scratch;
  fuzzing::InputReader in(data, size);
  const std::uint8_t mode = in.byte();
  const std::string linesField = in.text(4);
  const std::string pixelsField = in.text(4);
  const std::string recordField = in.text(6);
  const int sizeSlack = static_cast<std::int8_t>(in.byte());
  const std::uint8_t seed = in.byte();
  const std::string titleBytes = in.rest();

  // The leader: noise, the fuzzed title area from byte 6140, then the two counts.
  std::string leader = noise(6500 + (mode & 0x30), 3);
  put(leader, 6140, titleBytes);
  put(leader, 6448, linesField);
  put(leader, 6456, pixelsField);
  if (mode & 0x40) leader.resize(static_cast<std::size_t>(seed) * 26);  // often short of 6,500
  fuzzing::writeBytes(fuzzing::tempFile("Leader.L-3"), leader);

  const std::int32_t lines = leader.size() >= 6500 ? leaderNumber(leader, 6448) : 0;
  const std::int32_t pixels = leader.size() >= 6500 ? leaderNumber(leader, 6456) : 0;
  std::string first = noise(540, seed);
  put(first, 186, recordField);
  const std::int32_t recordLength = textToInt(first.substr(186, 6));

  // Imagery of the size the fields ask for, give or take; never more than a megabyte.
  std::int64_t wanted = 540;
  if (lines > 0 && recordLength > 0) wanted += std::int64_t{lines} * 4 * recordLength;
  wanted = std::min(wanted, kLargestImagery) + sizeSlack;
  if (mode & 0x80) wanted = sizeSlack + 128;  // even shorter than the first record
  wanted = std::max<std::int64_t>(wanted, 0);
  std::string imagery = first + noise(static_cast<std::size_t>(std::max<std::int64_t>(wanted - 540, 0)), seed + 1u);
  imagery.resize(static_cast<std::size_t>(wanted));
  fuzzing::writeBytes(fuzzing::tempFile("Imagery.L-3"), imagery);

  ProgramState state;
  state.workFolder = kWorkFolder;
  ScriptedHost host;
  NullGauge gauge;
  RecordingCanvas canvas;
  const PictureTarget picture{&canvas, 200, 100};

  // What the fields call for, in the order the import looks.
  std::optional<int> expectedIo;
  bool expectRange = false;
  if (leader.size() < 6500) {
    expectedIo = io::ReadBeyondEnd;
  } else if (imagery.size() < 540) {
    expectedIo = io::ReadBeyondEnd;
  } else if (recordLength < 0 || recordLength > 7000 || pixels < 0 || pixels > 7000 || pixels > recordLength ||
             lines < 0) {
    expectRange = true;
  } else if (static_cast<std::int64_t>(imagery.size()) < 540 + std::int64_t{lines} * 4 * recordLength) {
    expectedIo = io::ReadBeyondEnd;
  }

  try {
    convertLissThree(state, host, gauge, kLissThreeImagery, kLissThreeLeader, picture);
  } catch (const RunError& e) {
    check(expectRange ? e.fault() == Fault::RangeCheck : (expectedIo && e.ioCode() == *expectedIo));
    for (const char* name : {"B1.RST", "B2.RST", "B3.RST", "B4.RST", "B1.rdc", "B2.rdc", "B3.rdc", "B4.rdc"}) {
      check(!fuzzing::exists(fuzzing::tempFile(name)));
    }
    check(fuzzing::noPartFiles());
    return 0;
  }
  check(!expectRange && !expectedIo);
  check(host.texts("information") == std::vector<std::string>{std::string(kLissThreeDone) + "..."});
  check(state.sceneTitle.size() == 119);
  for (int band = 1; band <= 4; ++band) {
    const std::string raster = fuzzing::readBytes(fuzzing::tempFile("B" + std::to_string(band) + ".RST"));
    check(raster.size() == static_cast<std::size_t>(lines) * static_cast<std::size_t>(pixels));
    for (std::int32_t line = 0; line < lines; ++line) {
      const std::size_t record = 540 + (static_cast<std::size_t>(line) * 4 + static_cast<std::size_t>(band - 1)) *
                                           static_cast<std::size_t>(recordLength);
      check(raster.compare(static_cast<std::size_t>(line) * pixels, pixels, imagery, record, pixels) == 0);
    }
    RdcInfo info;
    readRdc("c:\\temp\\B" + std::to_string(band), info);
    check(info.columns == pixels && info.rows == lines);
  }
  check(fuzzing::noPartFiles());
  return 0;
}
