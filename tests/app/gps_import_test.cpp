// "Import..." on the GPS page and "Import GPS file..." in the GPS menu, answered by a scripted
// chooser: the records appended to the memo, the serial advanced, the report, and Save as MIF on
// what was imported.
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <optional>

#include "gis_export.h"
#include "gui_harness.h"
#include "import_dialog.h"
#include "picture_box.h"

namespace parvell::testing {
namespace {

using Lines = std::vector<std::string>;

// Shows the GPS page before each test, answers the import dialog by script, and reads back the two
// things an import changes: the memo and the next serial.
class GpsImportPage : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    trigger("Gpstocsv1");
  }
  void TearDown() override {
    // The scripted answer holds a pointer to this fixture, so it must not outlive the test.
    gui::importFileChooser() = {};
    GuiTest::TearDown();
  }
  // The dialog's answer from now on: a file under c:\temp and its points, or a cancel.
  void answer(std::optional<std::string> name, GpxPointKind gpx = GpxPointKind::Waypoints) {
    // Notes the folder before it answers, so a cancelled question is counted too.
    gui::importFileChooser() = [this, name, gpx](const std::string& folder) -> std::optional<gui::ImportChoice> {
      folders.push_back(folder);
      if (!name) return std::nullopt;
      return gui::ImportChoice{inTemp(*name), {gpx, ""}};
    };
  }
  std::string inTemp(const std::string& name) const { return (drives.temp() / name).string(); }
  QString memo() const { return need<QPlainTextEdit>("Memgps")->toPlainText(); }
  QString serial() const { return need<QLineEdit>("Edsl")->text(); }

  std::vector<std::string> folders;
};

TEST_F(GpsImportPage, ImportAppendsToTheMemoAndAdvancesTheSerial) {
  // The button stands beside Load CSV, on its row, in the button box.
  auto* import = need<QPushButton>("Butimport");
  auto* loadCsv = need<QPushButton>("Butloadcsv");
  ASSERT_TRUE(import && loadCsv);
  EXPECT_EQ(import->text(), "Import...");
  // Positions are relative to the parent widget, so the comparisons of top and left below mean
  // something only when both buttons share one.
  EXPECT_EQ(import->parentWidget(), loadCsv->parentWidget());
  EXPECT_EQ(import->geometry().top(), loadCsv->geometry().top());
  EXPECT_GT(import->geometry().left(), loadCsv->geometry().right());

  // A station typed with ADD, then a day's CSV.
  need<QLineEdit>("EDYD")->setText("12");
  // Only the degrees are typed, which is why the first memo line has nothing between and after its
  // tildes.
  need<QLineEdit>("EDXD")->setText("76");
  need<QLineEdit>("edgpsloc")->setText("Base");
  // ADD uses up serial 1, so the imported records start at SET-2.
  click("Butgpsadd");
  // Three points, each with a purpose: a plain one, one west of Greenwich that must be left out,
  // and one whose quoted name contains a comma.
  drives.put("c/temp/day.csv",
             "Latitude,Longitude,Name\n12.01,76.02,Well\n51.5,-0.1,Greenwich west\n12.02,76.01,\"Gate, old\"\n");
  answer("day.csv");
  host.clear();
  click("Butimport");
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_TRUE(std::filesystem::equivalent(folders[0], drives.temp())) << folders[0];
  EXPECT_TRUE(host.texts("error").empty()) << host.texts("error").front();
  // The point left out is named by its place in the file, and the count covers only those that
  // went into the memo.
  EXPECT_EQ(host.texts("information"),
            Lines{"Imported 2 points from " + inTemp("day.csv") +
                  "\nLeft out point 2 (Greenwich west): its longitude -0.100000 is 0 or less, which a record "
                  "cannot hold as a fix"});
  // Degrees become degrees, minutes and seconds: 76.02 is 76 and 0.02 x 3600 = 72 seconds, hence
  // 76~1~12.000. Commas separate the fields of a record, so the one in "Gate, old" turns into a
  // space, leaving two. The point left out takes no serial: Gate is SET-3.
  EXPECT_EQ(memo(),
            "SET-1, 12~~, 76~~, Base,,\n"
            "SET-2, 12~0~36.000, 76~1~12.000, Well,,\n"
            "SET-3, 12~1~12.000, 76~0~36.000, Gate  old,,");
  // The next free serial, padded with blanks to four characters.
  EXPECT_EQ(serial(), "   4");
  EXPECT_FALSE(drives.exists("c/temp/gps1.csv"));  // the memo is the working copy; Save CSV writes it
  shot(QStringLiteral("gps-import-csv"), scr2());

  // Save as MIF draws the imported stations with the typed one.
  host.clear();
  click("Butmifline");
  EXPECT_TRUE(host.texts("error").empty()) << host.texts("error").front();
  const std::string points = drives.get("c/temp/gps_Pt.mif");
  // A MIF point has the longitude first, the reverse of the memo. The first one shows that 12~~
  // with empty minutes and seconds reads as a whole 12 degrees.
  for (const char* p :
       {"Point 76.00000000 12.00000000", "Point 76.02000000 12.01000000", "Point 76.01000000 12.02000000"}) {
    EXPECT_NE(points.find(p), std::string::npos) << p;
  }
  const QImage preview = need<gui::PictureBox>("IMG")->image();
  EXPECT_NE(preview, QImage(preview.size(), preview.format()));
  shot(QStringLiteral("gps-import-csv-mif"), scr2());
}

TEST_F(GpsImportPage, CancelAndRefusedFilesLeaveTheMemo) {
  need<QPlainTextEdit>("Memgps")->setPlainText(QStringLiteral("SET-1, 12~0~0, 76~0~0, A,,"));
  // Set by hand to fit the one line in the memo, so that a refused import that still moved the
  // serial would show.
  need<QLineEdit>("Edsl")->setText(QStringLiteral("   2"));
  answer(std::nullopt);
  host.clear();
  click("Butimport");
  EXPECT_TRUE(host.events.empty());

  drives.put("c/temp/notes.csv", "northing,easting\n1,2\n");
  std::string many = "lat,lon\n";
  // Rows run from 12,76.0 to 12,76.1199, all of them good positions, so only their number can be
  // the reason for the refusal.
  for (int i = 0; i < 1200; ++i) many += "12,76." + std::to_string(i) + "\n";
  drives.put("c/temp/many.csv", many);
  const struct {
    const char* file;
    std::string error;
  } cases[] = {
      {"notes.csv", "Cannot read " + inTemp("notes.csv") + ": no latitude and longitude columns"},
      {"many.csv", inTemp("many.csv") + " holds 1200 points; with the 1 lines of the set"},
      {"day.gpx", gisExportsBuiltIn() ? std::string("File not found") : std::string(kNoGdalImports)},
  };
  // day.gpx is never put on the drive. With GDAL the missing file is the error; without it the
  // format itself is refused. Either way the memo and the serial must come through untouched.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    answer(c.file);
    host.clear();
    click("Butimport");
    ASSERT_EQ(host.texts("error").size(), 1u);
    // rfind from position 0 asks whether the message begins with the expected text; what follows
    // it is left open.
    EXPECT_EQ(host.texts("error")[0].rfind(c.error, 0), 0u) << host.texts("error")[0];
    EXPECT_EQ(memo(), "SET-1, 12~0~0, 76~0~0, A,,");
    EXPECT_EQ(serial(), "   2");
  }
}

TEST_F(GpsImportPage, GpxTrackFromTheMenuEntry) {
  // In the GPS menu after the page's own entry.
  auto* gps = scr()->findChild<QMenu*>("GPS1");
  ASSERT_TRUE(gps);
  QStringList entries;
  for (QAction* a : gps->actions()) entries << a->objectName();
  EXPECT_EQ(entries, QStringList({"Gpstocsv1", "Importgps1"}));
  EXPECT_EQ(gps->actions().last()->text(), "&Import GPS file...");
  // CSV is read by the program itself, so its filter remains in a build without GDAL while the
  // others go.
  if (!gisExportsBuiltIn()) {
    EXPECT_EQ(gui::importNameFilters(),
              QStringList({"CSV with latitude and longitude (*.csv *.txt)", "All files (*)"}));
    GTEST_SKIP() << "built without GDAL: no GPX to read";
  }
  EXPECT_EQ(gui::importNameFilters(),
            QStringList({"GPX waypoints (*.gpx)", "GPX track points (*.gpx)", "GPX route points (*.gpx)",
                         "KML (*.kml *.kmz)", "GeoJSON (*.geojson *.json)", "GeoPackage (*.gpkg)", "Shapefile (*.shp)",
                         "CSV with latitude and longitude (*.csv *.txt)", "All files (*)"}));
  // The three GPX filters share one extension, so only the text of the filter chosen tells which
  // points are wanted. For a format without such a choice the kind stays at Waypoints.
  EXPECT_EQ(gui::importSourceOf(QStringLiteral("GPX track points (*.gpx)")).gpx, GpxPointKind::Tracks);
  EXPECT_EQ(gui::importSourceOf(QStringLiteral("GPX route points (*.gpx)")).gpx, GpxPointKind::Routes);
  EXPECT_EQ(gui::importSourceOf(QStringLiteral("KML (*.kml *.kmz)")).gpx, GpxPointKind::Waypoints);

  // One named waypoint and a track of two segments. Asking for Tracks must give the three track
  // points in one run of serials, without the waypoint Start, which lies at the same place as the
  // first of them.
  drives.put("c/temp/walk.gpx", R"(<?xml version="1.0"?>
<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1">
  <wpt lat="12.5" lon="76.5"><name>Start</name></wpt>
  <trk><name>walk</name>
    <trkseg><trkpt lat="12.5" lon="76.5"/><trkpt lat="12.51" lon="76.52"/></trkseg>
    <trkseg><trkpt lat="12.53" lon="76.53"/></trkseg>
  </trk>
</gpx>
)");
  need<QLineEdit>("Edset")->setText(QStringLiteral("WALK-"));
  // With the tools window closed, the menu entry has to bring up the GPS page by itself.
  program->context().closeTools();
  answer("walk.gpx", GpxPointKind::Tracks);
  host.clear();
  trigger("Importgps1");
  EXPECT_TRUE(scr2()->isVisible());
  EXPECT_EQ(page("TNB"), "Page6");
  EXPECT_TRUE(host.texts("error").empty()) << host.texts("error").front();
  EXPECT_EQ(host.texts("information"), Lines{"Imported 3 points from " + inTemp("walk.gpx")});
  // 12.53 is 12 degrees and 31.8 minutes, hence 12~31~48.000. Track points have no names, so the
  // field for the place stays empty.
  EXPECT_EQ(memo(),
            "WALK-1, 12~30~0.000, 76~30~0.000, ,,\n"
            "WALK-2, 12~30~36.000, 76~31~12.000, ,,\n"
            "WALK-3, 12~31~48.000, 76~31~48.000, ,,");
  EXPECT_EQ(serial(), "   4");
  host.clear();
  click("Butmifline");
  EXPECT_TRUE(host.texts("error").empty()) << host.texts("error").front();
  EXPECT_NE(drives.get("c/temp/gps_Pt.mif").find("Point 76.53000000 12.53000000"), std::string::npos);
  shot(QStringLiteral("gps-import-gpx"), scr2());
}

// The dialog's "Points:" row takes a long track in fewer points, as --thin, --every and --first
// do: a CSV track of 2,000 points (more than a set holds) comes in as every 4th with its first
// and last; a number that does not read says so and adds nothing.
TEST_F(GpsImportPage, ALongTrackThinnedFromTheDialog) {
  // mode and value are what the "Points:" row hands to importThinningOf: here 2 takes every nth
  // point, 3 takes the first n, and 0 takes the track as it is.
  struct Case {
    int mode;
    const char* value;
    std::size_t points;  // 0: refused
    std::string error;
  };
  // Every 4th of the points 0 to 1999 gives 0, 4, ... 1996, which is 500; the last, 1999, is added
  // to them and makes 501.
  const std::vector<Case> cases = {
      {2, "4", 501, ""},
      {3, "10", 10, ""},
      {0, "", 0, "track.csv holds 2000 points"},
      {2, "x", 0, "The number of points to import needs a whole number above 0, not 'x'"},
  };
  std::string csv = "lat,lon\n";
  // Each point lies 0.0001 degree north of the one before, so a latitude tells which point it was:
  // the last is 12.1999.
  for (int i = 0; i < 2000; ++i) csv += std::to_string(12 + i * 0.0001) + ",76.5\n";
  drives.put("c/temp/track.csv", csv);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // An import appends, so the records of the case before would be counted again.
    need<QPlainTextEdit>("Memgps")->setPlainText(QString());
    host.clear();
    gui::importFileChooser() = [this, c](const std::string&) -> std::optional<gui::ImportChoice> {
      gui::ImportChoice choice{inTemp("track.csv"), {}};
      // Worked out inside the chooser, and so during the click on Butimport; the last case expects
      // its unreadable number to end in the tool's error box.
      choice.source.thinning = gui::importThinningOf(c.mode, c.value);
      return choice;
    };
    click("Butimport");
    // Splitting an empty memo would otherwise give one empty line, and a refused import would
    // count as 1 instead of 0.
    const QStringList lines = memo().split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(static_cast<std::size_t>(lines.size()), c.points);
    if (c.points > 0) {
      EXPECT_TRUE(host.texts("error").empty()) << host.texts("error").front();
      EXPECT_TRUE(lines.front().contains("12~0~0.000")) << lines.front().toStdString();
    } else {
      ASSERT_EQ(host.texts("error").size(), 1u);
      const std::string shown = host.texts("error")[0];
      EXPECT_NE(shown.find(c.error.substr(0, c.error.find("..."))), std::string::npos) << shown;
    }
    // Point 1999 at 12.1999 degrees is 12~11~59.640. The case of the first 10 points stops long
    // before it, so only mode 2 is checked.
    if (c.mode == 2 && c.points > 0) EXPECT_TRUE(lines.back().contains("12~11~59.640")) << lines.back().toStdString();
  }
}

}  // namespace
}  // namespace parvell::testing
