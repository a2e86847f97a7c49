#pragma once
// The copy at the heart of both satellite imports: imagery stored band-interleaved by line (each
// image line is four records, band 1 to band 4) split into four band rasters, each row the first
// `pixels` bytes of its record.
//
// Lines are read many at a time into one buffer of about two megabytes (small enough to stay in
// the processor's cache, large enough for few system calls), and each band's rows go out as one
// gathered write that points into that buffer, so no byte is copied in memory on the way. Memory
// stays the same whatever the scene size.

#include <array>
#include <cstdint>
#include <vector>

#include "imagery/scene_sink.h"
#include "platform/files.h"
#include "platform/io_buffer.h"

namespace parvell {

class BandSplitter {
 public:
  // Image line 0 starts at dataStart; each line is 4 records of recordLength bytes, of which the
  // first pixels bytes are copied (0 <= pixels <= recordLength). The band files are written, not
  // committed. A sink, when given, is handed each chunk of lines after the band files.
  BandSplitter(const files::ByteReader& in, std::int64_t dataStart, std::int32_t recordLength, std::int32_t pixels,
               std::array<files::FileWriter*, 4> bands, SceneSink* sink = nullptr);

  // Appends lines first .. first + count - 1 (counted from 0) to the band files. A file that ends
  // before them raises "Read beyond end of file" (the callers check the length up front; this is
  // for a file that shrinks meanwhile).
  void copyLines(std::int64_t first, std::int64_t count);

 private:
  const files::ByteReader& in_;
  std::int64_t dataStart_;
  std::int64_t lineBytes_;
  std::int32_t recordLength_;
  std::int32_t pixels_;
  std::array<files::FileWriter*, 4> bands_;
  SceneSink* sink_;
  std::int64_t linesPerChunk_;
  files::IoBuffer buffer_;
  std::vector<files::ByteSpan> pieces_;
};

}  // namespace parvell
