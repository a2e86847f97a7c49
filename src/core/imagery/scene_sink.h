#pragma once
// A second output of a satellite import, fed from the same buffers as the band rasters so that
// the imagery file is read once whatever is written from it (a GeoTIFF, for one).

#include <cstdint>
#include <string_view>
#include <vector>

#include "idrisi/rdc.h"
#include "platform/files.h"

namespace parvell {

class SceneSink {
 public:
  virtual ~SceneSink() = default;
  // Once, after the scene was checked and before the first line: pixels per row, rows per band.
  virtual void start(std::int32_t pixels, std::int32_t lines) = 0;
  // Image lines first .. first + count - 1 (counted from 0), in order, as the import read them:
  // band b (0..3) of line first + i is the row of `pixels` bytes at
  // data + i * lineStride + b * bandStride. The data is only valid during the call.
  virtual void writeLines(std::int64_t first, std::int64_t count, const unsigned char* data, std::int64_t lineStride,
                          std::int64_t bandStride) = 0;
  // After the last line, before the band rasters replace the earlier ones: the extent and title
  // of the RDC files. The output is complete when this returns, but not yet in place.
  virtual void complete(const RdcInfo& info, std::string_view title) = 0;
  // After complete(): the files that are to replace their targets together with the band rasters,
  // as one set (see files::commitTogether).
  virtual std::vector<files::SetEntry> entries() = 0;
};

}  // namespace parvell
