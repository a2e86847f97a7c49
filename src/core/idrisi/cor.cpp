/*
 * Turns the extent in a raster's documentation file into a correspondence file of its corners. The
 * extent is read completely before the output is opened, so a failed read leaves an existing
 * output alone.
 */
#include "idrisi/cor.h"

#include "idrisi/rdc.h"
#include "platform/files.h"
#include "util/numbers.h"
#include "util/status.h"
#include "util/text.h"

namespace parvell {

namespace {

std::string corValue(double v) { return str32(str32(formatReal(0, 6, v)) + " "); }

}  // namespace

// With 70, 10, 80, 20 the first corner line is "70.000000 20.000000 70.000000 20.000000 ".
std::string corText(double minX, double minY, double maxX, double maxY) {
  const std::string x1 = corValue(minX), x2 = corValue(maxX), y1 = corValue(minY), y2 = corValue(maxY);
  return "4\r\n" + x1 + y2 + x1 + y2 + "\r\n" + x2 + y2 + x2 + y2 + "\r\n" + x2 + y1 + x2 + y1 + "\r\n" + x1 + y1 + x1 +
         y1 + "\r\n";
}

void writeCorFromRdc(Host& host, std::string_view base) {
  RdcInfo info;  // every field zero: missing extent lines give zeros
  readRdc(base, info);
  files::FileWriter out(kCorOutput);
  out.write(corText(info.minX, info.minY, info.maxX, info.maxY));
  out.commit();
  showStatus(host, "Rdc to cor Done", 0);
}

}  // namespace parvell
