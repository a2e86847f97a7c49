#pragma once
// GPX files read by the program itself, with expat: the waypoints, route points or track points
// (every segment of every track) of a receiver's file, GPX 1.0 or 1.1, with namespaces and
// prefixes, in any encoding expat knows (UTF-8, UTF-16, ISO-8859-1, US-ASCII) or a Windows code
// page (windows-1250 .. windows-1258), extensions ignored. GDAL reads GPX leniently ("28,6" as
// 28, "abc" as 0, "28.6S" as north); here a position is a decimal number or the point is left
// out, named by its place in the file.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "gis_export.h"

namespace parvell {

struct GpxPoints {
  std::vector<ImportedPoint> points;  // of the kind asked for, in the file's order
  // One line per point left out, named by its kind, its number among them and its line
  // ('waypoint 9 (line 42): lat "28,6" is not a number'), the first 1000, then how many more
  // ("Left out 5 more points for their positions, not named one by one"); then what the file holds that was not
  // taken ('FILE holds 997 track points in 2 tracks: add --tracks') and what a point set does
  // not keep ('elevation and time of 997 points are not kept').
  std::vector<std::string> notes;
  // When more points were kept than a set holds, their count (points is then empty: such an
  // import is refused whole); otherwise 0.
  std::size_t tooMany = 0;
  // Points without a place in a set beyond those points holds for the import to name (see
  // PointThinner::unnamed).
  std::size_t unnamed = 0;
};

// True when this build has the reader (expat was found); otherwise GDAL reads GPX files.
bool gpxReaderBuiltIn();

// The points of kind of the GPX file fileName, read in pieces (memory bounded by the points kept,
// not by the file). A file that is no well-formed GPX raises RunError Fault::Export
// "Cannot read FILE: line L: <what expat says>" (its encoding unknown: "Cannot read FILE: its
// encoding NAME is not one the GPX reader knows (...)"; another root element: "Cannot read
// FILE: it is no GPX file (its root element is NAME)"); a missing file "File not found".
// thinning is applied as the points are read (segments: each trkseg, each rte).
GpxPoints readGpxPoints(std::string_view fileName, GpxPointKind kind, const Thinning& thinning = {});

// The same on the bytes of a file (tests, the fuzzer); fileName only names it in messages.
GpxPoints readGpxText(std::string_view bytes, GpxPointKind kind, std::string_view fileName,
                      const Thinning& thinning = {});

}  // namespace parvell
