// Degree-minute-second texts and number fields come from edit fields and from c:\temp\dms.txt:
// any bytes at all. Reading them never fails and never gives a NaN; a converted file line stays
// within its 65 characters.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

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

  const double degrees = dmsToDecimal(text);
  check(!std::isnan(degrees));

  std::string line;
  convertDmsLine(text, line);
  check(line.size() <= 65);
  check(line.find(',') != std::string::npos);
  return 0;
}
