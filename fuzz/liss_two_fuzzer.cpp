// LISS-II leaders come from tapes of unknown origin: the scene identifier and the corner texts
// may hold any bytes, and the leader or the imagery may be cut short. Each input overlays the
// leader's title area with its bytes, may cut the leader, and makes an imagery file (sparse, so
// a whole scene costs little) that may be a few bytes short. The import either fails with "Read
// beyond end of file", leaving no band or RDC file, or writes four 2,436 x 2,520 band rasters
// holding the right rows, whose RDC files give those sizes and whose title is one clean line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_support.h"
#include "idrisi/rdc.h"
#include "imagery/liss_two.h"
#include "platform/errors.h"
#include "platform/gauge.h"
#include "scripted_host.h"

namespace {

using namespace parvell;
using fuzzing::check;

constexpr std::int64_t kLineBytes = 4 * std::int64_t{kLissTwoPixels};
constexpr std::int64_t kImageryBytes = kLissTwoHeaderBytes + kLissTwoLines * kLineBytes;

// Bytes that mark the first and the last image line of each band, so the rows can be checked
// without writing the whole scene.
std::string marker(int line, int band) {
  std::string m = "line " + std::to_string(line) + " band " + std::to_string(band) + "|";
  m.resize(64, static_cast<char>(0x80 + band));
  return m;
}

std::int64_t recordAt(int line, int band) {
  return kLissTwoHeaderBytes + std::int64_t{line} * kLineBytes + std::int64_t{band - 1} * kLissTwoPixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::scratchRoot();
  const fuzzing::ScratchRun scratch;
  fuzzing::InputReader in(data, size);
  const std::uint8_t mode = in.byte();
  const std::uint8_t cut = in.byte();
  const std::uint16_t shortBy = static_cast<std::uint16_t>(in.byte() << 8 | in.byte());
  const std::string titleArea = in.rest();

  std::string leader(4400, 'x');
  leader.replace(3990, std::min<std::size_t>(titleArea.size(), 410), titleArea.substr(0, 410));
  if (mode & 1) leader.resize(std::size_t{cut} * 18);  // often shorter than 4,355 bytes
  fuzzing::writeBytes(fuzzing::tempFile("Leader.l2a"), leader);

  // A whole scene writes 24 MB: only about one input in 32 gets one, picked by a hash of the
  // whole input so that the share stays the same however the corpus grows. The others get
  // imagery a little short of a scene.
  std::uint32_t hash = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  const bool whole = (mode & 6) == 0 && hash % 32 == 0;
  const std::int64_t imagerySize = whole ? kImageryBytes : kImageryBytes - 1 - shortBy * std::int64_t{400};
  {
    std::vector<std::pair<std::int64_t, std::string>> markers;
    for (int line : {0, kLissTwoLines - 1}) {
      for (int band = 1; band <= 4; ++band) {
        if (recordAt(line, band) + 64 <= imagerySize) markers.emplace_back(recordAt(line, band), marker(line, band));
      }
    }
    fuzzing::writeSparse(fuzzing::tempFile("Imagery.L2a"), imagerySize, markers);
  }

  ProgramState state;
  state.workFolder = kWorkFolder;
  ScriptedHost host;
  NullGauge gauge;
  // irs1b.inf goes to the current folder: the scratch folder, on the memory file system.
  try {
    importLissTwo(state, host, gauge, kLissTwoImagery, kLissTwoLeader);
  } catch (const RunError& e) {
    check(e.ioCode() == io::ReadBeyondEnd);
    check(leader.size() < static_cast<std::size_t>(kLissTwoLeaderBytes) || !whole);
    for (const char* name : {"B1.Rst", "B2.Rst", "B3.Rst", "B4.Rst", "B1.rdc", "B2.rdc", "B3.rdc", "B4.rdc"}) {
      check(!fuzzing::exists(fuzzing::tempFile(name)));
    }
    check(fuzzing::noPartFiles());
    return 0;
  }
  check(whole && leader.size() >= static_cast<std::size_t>(kLissTwoLeaderBytes));
  check(state.sceneTitle.size() == 86);
  for (char c : state.sceneTitle) check(static_cast<unsigned char>(c) >= 32);
  for (int band = 1; band <= 4; ++band) {
    const auto path = fuzzing::tempFile("B" + std::to_string(band) + ".Rst");
    check(fuzzing::fileSize(path) == std::int64_t{kLissTwoLines} * kLissTwoPixels);
    for (int line : {0, kLissTwoLines - 1}) {
      check(fuzzing::readBytes(path, std::int64_t{line} * kLissTwoPixels, 64) == marker(line, band));
    }
    RdcInfo info;
    readRdc("c:\\temp\\B" + std::to_string(band), info);
    check(info.columns == kLissTwoPixels && info.rows == kLissTwoLines);
    // The title is the second line: no byte of the leader may have broken it into two.
    const std::string rdc = fuzzing::readBytes(fuzzing::tempFile("B" + std::to_string(band) + ".rdc"));
    check(rdc.find("file title  : MORVANE " + state.sceneTitle + "\r\n") != std::string::npos);
  }
  check(fuzzing::noPartFiles());
  return 0;
}
