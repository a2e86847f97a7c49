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

// The closing message, with the warnings after it unless the caller shows them itself.
std::string closing(std::string message, const GisWarnings& own, GisWarnings* warnings) {
  if (warnings) {
    warnings->insert(warnings->end(), own.begin(), own.end());
  } else {
    for (const std::string& w : own) message += "\n" + w;
  }
  return message;
}

}  // namespace

void soiToMif(Host& host, const std::optional<std::string>& gisFile, GisWarnings* warnings) {
  if (!gisFile) {
    writeSheetOutlines(host);
    return;
  }
  // A name that cannot be written stops the run before soi.MIF is replaced.
  checkGisTarget(GisOutput::SheetOutlines, *gisFile);
  GisWarnings own;
  // soi.MIF, soi.MID and the GIS file are one set: all new, or all as they were.
  files::CommitScope set;
  GisSheetFile gis(*gisFile, &own);
  writeSheetOutlineFiles(&gis);
  set.commit();
  showStatus(host, closing("Done SOI to MIF and " + joined(gis.written()), own, warnings), 0);
}

bool saveAsMif(Host& host, ProgramState& state, GpsState& gps, GpsPreview& preview, const SaveAsMifRequest& request,
               UnreadableLines* unreadable, GisWarnings* warnings) {
  // A name that cannot be written stops the run before the memo replaces gps1.csv.
  if (request.gisFile) checkGisTarget(GisOutput::Traverse, *request.gisFile);
  // gps1.csv is the export's input: saved before the export's set begins, not as part of it.
  if (request.memoLines && !saveMemoForExport(host, state, *request.memoLines)) return false;
  if (!request.gisFile) return exportPointSetFile(host, state, gps, preview, unreadable);
  GisWarnings own;
  // The four MapInfo files and the GIS files are one set.
  files::CommitScope set;
  GisTraverseFile gis(*request.gisFile, &own);
  if (!exportPointSetFile(host, state, gps, preview, unreadable, nullptr, &gis)) return false;
  set.commit();
  showStatus(host, closing("Exported to " + joined(gis.written()), own, warnings), 0);
  return true;
}

}  // namespace parvell
