#pragma once
// IRS LISS-II scenes to Idrisi band rasters.
//
// A scene comes as two files. The imagery file is a 335,165-byte header followed by 2,436 image
// lines, each four records of 2,520 bytes (band 1 to band 4, one byte per pixel). The leader
// file carries the scene identifier and the corner coordinates that make up the title.
//
// The import writes "irs1b.inf" in the current directory, then B1.Rst .. B4.Rst (2,436 rows of
// 2,520 bytes) and B1.rdc .. B4.rdc in the working folder. The extent in the RDC files is the
// fixed box 70-80 E, 10-20 N: nothing from the leader enters it.

#include <cstdint>
#include <string>
#include <string_view>

#include "imagery/scene_sink.h"
#include "platform/gauge.h"
#include "platform/host.h"
#include "shell/program_state.h"

namespace parvell {

inline constexpr const char* kLissTwoImagery = "c:\\temp\\Imagery.L2a";
inline constexpr const char* kLissTwoLeader = "c:\\temp\\Leader.l2a";
inline constexpr const char* kLissTwoInfoFile = "irs1b.inf";
inline constexpr const char* kLissTwoInfoLine = "IRS1B - LIS2 INFO FILE";
inline constexpr const char* kLissTwoDone = "Lis II Bands 1-4 extracted";

inline constexpr std::int64_t kLissTwoHeaderBytes = 335165;
inline constexpr std::int32_t kLissTwoLines = 2436;
inline constexpr std::int32_t kLissTwoPixels = 2520;
// Every leader read takes its first 4,355 bytes.
inline constexpr std::int64_t kLissTwoLeaderBytes = 4355;

// The 86-character title of a leader's first 4,355 bytes: "LIS2 ", the 9-character scene
// identifier at bytes 3996-4004, then the eight 8-character coordinate texts at bytes 4113,
// 4128, 4177, 4192, 4241, 4256, 4305 and 4320, each followed by "," and the last by ".".
// Bytes below 32 become blanks, so the title stays one line of the RDC file.
std::string lissTwoTitle(std::string_view leaderStart);

// Sets the binary open mode to read-only (where it stays), opens the leader, writes "irs1b.inf"
// in the current directory, then reads the leader's first 4,355 bytes and sets state.sceneTitle.
// A shorter leader raises "Read beyond end of file" (irs1b.inf is already written then).
void readLissTwoLeader(ProgramState& state, std::string_view leaderName);

// The whole import: the leader as above, then the imagery into the band rasters and their RDC
// files (written in the order B1, B3, B2, B4), then the report kLissTwoDone through host.
// Gauge: after line 1, 101, 201, ..., 2401 the gauge shows round(line / 2436 * 100), 99 last.
//
// Nothing in the working folder changes unless the whole scene converts: an imagery file shorter
// than 335,165 + 2,436 x 10,080 bytes raises "Read beyond end of file", and a read-only output
// file "File access denied", before any band or RDC file is touched; band files replace the old
// ones only once they are complete. A sink, when given, gets the same lines (see SceneSink).
void importLissTwo(ProgramState& state, Host& host, Gauge& gauge, std::string_view imageryName,
                   std::string_view leaderName, SceneSink* sink = nullptr);

}  // namespace parvell
