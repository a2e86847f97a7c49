#pragma once
// The eight files a satellite import leaves in the working folder: the band rasters B1..B4 and
// their documentation files B1.rdc..B4.rdc, written so that an import that fails part-way leaves
// the previous scene's files as they were.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "idrisi/rdc.h"
#include "imagery/scene_sink.h"
#include "platform/files.h"

namespace parvell {

class SceneOutputs {
 public:
  // Refuses with "File access denied" when any of the eight files exists read-only or is a folder, before
  // anything is written (a copy of several hundred megabytes would otherwise be thrown away at
  // the end), then starts the four band files folder + "B1" + extension, ... as new files.
  SceneOutputs(const std::string& folder, std::string_view extension);

  std::array<files::FileWriter*, 4> bands();

  // Writes the documentation files, band numbers in the order given, each with the same values
  // and title, then puts them and the complete band files in place of the old ones, all eight
  // or (on any failure, a full disk included) none. A sink's files join the same set, so a failing
  // second output leaves the earlier scene as it was, and a failing scene the earlier sink's files.
  void finish(const RdcInfo& info, std::string_view title, std::array<int, 4> rdcOrder, SceneSink* sink = nullptr);

 private:
  std::string folder_;
  std::array<std::unique_ptr<files::FileWriter>, 4> bands_;
};

}  // namespace parvell
