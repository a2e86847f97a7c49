#include "imagery/scene_outputs.h"

#include "platform/errors.h"

namespace parvell {

namespace {

std::string bandBase(const std::string& folder, int band) { return folder + "B" + std::to_string(band); }

}  // namespace

SceneOutputs::SceneOutputs(const std::string& folder, std::string_view extension) : folder_(folder) {
  for (int band = 1; band <= 4; ++band) {
    for (const std::string& name : {bandBase(folder, band) + std::string(extension), bandBase(folder, band) + ".rdc"}) {
      if (files::isReadOnly(files::resolve(name))) throwIo(io::AccessDenied);
    }
  }
  for (int band = 1; band <= 4; ++band) {
    bands_[static_cast<std::size_t>(band - 1)] =
        std::make_unique<files::FileWriter>(bandBase(folder, band) + std::string(extension));
  }
}

std::array<files::FileWriter*, 4> SceneOutputs::bands() {
  return {bands_[0].get(), bands_[1].get(), bands_[2].get(), bands_[3].get()};
}

void SceneOutputs::finish(const RdcInfo& info, std::string_view title, std::array<int, 4> rdcOrder) {
  for (int band : rdcOrder) writeRdc(bandBase(folder_, band), info, title);
  for (auto& band : bands_) band->commit();
}

}  // namespace parvell
