/*
 * Streams the input block by block into a listing, adds the fixed bytes as a second output, and
 * commits both together at the end.
 */
#include "tabwld/tab_to_wld.h"

#include <cstdio>
#include <vector>

#include "platform/files.h"
#include "util/status.h"

namespace parvell {

namespace {

// The literals are split because a hex escape takes every hex digit after it: "\x0e" would swallow
// the D of "DMA".
constexpr char kTemplate[] =
    "\x00\x12"
    "Latitude/Longitude"
    "\x00\x08"
    "Indian 1975 (Thailand)"
    "\x0e"
    "DMA 10x10 (Global)"
    "\x05"
    "\x00\x00\x00\x00";
static_assert(sizeof kTemplate - 1 == 68, "aa.cs is 68 bytes");

}  // namespace

std::string_view tabWldTemplateBytes() { return {kTemplate, sizeof kTemplate - 1}; }

std::string byteListingLine(unsigned char byte) {
  char value[8];
  std::snprintf(value, sizeof value, "=%3d", static_cast<int>(byte));
  // The byte is joined outside snprintf so that a 0 stays in the line.
  return std::string(1, static_cast<char>(byte)) + value;
}

void tabToWld(Host& host) {
  files::ByteReader in(kTabWldInput);
  files::FileWriter listing(kTabWldListing);
  files::FileWriter fixed(kTabWldTemplate);

  std::vector<unsigned char> buffer(1 << 16);
  std::string lines;
  for (;;) {
    const std::size_t got = in.readSome(buffer.data(), buffer.size());
    // An empty input leaves the listing empty, yet the fixed file is still written.
    if (got == 0) break;
    lines.clear();
    for (std::size_t i = 0; i < got; ++i) {
      lines += byteListingLine(buffer[i]);
      lines += "\r\n";
    }
    listing.write(lines);
  }
  fixed.write(tabWldTemplateBytes());
  files::commitTogether({&listing, &fixed});
  showStatus(host, "Done tab-wld", 0);
}

}  // namespace parvell
