#include "platform/io_buffer.h"

#include <cstdlib>
#include <cstring>
#include <new>

#ifndef _WIN32
#include <sys/mman.h>
#endif

namespace parvell::files {

namespace {

#if !defined(_WIN32) && defined(MADV_HUGEPAGE)
constexpr std::size_t kHugePage = std::size_t{2} << 20;
#endif

}  // namespace

IoBuffer::IoBuffer(std::size_t size) {
  if (size == 0) return;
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

IoBuffer::~IoBuffer() { std::free(data_); }

}  // namespace parvell::files
