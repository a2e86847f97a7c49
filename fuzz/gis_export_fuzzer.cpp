// The GIS export of a point set, from any text a user may have in the memo: the first byte picks
// the format (GeoJSON, KML, GPX or Shapefile), the rest is the memo. Save as MIF runs on it and
// the stations go to the GIS file. The export either fails cleanly (a RunError, with no GIS file
// and no unfinished file left) or writes files that hold one feature per station a line placed,
// and one traverse line when there are two or more; the XML formats stay well-formed as far as
// bytes tell (no control characters, every CDATA section closed once). Everything is checked
// on the bytes, without GDAL's reader.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "gis_export.h"
#include "gps/mapinfo_export.h"
#include "gps/point_record.h"
#include "gps/point_set_file.h"
#include "platform/errors.h"
#include "scripted_host.h"

namespace {

using namespace parvell;
using fuzzing::check;

PARVELL_FUZZ_CHECKER std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

std::uint32_t littleEndian32(const std::string& bytes, std::size_t at) {
  check(bytes.size() >= at + 4);
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return v;
}

// An XML file as far as its bytes tell: no control character but tab and line ends, and each
// CDATA section opened once and closed once, in turn.
PARVELL_FUZZ_CHECKER void checkXml(const std::string& xml) {
  for (char c : xml) {
    const auto b = static_cast<unsigned char>(c);
    check(b >= 0x20 || b == '\t' || b == '\n' || b == '\r');
  }
  bool inCdata = false;
  for (std::size_t i = 0; i < xml.size(); ++i) {
    if (!inCdata && xml.compare(i, 9, "<![CDATA[") == 0) {
      inCdata = true;
    } else if (xml.compare(i, 3, "]]>") == 0) {
      check(inCdata);  // "]]>" outside a section is a broken file
      inCdata = false;
    }
  }
  check(!inCdata);
}

// The markup of an XML file: the text of every CDATA section left out, since a station's name or
// detail may hold "<Point>" as text.
PARVELL_FUZZ_CHECKER std::string markupOf(const std::string& xml) {
  std::string out;
  out.reserve(xml.size());
  std::size_t at = 0;
  for (std::size_t open = xml.find("<![CDATA["); open != std::string::npos; open = xml.find("<![CDATA[", at)) {
    out.append(xml, at, open - at);
    const std::size_t close = xml.find("]]>", open);
    check(close != std::string::npos);
    at = close + 3;
  }
  out.append(xml, at, std::string::npos);
  return out;
}

// The features of a Shapefile: its index holds a header of 100 bytes and 8 bytes a shape, its
// table the record count at bytes 4-7.
PARVELL_FUZZ_CHECKER std::size_t shapefileFeatures(const std::string& stem) {
  const std::string shx = fuzzing::readBytes(fuzzing::tempFile(stem + ".shx"));
  check(shx.size() >= 100 && (shx.size() - 100) % 8 == 0);
  const std::size_t shapes = (shx.size() - 100) / 8;
  check(littleEndian32(fuzzing::readBytes(fuzzing::tempFile(stem + ".dbf")), 4) == shapes);
  return shapes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::scratchRoot();
  const fuzzing::ScratchRun scratch;
  fuzzing::InputReader in(data, size);
  static const char* const kExtensions[] = {".geojson", ".kml", ".gpx", ".shp"};
  const int format = in.byte() % 4;
  const std::string extension = kExtensions[format];
  const std::vector<std::string> memo = memoLines(in.rest());
  if (memo.size() > static_cast<std::size_t>(kMaxPointSetLines)) return 0;  // refused: the gps_export target's case
  writePointSetFile(memo);

  ScriptedHost host;
  ProgramState state;
  state.errLog.open(kErrLogName);
  GpsState gps;
  GpsPreview preview;
  std::vector<TraverseStation> stations;
  WrittenFiles written;
  try {
    // A set without a station is refused ("No points to export") before anything is written.
    const bool exported = exportPointSetFile(host, state, gps, preview, nullptr, &stations);
    check(exported == holdsPoints(fuzzing::linesAsRead(memo)));
    if (!exported) throw RunError(Fault::Export, 0, kNoPointsToExport);
    written = writeTraverseLayers(stations, "c:\\temp\\r" + extension);
  } catch (const RunError&) {
    // Failed cleanly: no GIS file, nothing unfinished.
    state.errLog.close();
    for (const char* stem : {"r", "r_stations", "r_traverse"})
      check(!fuzzing::exists(fuzzing::tempFile(stem + extension)));
    check(fuzzing::noPartFiles());
    return 0;
  }
  state.errLog.close();
  check(stations.size() == memo.size() + 1);
  std::size_t placed = 0;
  for (const TraverseStation& s : stations) placed += s.placed ? 1 : 0;
  check(placed > 0 && placed <= memo.size());
  const std::size_t lines = placed >= 2 ? 1 : 0;

  switch (format) {
    case 0: {
      const std::string points = fuzzing::readBytes(fuzzing::tempFile("r_stations.geojson"));
      const std::string traverse = fuzzing::readBytes(fuzzing::tempFile("r_traverse.geojson"));
      check(count(points, "\"type\": \"Feature\"") == placed);
      check(count(points, "\"type\": \"Point\"") == placed);
      check(count(traverse, "\"type\": \"Feature\"") == lines);
      break;
    }
    case 1: {
      const std::string kml = fuzzing::readBytes(fuzzing::tempFile("r.kml"));
      checkXml(kml);
      const std::string markup = markupOf(kml);
      check(count(markup, "<Placemark") == placed + lines);
      check(count(markup, "<Point>") == placed);
      break;
    }
    case 2: {
      const std::string gpx = fuzzing::readBytes(fuzzing::tempFile("r.gpx"));
      checkXml(gpx);
      const std::string markup = markupOf(gpx);
      check(count(markup, "<wpt ") == placed);
      check(count(markup, "<trk>") == lines);
      check(count(markup, "<trkpt ") == (lines ? placed : 0));
      break;
    }
    case 3:
      check(shapefileFeatures("r_stations") == placed);
      check(shapefileFeatures("r_traverse") == lines);
      break;
  }
  check(!written.empty());
  check(fuzzing::noPartFiles());
  return 0;
}
