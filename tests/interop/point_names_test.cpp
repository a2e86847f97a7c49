// Names in every script through the whole road of a point set: typed into the memo, Save CSV,
// Load CSV, Save as MIF (read back by ogr), every GIS export and the import of it into an empty
// set. A set whose names fit code page 1252 stays single-byte; any other is UTF-8.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_run.h"
#include "gis_export.h"
#include "gps/point_set_file.h"
#include "gps/point_set_text.h"
#include "scripted_host.h"
#include "shell_run.h"
#include "temp_drives.h"
#include "util/numbers.h"
#include "util/text.h"
#include "util/unicode_text.h"

namespace parvell {
namespace {

namespace fs = std::filesystem;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The Detail fields of a set's lines, as characters.
std::vector<std::u32string> detailsOf(const std::vector<std::string>& lines) {
  std::vector<std::u32string> out;
  const bool utf8 = isUtf8Set(lines);
  for (std::string line : lines) {
    for (int i = 0; i < 3; ++i) nextField(line);
    out.push_back(unicodeOfSetText(trimBlanks(nextField(line)), utf8));
  }
  return out;
}

TEST(PointNames, KeptWholeThroughEveryFileAndBack) {
  if (!gisExportsBuiltIn()) GTEST_SKIP() << "this build has no GIS exports";
  struct Case {
    const char* what;
    std::u32string typed;  // the name as typed
    std::u32string kept;   // as every file keeps it (composed)
    bool utf8;
  };
  const std::vector<Case> cases = {
      {"Latin", U"Relev\u00E9 point", U"Relev\u00E9 point", false},
      {"combining marks", U"Wu\u0308rzburg", U"W\u00FCrzburg", false},
      {"Devanagari", U"\u0915\u0941\u0924\u0941\u092C \u092E\u0940\u0928\u093E\u0930",
       U"\u0915\u0941\u0924\u0941\u092C \u092E\u0940\u0928\u093E\u0930", true},
      {"Tamil", U"\u0BA4\u0B9E\u0BCD\u0B9A\u0BBE\u0BB5\u0BC2\u0BB0\u0BCD",
       U"\u0BA4\u0B9E\u0BCD\u0B9A\u0BBE\u0BB5\u0BC2\u0BB0\u0BCD", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDrives drives;
    const auto gps = [&](std::vector<std::string> args) {
      args.insert(args.begin(), {"--drives", drives.root().string(), "gps"});
      return testing::runCli(args);
    };
    // The memo as ADD leaves it, saved, loaded again.
    const std::u32string memo = U"SET-1, 12~0~0, 76~0~0, " + c.typed + U",,\nSET-2, 12~6~0, 76~6~0, " + c.typed + U",,";
    ScriptedHost host;
    ASSERT_TRUE(savePointSet(host, pointSetOfText(memo)));
    const std::string saved = drives.get("c/temp/gps1.csv");
    EXPECT_EQ(saved.rfind("\xEF\xBB\xBF", 0) == 0, c.utf8);
    // A code-page set: its single bytes, as ever.
    if (!c.utf8) {
      std::string lines = textOfUnicode(composedText(memo));
      lines.replace(lines.find('\n'), 1, "\r\n");
      EXPECT_EQ(saved, lines + "\r\n");
    }
    const std::vector<std::string> loaded = loadPointSet(host);
    const std::u32string shown = textOfPointSet(loaded);
    EXPECT_EQ(shown, composedText(memo));
    EXPECT_EQ(detailsOf(loaded), (std::vector<std::u32string>{c.kept, c.kept}));

    // Save as MIF: the MIF names its character set, and ogr reads the names back.
    ASSERT_EQ(gps({"mif"}).status, 0);
    const std::string mif = drives.get("c/temp/gps_Pt.mif");
    EXPECT_TRUE(has(mif, c.utf8 ? "Charset \"UTF-8\"\r\n" : "Charset \"WindowsLatin1\"\r\n")) << mif;
    int status = 0;
    const std::string report = testing::runShell(
        "ogrinfo -ro -al " + testing::shellQuoted(drives.temp() / "gps_Pt.mif") + " 2>&1", status);
    ASSERT_EQ(status, 0) << report;
    EXPECT_TRUE(has(report, "Detail (String) = " + utf8OfUnicode(c.kept) + "\n")) << report;

    // Every GIS export, imported into an empty set, gives the names back.
    for (const auto& [exported, imported] :
         std::vector<std::pair<std::string, std::string>>{{"r.gpkg", "r.gpkg"},
                                                          {"r.kml", "r.kml"},
                                                          {"r.gpx", "r.gpx"},
                                                          {"r.geojson", "r_stations.geojson"},
                                                          {"r.shp", "r_stations.shp"}}) {
      SCOPED_TRACE(exported);
      drives.put("c/temp/gps1.csv", saved);
      ASSERT_EQ(gps({"mif", "--to", "c:\\temp\\" + exported}).status, 0);
      fs::remove(drives.temp() / "gps1.csv");
      const testing::CliRun r = gps({"import", "c:\\temp\\" + imported});
      ASSERT_EQ(r.status, 0) << r.err;
      const std::vector<std::string> back = readPointSetFile();
      EXPECT_EQ(isUtf8Set(back), c.utf8);
      EXPECT_EQ(detailsOf(back), (std::vector<std::u32string>{c.kept, c.kept}));
    }
  }
}

}  // namespace
}  // namespace parvell
