#include "viewer/key_values.h"

#include <cstdio>
#include <vector>

#include "platform/files.h"
#include "util/status.h"

namespace parvell {

namespace {
constexpr int kBlockBytes = 100;
constexpr int kMaxBlocks = 100;
}  // namespace

std::string keyValueHeader(int block) {
  char text[24];
  const int n = std::snprintf(text, sizeof text, "Line:%2d", block);
  return std::string(text, static_cast<std::size_t>(n));
}

std::string keyValueLine(int position, unsigned char byte) {
  const char shown = (byte == 0 || byte == 10 || byte == 13) ? ' ' : static_cast<char>(byte);
  char text[32];
  const int n = std::snprintf(text, sizeof text, "  %3d=%c=%3d", position, shown, static_cast<int>(byte));
  return std::string(text, static_cast<std::size_t>(n));
}

void writeKeyValues(std::string_view input, std::string_view output) {
  files::ByteReader in(input);
  files::FileWriter out(output);
  // Never more than 100 blocks of at most 100 bytes are listed: one read covers them all.
  std::vector<unsigned char> bytes(static_cast<std::size_t>(kBlockBytes) * kMaxBlocks);
  bytes.resize(in.readAt(0, bytes.data(), bytes.size()));

  int block = 1;
  int position = 0;
  out.writeLine(keyValueHeader(block));
  for (unsigned char b : bytes) {
    ++position;
    out.writeLine(keyValueLine(position, b));
    if (b == 10 || position == kBlockBytes) {
      ++block;
      out.writeLine(keyValueHeader(block));
      position = 0;
      if (block > kMaxBlocks) break;
    }
  }
  out.commit();
}

bool listKeyValues(Host& host, const std::string& currentFile) {
  if (!files::fileIsPresent(currentFile)) {
    showStatus(host, currentFile + " Load the file first", 0);
    return false;
  }
  writeKeyValues(currentFile);
  return true;
}

}  // namespace parvell
