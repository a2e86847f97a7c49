// Degree-minute-second texts and number fields come from edit fields and from c:\temp\dms.txt:
// any bytes at all. Reading them never fails and never gives a NaN; a converted file line stays
// within its 65 characters. The one reader of an angle answers alike wherever the text stands:
// typed into a coordinate row's degree field, it gives the same value and the same readability;
// and a readable text read again after a hemisphere letter S is south of the equator (or 0).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "coords/coordinate_rows.h"
#include "coords/dms_file.h"
#include "util/dms.h"
#include "util/numbers.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace parvell;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const double real = textToReal(text);
  check(std::isfinite(real));
  textToInt(text);

  bool readable;
  const double degrees = dmsToDecimal(text, readable);
  check(!std::isnan(degrees));
  check(dmsToDecimal(text) == degrees);

  if (text.size() <= 30) {
    bool rowReadable;
    const double row = rowValue(text, "", "", rowReadable);
    check(row == degrees && rowReadable == readable);
  }
  if (readable && text.size() <= 60) {
    const std::string south = "S" + std::string(text);
    bool southReadable;
    const double s = dmsToDecimal(south, southReadable);
    // Another letter in the text may disagree with the S; one that agrees keeps it south.
    check(!southReadable || s <= 0.0);
  }

  std::string line;
  convertDmsLine(text, line);
  check(line.size() <= 65);
  check(line.find(',') != std::string::npos);
  return 0;
}
