/*
 * Holds the band files open as pending writers while an importer fills them, then swaps them in
 * together with freshly written documentation files. The constructor must come first, the band
 * data next and finish() last, since only finish() commits anything.
 */
#include "imagery/scene_outputs.h"

#include "platform/errors.h"

namespace parvell {

namespace {

std::string bandBase(const std::string& folder, int band) { return folder + "B" + std::to_string(band); }

}  // namespace

SceneOutputs::SceneOutputs(const std::string& folder, std::string_view extension) : folder_(folder) {
  for (int band = 1; band <= 4; ++band) {
    for (const std::string& name : {bandBase(folder, band) + std::string(extension), bandBase(folder, band) + ".rdc"}) {
      files::checkTarget(name);
    }
  }
  for (int band = 1; band <= 4; ++band) {
    bands_[static_cast<std::size_t>(band - 1)] = std::make_unique<files::FileWriter>(bandBase(folder, band) +
                                                                                     std::string(extension));
  }
}

std::array<files::FileWriter*, 4> SceneOutputs::bands() {
  // The writers stay owned by this object, so the pointers must not outlive it.
  return {bands_[0].get(), bands_[1].get(), bands_[2].get(), bands_[3].get()};
}

void SceneOutputs::finish(const RdcInfo& info, std::string_view title, std::array<int, 4> rdcOrder, SceneSink* sink) {
  std::array<std::unique_ptr<files::FileWriter>, 4> rdcs;
  // The order must name each band from 1 to 4 once, because a band left out would have no writer
  // in rdcs.
  for (int band : rdcOrder) {
    auto& rdc = rdcs[static_cast<std::size_t>(band - 1)];
    rdc = std::make_unique<files::FileWriter>(bandBase(folder_, band) + ".rdc");
    writeRdc(*rdc, info, title);
  }
  // All eight at once: a disk that fills up while the last of them is written out must not
  // leave new documentation files beside the old rasters.
  auto rdc = [&](std::size_t i) { return rdcs[static_cast<std::size_t>(rdcOrder[i] - 1)].get(); };
  std::vector<files::SetEntry> more;
  if (sink) {
    // The sink must complete its output before entries() is asked for the files.
    sink->complete(info, title);
    more = sink->entries();
  }
  files::commitTogether(
      {rdc(0), rdc(1), rdc(2), rdc(3), bands_[0].get(), bands_[1].get(), bands_[2].get(), bands_[3].get()}, more);
}

}  // namespace parvell
