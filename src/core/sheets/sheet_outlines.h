#pragma once
// Sheet outlines for MapInfo: a list of sheet codes to a MIF file of one filled rectangle per
// sheet, to lay the sheet index over other layers.

#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "sheets/sheet_extent.h"

namespace parvell {

inline constexpr const char* kSheetListName = "c:\\temp\\soi.txt";
inline constexpr const char* kSheetOutlinesName = "c:\\temp\\soi.MIF";
inline constexpr const char* kSheetLabelsName = "c:\\temp\\soi.MID";

// The Rect line of one code: "Rect W N E S", free-format numbers, single blanks.
// Raises "Range check error" for a series outside the index.
std::string sheetRectLine(std::string_view code);

// One outline as soi.MIF draws it: the code as soi.txt gives it, trimmed, and its box.
struct SheetOutline {
  std::string code;
  SheetExtent extent;
  bool operator==(const SheetOutline&) const = default;
};

// Reads the codes of c:\temp\soi.txt, one a line (a line is the code as it stands, untrimmed),
// writes c:\temp\soi.MIF with its labels in c:\temp\soi.MID (the two replace the earlier pair
// together, when both are complete) and reports "Done SOI to MIF ...". Blank lines are skipped. A bad
// series, or a line that names no sheet (see namesSheet), stops the export with
// "Range check error" and the earlier soi.MIF and soi.MID stay as they were.
void writeSheetOutlines(Host& host);

// A second output of the outlines (a GIS file, for one): complete before soi.MIF and soi.MID
// replace the earlier pair, in place right after them.
class SheetSink {
 public:
  virtual ~SheetSink() = default;
  // The outlines, once soi.MIF and soi.MID are written and before either replaces its target.
  // The output is complete when this returns, but not yet in place.
  virtual void complete(const std::vector<SheetOutline>& sheets) = 0;
  // Once soi.MIF and soi.MID are in place: puts the output in place of its target.
  virtual void commit() = 0;
};

// writeSheetOutlines without the report: the outlines written, in the order of soi.txt, for
// whoever writes them in another format as well (to sink, when given).
std::vector<SheetOutline> writeSheetOutlineFiles(SheetSink* sink = nullptr);

// The MID row of a code: the code trimmed, any double quote as an apostrophe, in double quotes.
std::string sheetLabelRow(std::string_view code);

}  // namespace parvell
