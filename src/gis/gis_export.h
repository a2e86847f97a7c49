#pragma once
// What Parvell makes, in the formats today's GIS programs open: sheet outlines and GPS traverses
// as vector layers (GeoPackage, GeoJSON, KML, Shapefile, and GPX for traverses), imported scenes
// as GeoTIFF. The files are written by GDAL/OGR; the format is the one the output name's
// extension names, in any letter case.
//
// Vector layers are in WGS 84 longitude/latitude (EPSG:4326); texts are written as UTF-8 (a text
// that is not UTF-8 already is read as Windows Latin-1, the code page of the tools' text files).
// Every output is written in a new folder beside its target and moved in place only when
// complete, so a failure leaves the earlier file (or files) as they were; a read-only target is
// refused with "File access denied" before anything is written.
//
// Formats that hold one layer a file (Shapefile, GeoJSON) write a traverse as two files beside
// each other: NAME_stations.EXT and NAME_traverse.EXT for an output named NAME.EXT.
//
// A build made without GDAL has the same functions: they raise "This build of Parvell has no GIS
// exports (it was made without GDAL)" before anything is read or written.

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gps/mapinfo_export.h"
#include "gps/point_import.h"
#include "gps/point_thinning.h"
#include "imagery/scene_sink.h"
#include "platform/files.h"
#include "platform/host.h"
#include "sheets/sheet_outlines.h"
#include "sheets/sheets_in_area.h"
#include "shell/program_state.h"
#include "util/unreadable_lines.h"

namespace parvell {

enum class GisFormat { GeoPackage, GeoJson, Kml, Shapefile, Gpx, GeoTiff };

// What is exported; each takes its own formats.
enum class GisOutput {
  SheetOutlines,  // .gpkg .geojson .kml .shp
  Traverse,       // .gpkg .geojson .kml .shp .gpx
  Scene,          // .tif
};

struct GisFormatInfo {
  GisFormat format;
  const char* name;       // "GeoPackage"
  const char* extension;  // ".gpkg", lower case, with its dot
};

// The formats an output can be written in, in the order a file dialog lists them.
std::vector<GisFormatInfo> gisFormatsFor(GisOutput output);

// The format fileName's extension names, when it suits the output. Otherwise (no extension, an
// unknown one, or one that does not suit: .gpx for sheet outlines) raises RunError Fault::Export
// naming the file and the extensions that fit:
//   "Cannot write soi.gpx: sheet outlines can be written as .gpkg (GeoPackage), .geojson
//    (GeoJSON), .kml (KML) or .shp (Shapefile)"
// Also raises the no-GDAL error in a build without exports.
GisFormat gisFormatOf(GisOutput output, std::string_view fileName);

// gisFormatOf, then checkGisTargetFiles, then the writers loaded (see loadGisWriters): what a
// tool checks before it reads or writes anything, so that a file it cannot write stops it first.
GisFormat checkGisTarget(GisOutput output, std::string_view fileName);

// The files a Shapefile NAME.shp comes with (NAME.shx ...), and those of an earlier output that
// would describe the old data beside the new (spatial indexes; overviews, statistics and masks
// of a GeoTIFF NAME.tif: NAME.tif.ovr ...), which an export removes when it puts its files in
// place.
inline constexpr std::array<const char*, 4> kShapefileSideFiles{".shx", ".dbf", ".prj", ".cpg"};
inline constexpr std::array<const char*, 4> kShapefileLeftovers{".qix", ".sbn", ".sbx", ".qpj"};
inline constexpr std::array<const char*, 3> kGeoTiffLeftovers{".ovr", ".aux.xml", ".msk"};

// Every file an export to fileName writes, replaces or removes, as names in the style of
// fileName: NAME_stations.EXT and NAME_traverse.EXT for a traverse in a format of one layer a
// file, each Shapefile's .shx, .dbf, .prj and .cpg and its stale spatial indexes, a GeoTIFF's
// stale side files. Raises as gisFormatOf for a name that fits no format.
std::vector<std::string> gisTargetFiles(GisOutput output, std::string_view fileName);

// Checks every file of gisTargetFiles before anything is read or written: "Invalid filename"
// when the folder does not exist, "File access denied" (naming the file) for one that is
// read-only or a folder in a file's place.
void checkGisTargetFiles(GisOutput output, std::string_view fileName);

// The files of gisTargetFiles that exist, as native paths: what an export would replace.
std::vector<std::filesystem::path> existingGisTargets(GisOutput output, std::string_view fileName);

// Loads the part of the program that writes the formats, when not loaded yet; raises
// "Cannot write FILE: the GDAL exports cannot be loaded (...)" when it cannot be.
void loadGisWriters(std::string_view fileName);

// False in a build made without GDAL.
bool gisExportsBuiltIn();

// The files an export put in place, as native paths, in the order written.
using WrittenFiles = std::vector<std::filesystem::path>;

// What an export wants the user told besides the files it wrote: texts cut to fit a format.
using GisWarnings = std::vector<std::string>;

// One polygon per outline (its box, corners in the order W N, E N, E S, W S, closed) in a layer
// "sheets" with the string attribute "code". KML names each placemark by its code.
// A code longer than a Shapefile field's 254 bytes is cut to fit, and said so in warnings.
WrittenFiles writeSheetLayer(const std::vector<SheetOutline>& sheets, std::string_view fileName,
                             GisWarnings* warnings = nullptr);

// The stations as points in a layer "stations" (integer "seq", strings "ser" and "detail") and
// the traverse through them, in order, as one line string in a layer "traverse"; a traverse of
// fewer than two stations has no line. KML names each station by its ser and describes it by its
// detail. GPX: a waypoint per station (name = detail, or ser where the detail is empty; cmt = ser)
// and one track "traverse".
// Only placed stations are written (see TraverseStation), in order; with none, "No points to
// export" before anything is written. Texts longer than a Shapefile field's 254 bytes are cut
// at a whole character, and said so in warnings.
WrittenFiles writeTraverseLayers(const std::vector<TraverseStation>& stations, std::string_view fileName,
                                 GisWarnings* warnings = nullptr);

namespace gdalw {
struct Writers;
}
class StagingSink;

// A vector file as the second output of a tool: complete() writes it beside its target (every
// file through the program's file layer), commit() puts it in place, written() names the files
// then in place. Destroyed before commit(), it leaves the target's folder as it was. Texts cut to
// fit a format are added to warnings (when given) on commit.
class GisLayerFile {
 public:
  GisLayerFile(GisOutput output, std::string_view fileName, GisWarnings* warnings);
  ~GisLayerFile();
  GisLayerFile(const GisLayerFile&) = delete;
  GisLayerFile& operator=(const GisLayerFile&) = delete;
  void commit();
  const WrittenFiles& written() const { return written_; }

 protected:
  const std::string& fileName() const { return fileName_; }
  GisWarnings* pendingWarnings() { return &pending_; }
  // A staging folder beside firstFile (a file name in the target's folder), and the module's
  // files written into it by write.
  void stage(const std::string& firstFile,
             const std::function<void(const gdalw::Writers&, const StagingSink&, int vectorFormat)>& write);
  // The same for files written without the module.
  void stageFiles(const std::string& firstFile, const std::function<void(const StagingSink&)>& write);

 private:
  GisOutput output_;
  std::string fileName_;
  GisWarnings* warnings_;
  GisWarnings pending_;
  std::unique_ptr<files::StagingFolder> staging_;
  WrittenFiles written_;
};

// The sheet outlines to fileName as the second output of SOI to MIF (see writeSheetLayer).
class GisSheetFile final : public GisLayerFile, public SheetSink {
 public:
  GisSheetFile(std::string_view fileName, GisWarnings* warnings = nullptr)
      : GisLayerFile(GisOutput::SheetOutlines, fileName, warnings) {}
  void complete(const std::vector<SheetOutline>& sheets) override;
  void commit() override { GisLayerFile::commit(); }
};

// The stations and traverse to fileName as the second output of Save as MIF (see
// writeTraverseLayers).
class GisTraverseFile final : public GisLayerFile, public TraverseSink {
 public:
  GisTraverseFile(std::string_view fileName, GisWarnings* warnings = nullptr)
      : GisLayerFile(GisOutput::Traverse, fileName, warnings) {}
  void complete(const std::vector<TraverseStation>& stations) override;
  void commit() override { GisLayerFile::commit(); }
};

// The sheets of an area as an index layer to fileName: one polygon per sheet in a layer "sheets"
// with the string fields "code", "osm" (empty at levels without Open Series Map sheets) and
// "level" ("15min"); formats as for the sheet outlines.
class GisSheetIndexFile final : public GisLayerFile {
 public:
  GisSheetIndexFile(std::string_view fileName, GisWarnings* warnings = nullptr)
      : GisLayerFile(GisOutput::SheetOutlines, fileName, warnings) {}
  void complete(const std::vector<AreaSheet>& sheets, SheetLevel level);
};

// checkGisTarget for an index layer: the GDAL module is loaded only for the formats it writes
// (a GeoPackage is written without it).
GisFormat checkSheetIndexTarget(std::string_view fileName);

// GisSheetIndexFile written and put in place.
WrittenFiles writeSheetIndexLayer(const std::vector<AreaSheet>& sheets, SheetLevel level, std::string_view fileName,
                                  GisWarnings* warnings = nullptr);

// Every polygon, line and point of every layer of a vector file GDAL reads (GeoPackage,
// Shapefile, KML, GeoJSON, GPX, ...), reprojected to WGS 84 longitude/latitude. A missing file is
// "File not found"; a file GDAL cannot read raises RunError Fault::Export "not a vector file
// GDAL can read (GDAL's reason)"; either names the file (RunError::place). The no-GDAL error in a build without exports.
AreaShapes readAreaFile(std::string_view fileName);

// The question of sheets-in and of the window's "Sheets of an area" dialog: the sheets of the
// level in the area the words give (see areaOfWords; a single other word is a boundary file,
// read by readAreaFile), or the whole index when there are no words. None found raises
// RunError Fault::RangeCheck "No sheets in the area".
std::vector<AreaSheet> sheetsOfArea(const std::vector<std::string>& area, SheetLevel level);

// A sink that writes the imported scene as a GeoTIFF of four Byte bands (band k = Bk), with the
// RDC files' extent in EPSG:4326 and the scene title as the image description.
std::unique_ptr<SceneSink> openGeoTiffSink(std::string_view fileName);

// The tools whose GIS file is optional: the window's menu entry or button and the command line
// call the same function, with the file or without it. A file's format is checked before
// anything is read or written.

// SOI to MIF (see writeSheetOutlines), and with gisFile the outlines also in that file; with a
// file it reports "Done SOI to MIF and FILE" (every file written, joined by ", "). The export's
// warnings go to warnings when given (the command line prints them apart), else they close the
// message.
void soiToMif(Host& host, const std::optional<std::string>& gisFile = std::nullopt, GisWarnings* warnings = nullptr);

// What "Save as MIF" runs on. memoLines: the window's memo, first saved as c:\temp\gps1.csv
// (see saveMemoForExport); none: that file as it stands (the command line). gisFile: the
// stations and traverse also in that file.
struct SaveAsMifRequest {
  std::optional<std::vector<std::string>> memoLines;
  std::optional<std::string> gisFile;
};

// "Save as MIF" (see exportPointSetFile), and with a GIS file its stations and traverse in it as
// one set with the MapInfo files, reporting "Exported to FILE" (every file written, joined by
// ", "). False, with nothing written, when the set is too long to export or holds no station.
// Unreadable lines as for exportPointSet; warnings as for soiToMif.
bool saveAsMif(Host& host, ProgramState& state, GpsState& gps, GpsPreview& preview, const SaveAsMifRequest& request,
               UnreadableLines* unreadable = nullptr, GisWarnings* warnings = nullptr);

// ---- Points read from GIS files into the point set ----

// Which points of a file an import takes: of a GPX file its waypoints, or the points of its
// tracks or its routes; of any file the points of the one layer named (all layers when empty).
enum class GpxPointKind { Waypoints, Tracks, Routes };
struct PointSource {
  GpxPointKind gpx = GpxPointKind::Waypoints;
  std::string layer;
  Thinning thinning;  // --thin, --every, --first: the points kept of a long track
};

// What a build without GDAL says of any file but CSV.
inline constexpr const char* kNoGdalImports =
    "This build of Parvell has no GIS imports but CSV (it was made without GDAL)";

// Takes a point a reader found, with the line it is a vertex of (1, 2, ... in the file's order;
// 0 for a point of no line); false when no more points are wanted.
using GisPointTaker = std::function<bool(ImportedPoint&& point, std::int64_t line)>;

// The points of a file GDAL reads (GPX, KML, GeoJSON, GeoPackage, Shapefile...), in WGS 84,
// in the file's order, each handed to take as it is read (as far as GDAL's driver reads a file
// in pieces: GeoJSON, Shapefile and GeoPackage do, KML is parsed whole). A file GDAL cannot open,
// a layer it lacks, or a coordinate system it cannot reproject raises RunError Fault::Export
// "Cannot read FILE: WHAT (GDAL's message)"; a missing file "File not found"; what take raises
// passes unchanged. Raises kNoGdalImports in a build without GDAL.
void readGdalPoints(std::string_view fileName, const PointSource& source, const GisPointTaker& take);

// The points of a file: a .csv or .txt by the program's own reader (every build has it; see
// readCsvPoints), a .gpx by the program's GPX reader, any other through GDAL; thinned as
// source.thinning says while they are read, so memory follows the points kept. Rows of a CSV
// that hold no position are added to leftOut. More points kept than the linesHeld of a set leave
// room for raise the RunError of importPoints ("FILE holds N points; ...") once the file is read,
// without the points ever held.
std::vector<ImportedPoint> readGisPoints(std::string_view fileName, const PointSource& source,
                                         std::vector<std::string>& leftOut, std::size_t linesHeld = 0);

// The points of fileName as records that follow a set of linesHeld lines whose next serial is
// serial (see importPoints; utf8Set: that set is UTF-8). Every point left out is named in leftOut.
PointImport importGisPoints(std::string_view fileName, const PointSource& source, std::string_view set,
                            std::string_view serial, std::size_t linesHeld, bool utf8Set = false);

// What the import tells the user: "Imported N points from FILE" ("No points found in FILE" for
// a file without any), then, unless leftOut is given to take them, a line for each point left
// out.
std::string importReport(const PointImport& import, std::string_view fileName, GisWarnings* leftOut);

// "gps import": the points of fileName appended to c:\temp\gps1.csv (created when missing),
// their serials continuing from the last serial of the set; the file is replaced whole, once
// complete, and only when a point was imported. Reports importReport through the host. False
// when nothing was added.
bool importPointsIntoSetFile(Host& host, std::string_view fileName, const PointSource& source, std::string_view set,
                             GisWarnings* leftOut = nullptr);

}  // namespace parvell
