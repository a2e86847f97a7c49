#include "platform/io_buffer.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#ifndef _WIN32
#include <sys/mman.h>
#endif

namespace parvell::files {

namespace {

#if !defined(_WIN32) && defined(MADV_HUGEPAGE)
constexpr std::size_t kHugePage = std::size_t{2} << 20;
#endif

}  // namespace

namespace {

// The last block freed, kept for the next buffer of the same size: an import makes one buffer a
// file, and a run of many small files (a batch, a fuzzer) would otherwise pay for mapping and
// faulting in fresh memory each time.
struct Spare {
  char* data = nullptr;
  std::size_t size = 0;
  ~Spare() { std::free(data); }
};
thread_local Spare spare;

}  // namespace

IoBuffer::IoBuffer(std::size_t size) {
  if (size == 0) return;
  if (spare.data) {
    const std::size_t wanted = size;
#if !defined(_WIN32) && defined(MADV_HUGEPAGE)
    size = (size + kHugePage - 1) / kHugePage * kHugePage;
#endif
    if (spare.size == size) {
      data_ = std::exchange(spare.data, nullptr);
      size_ = size;
      std::memset(data_, 0, size_);
      return;
    }
    size = wanted;
  }
#if !defined(_WIN32) && defined(MADV_HUGEPAGE)
  size_ = (size + kHugePage - 1) / kHugePage * kHugePage;
  data_ = static_cast<char*>(std::aligned_alloc(kHugePage, size_));
  if (!data_) throw std::bad_alloc();
  // Only advice: without huge pages the block works the same, a little slower.
  ::madvise(data_, size_, MADV_HUGEPAGE);
#else
  size_ = size;
  data_ = static_cast<char*>(std::malloc(size_));
  if (!data_) throw std::bad_alloc();
#endif
  std::memset(data_, 0, size_);
}

IoBuffer::~IoBuffer() {
  if (!data_) return;
  std::free(spare.data);
  spare.data = data_;
  spare.size = size_;
}

}  // namespace parvell::files
