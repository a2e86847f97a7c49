/*
 * Copies one stretch of a file into another as numbered lines of fixed length. The text fields
 * become numbers first; the copy then runs through a 64 KB buffer whose unread rest carries over
 * from line to line, so line length and buffer size are independent. Once a read returns nothing,
 * the last byte read fills whatever is missing.
 */
#include "viewer/line_extractor.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"
#include "util/numbers.h"
#include "util/status.h"
#include "util/text.h"

namespace parvell {

std::string lineMarker(std::int64_t k) {
  char text[32];
  const int n = std::snprintf(text, sizeof text, "\r\n%5lld:", static_cast<long long>(k));
  // snprintf returns the full length, 9 for k = 100000, so the cut to 8 drops the colon there.
  return std::string(text, static_cast<std::size_t>(std::min(n, 8)));
}

void extractLines(std::string_view input, std::int32_t h, std::int32_t l, std::int32_t n) {
  files::ByteReader in(input);
  files::FileWriter out(kZfileOut);

  // The byte written again after the input's end: the last byte read so far.
  char last = ' ';
  // Reading byte h - 1 proves that the header is whole and supplies the fill byte when the input
  // ends right after it.
  if (h > 0) {
    if (in.readAt(h - 1, &last, 1) != 1) in.fail(io::ReadBeyondEnd);
    in.seek(h);
  }
  out.write(kExtractOpening);

  std::vector<char> buffer(1 << 16);
  std::size_t at = 0, end = 0;
  bool ended = false;
  std::vector<char> repeat;
  for (std::int64_t i = 1; i <= n; ++i) {
    std::int64_t left = l;
    while (left > 0) {
      if (!ended && at == end) {
        end = in.readSome(buffer.data(), buffer.size());
        at = 0;
        ended = end == 0;
      }
      if (!ended) {
        const std::size_t take = static_cast<std::size_t>(
            std::min<std::int64_t>(left, static_cast<std::int64_t>(end - at)));
        out.write(buffer.data() + at, take);
        last = buffer[at + take - 1];
        at += take;
        left -= static_cast<std::int64_t>(take);
      } else {
        // Built once, as last no longer changes after the end: BCDE in lines of 3 gives BCD, then
        // E and two more E from here.
        if (repeat.empty() || repeat.front() != last) repeat.assign(buffer.size(), last);
        const std::size_t take = static_cast<std::size_t>(
            std::min<std::int64_t>(left, static_cast<std::int64_t>(repeat.size())));
        out.write(repeat.data(), take);
        left -= static_cast<std::int64_t>(take);
      }
    }
    out.write(lineMarker(i + 1));
  }
  out.commit();
}

void runLineExtractor(Host& host, const LineExtractorFields& fields) {
  extractLines(trimBlanks(fields.file), textToInt(fields.header), textToInt(fields.lineSize), textToInt(fields.lines));
  showStatus(host, std::string(kZfileOut) + " created", 0);
}

}  // namespace parvell
