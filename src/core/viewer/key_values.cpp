#include "viewer/key_values.h"

#include <charconv>
#include <string>
#include <vector>

#include "platform/files.h"
#include "util/status.h"

namespace parvell {

namespace {
constexpr int kBlockBytes = 100;
constexpr int kMaxBlocks = 100;
}  // namespace

namespace {
// value right-aligned in width columns, as printf's "%*d" puts it: a listing has up to 10,000
// lines, and printf costs more than the rest of a line's work.
void appendPadded(std::string& out, int value, int width) {
  char digits[16];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  const auto n = static_cast<int>(end - digits);
  if (n < width) out.append(static_cast<std::size_t>(width - n), ' ');
  out.append(digits, end);
}
}  // namespace

std::string keyValueHeader(int block) {
  std::string text = "Line:";
  appendPadded(text, block, 2);
  return text;
}

std::string keyValueLine(int position, unsigned char byte) {
  const char shown = (byte == 0 || byte == 10 || byte == 13) ? ' ' : static_cast<char>(byte);
  std::string text = "  ";
  appendPadded(text, position, 3);
  text += '=';
  text += shown;
  text += '=';
  appendPadded(text, static_cast<int>(byte), 3);
  return text;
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
