#include "sheets/sheet_outlines.h"

#include <algorithm>

#include "platform/errors.h"
#include "platform/files.h"
#include "sheets/sheet_extent.h"
#include "util/numbers.h"
#include "util/status.h"
#include "util/text.h"

namespace parvell {

namespace {

std::string rectLine(const SheetExtent& e) {
  std::string line = "Rect ";
  line += formatReal(0, 0, e.west);
  line += ' ';
  line += formatReal(0, 0, e.north);
  line += ' ';
  line += formatReal(0, 0, e.east);
  line += ' ';
  line += formatReal(0, 0, e.south);
  return line;
}

}  // namespace

std::string sheetRectLine(std::string_view code) { return rectLine(sheetExtentOf(code)); }

std::string sheetLabelRow(std::string_view code) {
  std::string text = trimBlanks(code);
  // A double quote would end the MID field early.
  std::replace(text.begin(), text.end(), '"', '\'');
  return '"' + text + '"';
}

std::vector<SheetOutline> writeSheetOutlineFiles(SheetSink* sink) {
  std::vector<SheetOutline> written;
  files::TextReader in(kSheetListName);
  // The MID file labels the outlines: a GIS pairs its rows with the MIF's objects, so the two
  // are finished together and replace the earlier pair together.
  for (const char* name : {kSheetOutlinesName, kSheetLabelsName}) files::refuseReadOnly(name);
  files::FileWriter out(kSheetOutlinesName);
  files::FileWriter labels(kSheetLabelsName);
  out.writeLine("Version 300");
  out.writeLine("Charset \"WindowsLatin1\"");
  out.writeLine("Delimiter \",\" ");
  out.writeLine("CoordSys Earth Projection 1, 0");
  out.writeLine("Columns 1");
  out.writeLine("    Detail Char(30)");
  out.writeLine("Data");
  out.writeLine("   ");
  std::string line;
  while (in.readLine(line)) {
    // A blank line (an editor's last line end, a gap between groups) is no sheet.
    if (trimBlanks(line).empty()) continue;
    SheetExtent extent;
    try {
      // A line that names no sheet would be a flat box at 0, 0 that stretches the layer's extent
      // to the equator: it stops the run like an unknown series, and the earlier file stays.
      if (!namesSheet(line)) throwFault(Fault::RangeCheck);
      extent = sheetExtentOf(line);
    } catch (RunError& e) {
      in.blameLine(e);
      throw;
    }
    out.writeLine(rectLine(extent));
    out.writeLine("Pen (1,2,0)");
    out.writeLine("Brush (2,65280,16777215)");
    labels.writeLine(sheetLabelRow(line));
    written.push_back({trimBlanks(line), extent});
  }
  out.writeLine(" ");
  if (sink) sink->complete(written);
  files::commitTogether({&out, &labels});
  if (sink) sink->commit();
  return written;
}

void writeSheetOutlines(Host& host) {
  writeSheetOutlineFiles();
  showStatus(host, "Done SOI to MIF ", 0);
}

}  // namespace parvell
