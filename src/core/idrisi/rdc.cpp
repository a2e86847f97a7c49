/*
 * Writes and reads the labelled text file that documents a raster. The writer that takes a name
 * opens the file, hands it to the writer that takes a FileWriter, and commits; callers of the
 * latter commit themselves. The reader finds values by label and not by line number, so the order
 * of lines matters only to the writer, but the label texts and the column of the colon must agree
 * on both sides.
 */
#include "idrisi/rdc.h"

#include <cstdio>
#include <string>

#include "platform/files.h"
#include "util/numbers.h"
#include "util/text.h"

namespace parvell {

namespace {

// An integer right-aligned in a field of at least width characters.
std::string rightAligned(std::int32_t value, int width) {
  // The width is a minimum, so 1200 in 5 gives " 1200" while a longer number is written whole; 32
  // bytes hold any 32-bit value at the widths used here. The cast matches the %ld format.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*ld", width, static_cast<long>(value));
  return buf;
}

std::string freeReal(double x) { return formatReal(0, 0, x); }

std::string rdcName(std::string_view base) { return std::string(base) + ".rdc"; }

}  // namespace

void writeRdc(std::string_view base, RdcInfo info, std::string_view title) {
  files::FileWriter out(rdcName(base));
  writeRdc(out, info, title);
  out.commit();
}

void writeRdc(files::FileWriter& out, RdcInfo info, std::string_view title) {
  // Done before any line is written because two lines, "max. value" and "display max", use the
  // result. A maximum of 256 becomes 255, and so does 0; 9 stays 9.
  if (info.maxValue < 9 || info.maxValue > 255) info.maxValue = 255;
  out.writeLine("file format : IDRISI Raster A.1");
  out.writeLine("file title  : MORVANE " + str255(title));
  out.writeLine("data type   : byte");
  out.writeLine("file type   : binary");
  out.writeLine("columns     : " + rightAligned(info.columns, 5));
  out.writeLine("rows        : " + rightAligned(info.rows, 5));
  out.writeLine("ref. system : latlong");
  out.writeLine("ref. units  : deg");
  out.writeLine("unit dist.  : 1.0000000");
  out.writeLine("min. X      : " + freeReal(info.minX));
  out.writeLine("max. X      : " + freeReal(info.maxX));
  out.writeLine("min. Y      : " + freeReal(info.minY));
  out.writeLine("max. Y      : " + freeReal(info.maxY));
  out.writeLine("pos'n error : unknown");
  out.writeLine("resolution  : unknown");
  out.writeLine("min. value  : 0");
  out.writeLine("max. value  : " + rightAligned(info.maxValue, 3));
  out.writeLine("display min : 0");
  out.writeLine("display max : " + rightAligned(info.maxValue, 3));
  out.writeLine("value units : unspecified");
  out.writeLine("value error : unknown");
  out.writeLine("flag value  : none");
  out.writeLine("flag def'n  : none");
  out.writeLine("legend cats : 0");
}

void readRdc(std::string_view base, RdcInfo& info) {
  files::TextReader in(rdcName(base));
  info.maxValue = 0;
  std::string line;
  while (in.readLine(line, 128)) {
    const std::string label = upperText(trimBlanks(line.substr(0, 12)));
    // The length test is needed because substr throws when its start lies past the end of the
    // line; a line of 13 characters or fewer gets an empty value. From "columns     :  1200" the
    // label is "COLUMNS" and the value "1200".
    std::string value = line.size() > 13 ? trimBlanks(line.substr(13, 16)) : std::string();
    if (label == "COLUMNS") info.columns = nextIntField(value);
    else if (label == "ROWS") info.rows = nextIntField(value);
    else if (label == "MIN. X") info.minX = nextRealField(value);
    else if (label == "MIN. Y") info.minY = nextRealField(value);
    else if (label == "MAX. X") info.maxX = nextRealField(value);
    else if (label == "MAX. Y") info.maxY = nextRealField(value);
    else if (label == "MAX. VALUE") info.maxValue = nextIntField(value);
  }
}

}  // namespace parvell
