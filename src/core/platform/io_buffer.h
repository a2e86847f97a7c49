#pragma once
// A block of memory for large reads and writes. Where the system offers huge pages (Linux), the
// block asks for them: the kernel then copies into and out of it with far fewer address
// translations, which is measurably faster for buffers of a megabyte or more.

#include <cstddef>

namespace parvell::files {

class IoBuffer {
 public:
  // At least size bytes, zero-filled; none at all (a null data()) for size 0.
  explicit IoBuffer(std::size_t size);
  ~IoBuffer();
  IoBuffer(const IoBuffer&) = delete;
  IoBuffer& operator=(const IoBuffer&) = delete;

  char* data() { return data_; }
  std::size_t size() const { return size_; }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace parvell::files
