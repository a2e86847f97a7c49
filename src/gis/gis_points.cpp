// Points of GIS files into the point set: the CSV files the program reads itself, the others
// through GDAL (gis_read.cpp), then the records as ADD writes them.

#include <algorithm>
#include <cctype>

#include "gis_export.h"
#include "gps/csv_points.h"
#include "gps/point_set_file.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/folder_lock.h"

namespace parvell {

namespace {

// The most points left out a box names one by one; the rest are counted.
constexpr std::size_t kLeftOutShown = 20;

bool isCsv(std::string_view fileName) {
  const std::size_t slash = fileName.find_last_of("/\\");
  std::string last(fileName.substr(slash == std::string_view::npos ? 0 : slash + 1));
  for (char& c : last) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto endsWith = [&](const char* ext) {
    const std::string e(ext);
    return last.size() > e.size() && last.compare(last.size() - e.size(), e.size(), e) == 0;
  };
  return endsWith(".csv") || endsWith(".txt");
}

std::string wholeFile(std::string_view fileName) {
  files::ByteReader in(fileName);
  std::string text(static_cast<std::size_t>(in.size()), '\0');
  if (!text.empty()) in.readExact(text.data(), text.size());
  return text;
}

}  // namespace

std::vector<ImportedPoint> readGisPoints(std::string_view fileName, const PointSource& source,
                                         std::vector<std::string>& leftOut) {
  if (!isCsv(fileName)) return readGdalPoints(fileName, source);
  CsvPoints csv = readCsvPoints(wholeFile(fileName), fileName);
  leftOut.insert(leftOut.end(), csv.leftOut.begin(), csv.leftOut.end());
  return std::move(csv.points);
}

PointImport importGisPoints(std::string_view fileName, const PointSource& source, std::string_view set,
                            std::string_view serial, std::size_t linesHeld) {
  std::vector<std::string> unread;
  const std::vector<ImportedPoint> points = readGisPoints(fileName, source, unread);
  PointImport import = importPoints(points, fileName, set, serial, linesHeld);
  import.leftOut.insert(import.leftOut.begin(), unread.begin(), unread.end());
  return import;
}

std::string importReport(const PointImport& import, std::string_view fileName, GisWarnings* leftOut) {
  std::string report = import.records.empty() && import.leftOut.empty()
                           ? "No points found in " + std::string(fileName)
                           : importedMessage(import.records.size(), fileName);
  if (leftOut) {
    leftOut->insert(leftOut->end(), import.leftOut.begin(), import.leftOut.end());
    return report;
  }
  const std::size_t shown = std::min(import.leftOut.size(), kLeftOutShown);
  for (std::size_t i = 0; i < shown; ++i) report += "\n" + import.leftOut[i];
  if (shown < import.leftOut.size()) {
    report += "\n... and " + std::to_string(import.leftOut.size() - shown) + " more left out";
  }
  return report;
}

bool importPointsIntoSetFile(Host& host, std::string_view fileName, const PointSource& source, std::string_view set,
                             GisWarnings* leftOut) {
  // Read, appended to and written under the folder's lock: two imports at once each keep theirs.
  const files::FolderLock hold(kPointSetName);
  // A set not saved yet is an empty one: the import starts it.
  std::vector<std::string> lines;
  if (files::fileIsPresent(kPointSetName)) lines = readPointSetFile();
  const PointImport import = importGisPoints(fileName, source, set, serialAfter(lines), lines.size());
  if (!import.records.empty()) {
    lines.insert(lines.end(), import.records.begin(), import.records.end());
    writePointSetFile(lines);
  }
  host.information(importReport(import, fileName, leftOut));
  return !import.records.empty();
}

}  // namespace parvell
