#include "imagery/band_split.h"

#include <algorithm>

#include "platform/errors.h"

namespace parvell {

namespace {

// Measured on scenes of 100 MB and more: reading about 1.5 MB at a time keeps the buffer in the
// cache between the read and the writes, and runs as fast as copying the file whole; larger
// buffers run slower, not faster.
constexpr std::int64_t kChunkBytes = 1536 * 1024;
// Rows per gathered write; the system takes about this many pieces per call.
constexpr std::int64_t kMaxLinesPerChunk = 1024;

}  // namespace

BandSplitter::BandSplitter(const files::ByteReader& in, std::int64_t dataStart, std::int32_t recordLength,
                           std::int32_t pixels, std::array<files::FileWriter*, 4> bands)
    : in_(in),
      dataStart_(dataStart),
      lineBytes_(4 * static_cast<std::int64_t>(recordLength)),
      recordLength_(recordLength),
      pixels_(pixels),
      bands_(bands),
      linesPerChunk_(lineBytes_ > 0 ? std::clamp<std::int64_t>(kChunkBytes / lineBytes_, 1, kMaxLinesPerChunk) : 1) {}

void BandSplitter::copyLines(std::int64_t first, std::int64_t count) {
  // Rows without pixels add nothing to the band files.
  if (pixels_ <= 0 || count <= 0) return;
  if (buffer_.empty()) {
    buffer_.resize(static_cast<std::size_t>(linesPerChunk_ * lineBytes_));
    pieces_.resize(static_cast<std::size_t>(linesPerChunk_));
  }
  for (std::int64_t done = 0; done < count;) {
    const std::int64_t lines = std::min(linesPerChunk_, count - done);
    const auto bytes = static_cast<std::size_t>(lines * lineBytes_);
    if (in_.readAt(dataStart_ + (first + done) * lineBytes_, buffer_.data(), bytes) != bytes) {
      throwIo(io::ReadBeyondEnd);
    }
    for (std::size_t band = 0; band < 4; ++band) {
      const char* record = buffer_.data() + band * static_cast<std::size_t>(recordLength_);
      for (std::int64_t i = 0; i < lines; ++i) {
        pieces_[static_cast<std::size_t>(i)] = {record + i * lineBytes_, static_cast<std::size_t>(pixels_)};
      }
      bands_[band]->writeGathered(pieces_.data(), static_cast<std::size_t>(lines));
    }
    done += lines;
  }
}

}  // namespace parvell
