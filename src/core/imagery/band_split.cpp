#include "imagery/band_split.h"

#include <algorithm>

#include "platform/errors.h"

namespace parvell {

namespace {

// Measured on scenes of 100 MB and more: reading about 2 MB at a time (one huge page) keeps the
// buffer in the cache between the read and the writes; much larger buffers run slower, not
// faster, and much smaller ones pay for more system calls.
constexpr std::int64_t kChunkBytes = 2048 * 1024;
// Rows per gathered write; the system takes about this many pieces per call.
constexpr std::int64_t kMaxLinesPerChunk = 1024;

}  // namespace

BandSplitter::BandSplitter(const files::ByteReader& in, std::int64_t dataStart, std::int32_t recordLength,
                           std::int32_t pixels, std::array<files::FileWriter*, 4> bands, SceneSink* sink)
    : in_(in),
      dataStart_(dataStart),
      lineBytes_(4 * static_cast<std::int64_t>(recordLength)),
      recordLength_(recordLength),
      pixels_(pixels),
      bands_(bands),
      sink_(sink),
      linesPerChunk_(lineBytes_ > 0 ? std::clamp<std::int64_t>(kChunkBytes / lineBytes_, 1, kMaxLinesPerChunk) : 1),
      // Rows without pixels need no buffer at all.
      buffer_(pixels > 0 ? static_cast<std::size_t>(linesPerChunk_ * lineBytes_) : 0),
      pieces_(static_cast<std::size_t>(linesPerChunk_)) {}

void BandSplitter::copyLines(std::int64_t first, std::int64_t count) {
  // Rows without pixels add nothing to the band files.
  if (pixels_ <= 0 || count <= 0) return;
  // Chunks of equal size: a short last chunk would be too small for a gathered write of its own.
  const std::int64_t chunks = (count + linesPerChunk_ - 1) / linesPerChunk_;
  const std::int64_t perChunk = (count + chunks - 1) / chunks;
  for (std::int64_t done = 0; done < count;) {
    const std::int64_t lines = std::min(perChunk, count - done);
    const auto bytes = static_cast<std::size_t>(lines * lineBytes_);
    if (in_.readAt(dataStart_ + (first + done) * lineBytes_, buffer_.data(), bytes) != bytes) {
      in_.fail(io::ReadBeyondEnd);
    }
    for (std::size_t band = 0; band < 4; ++band) {
      const char* record = buffer_.data() + band * static_cast<std::size_t>(recordLength_);
      for (std::int64_t i = 0; i < lines; ++i) {
        pieces_[static_cast<std::size_t>(i)] = {record + i * lineBytes_, static_cast<std::size_t>(pixels_)};
      }
      bands_[band]->writeGathered(pieces_.data(), static_cast<std::size_t>(lines));
    }
    if (sink_) {
      sink_->writeLines(first + done, lines, reinterpret_cast<const unsigned char*>(buffer_.data()), lineBytes_,
                        recordLength_);
    }
    done += lines;
  }
}

}  // namespace parvell
