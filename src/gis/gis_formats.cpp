// The formats each output takes, told apart by the output name's extension.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "gis_export.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace parvell {

namespace {

// Works out, from an output name alone, which format it asks for and which files on disk an export
// to it would touch. gisFormatOf looks the extension up in the list gisFormatsFor gives for the
// output, and raises when nothing matches. gisTargetFiles starts with that lookup and expands the
// name into a list of files; checkGisTargetFiles and existingGisTargets both walk this list, so
// the refusal and the question about replacing cover the same files. Nothing is kept between
// calls: each works again from the name.
constexpr GisFormatInfo kGeoPackage{GisFormat::GeoPackage, "GeoPackage", ".gpkg"};
constexpr GisFormatInfo kGeoJson{GisFormat::GeoJson, "GeoJSON", ".geojson"};
constexpr GisFormatInfo kKml{GisFormat::Kml, "KML", ".kml"};
constexpr GisFormatInfo kShapefile{GisFormat::Shapefile, "Shapefile", ".shp"};
constexpr GisFormatInfo kGpx{GisFormat::Gpx, "GPX", ".gpx"};
constexpr GisFormatInfo kGeoTiff{GisFormat::GeoTiff, "GeoTIFF", ".tif"};

// The noun carries its own article because gisFormatOf puts it straight before "can be written
// as".
const char* outputNoun(GisOutput output) {
  switch (output) {
    case GisOutput::SheetOutlines: return "sheet outlines";
    case GisOutput::Traverse: return "a GPS traverse";
    case GisOutput::Scene: return "a scene";
  }
  return "";
}

std::string lowerCase(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which bytes above 127 have where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The extension of the last component of a name, Windows-style or native, with its dot.
std::string extensionOf(std::string_view fileName) {
  // Cutting at the last separator first keeps a dot in a folder's name from counting:
  // "C:\data.v2\soi" has no extension.
  const std::size_t slash = fileName.find_last_of("/\\");
  const std::string_view last = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  const std::size_t dot = last.rfind('.');
  // ".kml" alone is a hidden file's name, not an extension.
  if (dot == std::string_view::npos || dot == 0) return {};
  return lowerCase(last.substr(dot));
}

}  // namespace

// gisFormatOf searches these same lists, so a format added here is also accepted there and named
// in its error.
std::vector<GisFormatInfo> gisFormatsFor(GisOutput output) {
  switch (output) {
    case GisOutput::SheetOutlines: return {kGeoPackage, kGeoJson, kKml, kShapefile};
    case GisOutput::Traverse: return {kGeoPackage, kGeoJson, kKml, kShapefile, kGpx};
    case GisOutput::Scene: return {kGeoTiff};
  }
  return {};
}

GisFormat gisFormatOf(GisOutput output, std::string_view fileName) {
  if (!gisExportsBuiltIn()) {
    throw RunError(Fault::Export, 0, "This build of Parvell has no GIS exports (it was made without GDAL)");
  }
  const std::vector<GisFormatInfo> formats = gisFormatsFor(output);
  const std::string extension = extensionOf(fileName);
  // ".tiff" is as common as ".tif" for GeoTIFF files.
  const std::string wanted = extension == ".tiff" ? ".tif" : extension;
  const auto it = std::find_if(formats.begin(), formats.end(),
                               [&](const GisFormatInfo& f) { return wanted == f.extension; });
  if (it != formats.end()) return it->format;

  // The last format is joined by " or ", those before it by ", "; a scene has one format, so its
  // message has no joiner.
  std::string message = "Cannot write " + std::string(fileName) + ": " + outputNoun(output) + " can be written as ";
  for (std::size_t i = 0; i < formats.size(); ++i) {
    if (i > 0) message += i + 1 == formats.size() ? " or " : ", ";
    message += std::string(formats[i].extension) + " (" + formats[i].name + ")";
  }
  throw RunError(Fault::Export, 0, message);
}

std::vector<std::string> gisTargetFiles(GisOutput output, std::string_view fileName) {
  const GisFormat format = gisFormatOf(output, fileName);
  const std::size_t slash = fileName.find_last_of("/\\");
  const std::string folder(fileName.substr(0, slash == std::string_view::npos ? 0 : slash + 1));
  const std::string last(fileName.substr(folder.size()));
  // gisFormatOf has accepted the name by now, so the last component holds a dot that is not its
  // first character, and both cuts are in range. "C:\maps\soi.v2.shp" gives the stem "soi.v2" and
  // the extension ".shp".
  const std::size_t dot = last.rfind('.');
  const std::string stem = last.substr(0, dot);
  const std::string extension = last.substr(dot);

  std::vector<std::string> stems;
  // A traverse to walk.shp has two stems of nine names each (the .shp, four side files, four
  // leftovers), 18 in all.
  if (output == GisOutput::Traverse && (format == GisFormat::Shapefile || format == GisFormat::GeoJson)) {
    stems = {stem + "_stations", stem + "_traverse"};
  } else {
    stems = {stem};
  }
  std::vector<std::string> names;
  for (const std::string& s : stems) {
    names.push_back(folder + s + extension);
    if (format == GisFormat::Shapefile) {
      for (const char* side : kShapefileSideFiles) names.push_back(folder + s + side);
      for (const char* side : kShapefileLeftovers) names.push_back(folder + s + side);
    }
  }
  if (format == GisFormat::GeoTiff) {
    // These suffixes follow the whole name, extension included, where a Shapefile's replace the
    // extension.
    for (const char* side : kGeoTiffLeftovers) names.push_back(std::string(fileName) + side);
  }
  return names;
}

void checkGisTargetFiles(GisOutput output, std::string_view fileName) {
  // A folder that is not there fails the export as it would fail any output file.
  const std::filesystem::path folder = files::resolve(fileName).parent_path();
  std::error_code ec;
  // An empty parent is let through, since is_directory is false for an empty path and would refuse
  // a bare file name.
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) files::failOn(io::InvalidFilename, fileName);
  for (const std::string& name : gisTargetFiles(output, fileName)) {
    const std::filesystem::path path = files::resolve(name);
    // A folder in a file's place cannot be replaced by it, nor removed as a stale side file.
    if (std::filesystem::is_directory(path, ec) || files::isReadOnly(path)) files::failOn(io::AccessDenied, name);
  }
}

std::vector<std::filesystem::path> existingGisTargets(GisOutput output, std::string_view fileName) {
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  for (const std::string& name : gisTargetFiles(output, fileName)) {
    const std::filesystem::path path = files::resolve(name);
    // With the error code given, a path that cannot be examined counts as absent instead of
    // raising.
    if (std::filesystem::exists(path, ec)) found.push_back(path);
  }
  return found;
}

GisFormat checkGisTarget(GisOutput output, std::string_view fileName) {
  const GisFormat format = gisFormatOf(output, fileName);
  checkGisTargetFiles(output, fileName);
  // KML is the program's own writing (kml_writer.h): no module to load.
  if (format != GisFormat::Kml) loadGisWriters(fileName);
  return format;
}

}  // namespace parvell
