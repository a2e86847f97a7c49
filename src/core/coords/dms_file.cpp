/*
 * Converts a file of degree-minute-second pairs to decimal degrees one line at a time.
 * convertDmsLine peels two comma fields off the line and reports failures as bits; convertDmsFile
 * records these with the line number and still writes the converted line, so output and input
 * lines stay in step.
 */
#include "coords/dms_file.h"

#include "platform/files.h"
#include "util/dms.h"
#include "util/numbers.h"
#include "util/status.h"
#include "util/text.h"

namespace parvell {

namespace {

// The text before the first "," (all of it without one); line loses the field and its comma.
std::string_view takeField(std::string_view& line) {
  // Without a comma, npos as the length takes the whole line and leaves it empty, so the next call
  // yields an empty field.
  const std::size_t comma = line.find(',');
  const std::string_view field = line.substr(0, comma);
  line = comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
  return field;
}

}  // namespace

unsigned convertDmsLine(std::string_view line, std::string& out) {
  line = line.substr(0, kStr255);
  bool yRead, xRead;
  // Y must be taken before X, because takeField shortens line.
  const double y = dmsToDecimal(takeField(line).substr(0, kStr32), yRead);
  const double x = dmsToDecimal(takeField(line).substr(0, kStr32), xRead);
  out = formatReal(15, 8, y);
  out += ',';
  out += formatReal(15, 8, x);
  return (yRead ? 0u : 1u) | (xRead ? 0u : 2u);
}

void convertDmsFile(Host& host, UnreadableLines* unreadable) {
  showStatus(host, "Converts yd/ym/ys,xd/xm/xs file c:\\temp\\dms.txt to  c:\\temp\\dec.txt", 0);
  files::TextReader in(kDmsInputName);
  files::FileWriter out(kDmsOutputName);
  std::string line;
  std::string converted;
  while (in.readLine(line)) {
    const unsigned unread = convertDmsLine(line, converted);
    if (unreadable) unreadable->add(in.lineNumber(), unread, {"Y", "X"}, line);
    out.writeLine(converted);
  }
  out.commit();
  showStatus(host, " Done conversion", 0);
}

}  // namespace parvell
