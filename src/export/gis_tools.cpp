// The tools that write a GIS file besides their own outputs.

#include "gis_export.h"
#include "platform/files.h"
#include "util/status.h"

namespace parvell {

namespace {

std::string joined(const WrittenFiles& files) {
  std::string text;
  for (const auto& f : files) {
    if (!text.empty()) text += ", ";
    text += f.string();
  }
  return text;
}

}  // namespace

void writeSheetOutlinesWithGisFile(Host& host, std::string_view fileName) {
  // A name that cannot be written stops the run before soi.MIF is replaced.
  checkGisTarget(GisOutput::SheetOutlines, fileName);
  // soi.MIF, soi.MID and the GIS file are one set: all new, or all as they were.
  files::CommitScope set;
  const std::vector<SheetOutline> sheets = writeSheetOutlineFiles();
  const WrittenFiles written = writeSheetLayer(sheets, fileName);
  set.commit();
  showStatus(host, "Done SOI to MIF and " + joined(written), 0);
}

bool exportPointSetFileWithGisFile(Host& host, ProgramState& state, GpsState& gps, GpsPreview& preview,
                                   std::string_view fileName, UnreadableLines* unreadable) {
  checkGisTarget(GisOutput::Traverse, fileName);
  std::vector<TraverseStation> stations;
  // The four MapInfo files and the GIS files are one set.
  files::CommitScope set;
  if (!exportPointSetFile(host, state, gps, preview, unreadable, &stations)) return false;
  const WrittenFiles written = writeTraverseLayers(stations, fileName);
  set.commit();
  showStatus(host, "Exported to " + joined(written), 0);
  return true;
}

}  // namespace parvell
