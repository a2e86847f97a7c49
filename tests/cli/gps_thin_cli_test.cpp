// gps import --thin, --every and --first on a day's track of 20,000 points in two segments, more
// than the 999 lines a set holds: the points kept fit, the first and last of each segment among
// them; without an option the file is refused, naming its count and the options.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "gps/point_thinning.h"
#include "gpx_reader.h"
#include "temp_drives.h"
#include "util/dms.h"
#include "util/numbers.h"

namespace parvell::cli {
namespace {

using testing::CliRun;
using testing::runCli;
using testing::TempDrives;

constexpr int kSegmentPoints = 10000;
// About 1.1 m between points, northward along a meridian.
constexpr double kStep = 0.00001;

double latOf(int i) { return 10.0 + i * kStep; }
double lonOf(int segment) { return 76.0 + segment * 0.5; }

std::string dayTrack() {
  std::ostringstream gpx;
  gpx.precision(10);
  gpx << "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\"><trk>\n";
  for (int s = 0; s < 2; ++s) {
    gpx << "<trkseg>\n";
    for (int i = 0; i < kSegmentPoints; ++i) {
      gpx << "<trkpt lat=\"" << latOf(i) << "\" lon=\"" << lonOf(s) << "\"><ele>200</ele></trkpt>\n";
    }
    gpx << "</trkseg>\n";
  }
  gpx << "</trk></gpx>\n";
  return gpx.str();
}

struct Kept {
  double lat, lon;
};

std::vector<Kept> setPoints(const TempDrives& d) {
  std::vector<Kept> out;
  std::istringstream in(d.get("c/temp/gps1.csv"));
  std::string line;
  while (std::getline(in, line)) {
    nextField(line);
    const double y = dmsToDecimal(nextField(line));
    const double x = dmsToDecimal(nextField(line));
    out.push_back({y, x});
  }
  return out;
}

bool holds(const std::vector<Kept>& points, double lat, double lon) {
  for (const Kept& p : points) {
    if (std::fabs(p.lat - lat) < 1e-6 && std::fabs(p.lon - lon) < 1e-6) return true;
  }
  return false;
}

TEST(CliGpsThin, LongTrackThinnedToFitTheSet) {
  if (!gpxReaderBuiltIn()) GTEST_SKIP() << "this build has no GPX reader";
  struct Case {
    std::vector<std::string> options;
    std::size_t least, most;  // the points kept
    bool endsKept;            // the first and last of each segment
  };
  const std::vector<Case> cases = {
      // 50 m is 46 steps: about 218 points a segment with its first and last.
      {{"--thin", "50"}, 430, 440, true},
      {{"--every", "50"}, 402, 404, true},
      {{"--first", "500"}, 500, 500, false},
  };
  for (const Case& c : cases) {
    if (c.options[0] == "--thin" && !thinningBuiltIn()) continue;
    SCOPED_TRACE(c.options[0]);
    TempDrives d;
    d.put("c/temp/day.gpx", dayTrack());
    std::vector<std::string> args = {"--drives", d.root().string(), "gps", "import", "c:\\temp\\day.gpx", "--tracks"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliRun r = runCli(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<Kept> kept = setPoints(d);
    EXPECT_GE(kept.size(), c.least);
    EXPECT_LE(kept.size(), c.most);
    EXPECT_EQ(r.out, "Imported " + std::to_string(kept.size()) + " points from c:\\temp\\day.gpx\n");
    EXPECT_EQ(r.err,
              "parvell-cli: warning: elevation and time of " + std::to_string(kept.size()) + " points are not kept\n");
    EXPECT_TRUE(holds(kept, latOf(0), lonOf(0)));
    EXPECT_EQ(holds(kept, latOf(kSegmentPoints - 1), lonOf(0)), c.endsKept);
    EXPECT_EQ(holds(kept, latOf(0), lonOf(1)), c.endsKept);
    EXPECT_EQ(holds(kept, latOf(kSegmentPoints - 1), lonOf(1)), c.endsKept);
    if (c.options[0] == "--thin") {
      // Within a segment, each point kept but the last lies at least 50 m from the one before.
      for (std::size_t i = 1; i + 1 < kept.size(); ++i) {
        if (kept[i].lon != kept[i - 1].lon || kept[i + 1].lon != kept[i].lon) continue;
        EXPECT_GE((kept[i].lat - kept[i - 1].lat) * 110574, 50 - 0.5) << i;
      }
    }
  }
}

TEST(CliGpsThin, TooLongATrackIsRefusedNamingTheOptions) {
  if (!gpxReaderBuiltIn()) GTEST_SKIP() << "this build has no GPX reader";
  TempDrives d;
  d.put("c/temp/day.gpx", dayTrack());
  const CliRun r = runCli({"--drives", d.root().string(), "gps", "import", "c:\\temp\\day.gpx", "--tracks"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "c:\\temp\\day.gpx holds 20000 points; with the 0 lines of the set that is more than the 999 "
            "lines a set can hold, so none was added (take fewer with --thin METRES, --every N or --first N)\n");
  EXPECT_FALSE(d.exists("c/temp/gps1.csv"));

  struct Case {
    std::vector<std::string> options;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"--thin", "0"}, "parvell-cli gps: --thin needs a distance in metres above 0, not '0'"},
      {{"--thin", "5m"}, "parvell-cli gps: --thin needs a distance in metres above 0, not '5m'"},
      {{"--every", "0"}, "parvell-cli gps: --every needs a whole number above 0, not '0'"},
      {{"--first", "-3"}, "parvell-cli gps: --first needs a whole number above 0, not '-3'"},
      {{"--thin", "5", "--first", "3"}, "parvell-cli gps: --thin, --every and --first exclude each other"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--drives", d.root().string(), "gps", "import", "c:\\temp\\day.gpx"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliRun bad = runCli(args);
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err.rfind(c.err, 0), 0u) << bad.err;
  }
}

}  // namespace
}  // namespace parvell::cli
