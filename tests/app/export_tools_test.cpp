// The tools that also write a GIS file: "SOI to GIS file..." in the Mapinfo menu and "Export..."
// on the GPS page, answered by a scripted chooser; and the save dialog they show.
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>
#include <utility>

#include "export_dialog.h"
#include "gis_export.h"
#include "gui_harness.h"
#include "picture_box.h"

namespace parvell::testing {
namespace {

using Lines = std::vector<std::string>;

const char* kNoExports = "This build of Parvell has no GIS exports (it was made without GDAL)";

QStringList filtersOf(const gui::ExportFileQuestion& q) { return gui::exportNameFilters(q.formats); }

class ExportTools : public GuiTest {
 protected:
  void TearDown() override {
    gui::exportFileChooser() = {};
    GuiTest::TearDown();
  }
  // The dialog's answer to every question from now on: a native path, or a cancel.
  void answer(std::optional<std::string> name) {
    gui::exportFileChooser() = [this, name](const gui::ExportFileQuestion& q) {
      questions.push_back(q);
      return name;
    };
  }
  std::string inTemp(const std::string& name) const { return (drives.temp() / name).string(); }
  bool sameFolder(const std::string& folder) const {
    std::error_code ec;
    return std::filesystem::equivalent(folder, drives.temp(), ec);
  }

  std::vector<gui::ExportFileQuestion> questions;
};

TEST_F(ExportTools, SoiToGisFile) {
  // In the Mapinfo menu right after SOI to MIF, enabled with it; then Sheets of an area....
  auto* mapinfo = scr()->findChild<QMenu*>("Mapinfo1");
  ASSERT_TRUE(mapinfo);
  QStringList entries;
  for (QAction* a : mapinfo->actions()) entries << a->objectName();
  EXPECT_EQ(entries, QStringList({"SOItoMIF1", "SOItoAny1", "SheetsArea1", "Georef1", "TabtoWld1"}));

  drives.put("c/temp/soi.txt", "58A/1\r\n58A\r\n");
  const std::string earlier = "earlier soi.MIF\r\n";
  drives.put("c/temp/soi.MIF", earlier);

  // A cancel: nothing at all.
  answer(std::nullopt);
  host.clear();
  trigger("SOItoAny1");
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_TRUE(sameFolder(questions[0].folder)) << questions[0].folder;
  EXPECT_EQ(questions[0].fileName, "soi.gpkg");
  EXPECT_EQ(filtersOf(questions[0]),
            QStringList({"GeoPackage (*.gpkg)", "GeoJSON (*.geojson)", "KML (*.kml)", "Shapefile (*.shp)"}));
  EXPECT_TRUE(host.events.empty());
  EXPECT_EQ(drives.get("c/temp/soi.MIF"), earlier);

  // A name no sheet format fits: the error box names the ones that do; soi.MIF stays.
  answer(inTemp("x.gpx"));
  host.clear();
  trigger("SOItoAny1");
  const std::string refused =
      gisExportsBuiltIn() ? "Cannot write " + inTemp("x.gpx") +
                                ": sheet outlines can be written as .gpkg (GeoPackage), .geojson (GeoJSON), .kml "
                                "(KML) or .shp (Shapefile)"
                          : kNoExports;
  EXPECT_EQ(host.texts("error"), Lines{refused});
  EXPECT_TRUE(host.texts("information").empty());
  EXPECT_EQ(drives.get("c/temp/soi.MIF"), earlier);
  EXPECT_FALSE(drives.exists("c/temp/x.gpx"));

  answer(inTemp("sheets.gpkg"));
  host.clear();
  trigger("SOItoAny1");
  if (!gisExportsBuiltIn()) {
    EXPECT_EQ(host.texts("error"), Lines{kNoExports});
    EXPECT_EQ(drives.get("c/temp/soi.MIF"), earlier);
    EXPECT_FALSE(drives.exists("c/temp/sheets.gpkg"));
    GTEST_SKIP() << "built without GDAL: no GeoPackage to check";
  }
  EXPECT_TRUE(host.texts("error").empty()) << host.texts("error").front();
  EXPECT_EQ(host.texts("information"), Lines{"Done SOI to MIF and " + inTemp("sheets.gpkg") + "..."});
  EXPECT_NE(drives.get("c/temp/soi.MIF").find("\r\nRect 76 12 76.25 11.75\r\n"), std::string::npos);
  EXPECT_NE(drives.get("c/temp/soi.MIF").find("\r\nRect 76 12 77 11\r\n"), std::string::npos);
  EXPECT_EQ(drives.get("c/temp/sheets.gpkg").substr(0, 16), std::string("SQLite format 3\0", 16));
  EXPECT_TRUE(scr()->isVisible());  // the main window stays
}

class GpsExport : public ExportTools {
 protected:
  void SetUp() override {
    ExportTools::SetUp();
    trigger("Gpstocsv1");
  }
  void setMemo(const char* text) const { need<QPlainTextEdit>("Memgps")->setPlainText(QString::fromLatin1(text)); }
  QImage preview() const { return need<gui::PictureBox>("IMG")->image(); }
  void expectNothingWritten(const char* why) const {
    for (const char* name : {"gps1.csv", "gps_ln.mif", "gps_Pt.mif", "gps_pt.mid", "gps_Pt.csv"}) {
      EXPECT_FALSE(drives.exists(std::string("c/temp/") + name)) << why << ": " << name;
    }
    EXPECT_EQ(program->state().currentFile, "") << why;
    EXPECT_EQ(need<QLabel>("Lblcount")->text(), "...") << why;
  }
};

// Two fixes 36 seconds apart in both directions.
const char* kTwoFixes = "SET-1, 12~0~0, 76~0~0, Well,0,0\nSET-2, 12~0~36, 76~0~36, Temple,0,0";

TEST_F(GpsExport, CancelOrAnUnsuitedNameWritesNothing) {
  setMemo(kTwoFixes);
  const QImage before = preview();

  answer(std::nullopt);
  host.clear();
  click("Butexport");
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_TRUE(sameFolder(questions[0].folder)) << questions[0].folder;
  EXPECT_EQ(questions[0].fileName, "gps.gpkg");
  EXPECT_EQ(filtersOf(questions[0]), QStringList({"GeoPackage (*.gpkg)", "GeoJSON (*.geojson)", "KML (*.kml)",
                                                  "Shapefile (*.shp)", "GPX (*.gpx)"}));
  EXPECT_TRUE(host.events.empty());
  expectNothingWritten("cancel");
  EXPECT_EQ(preview(), before);

  // Refused before the memo is saved: not even the extent box.
  answer(inTemp("track.tif"));
  host.clear();
  click("Butexport");
  const std::string refused = gisExportsBuiltIn()
                                  ? "Cannot write " + inTemp("track.tif") +
                                        ": a GPS traverse can be written as .gpkg (GeoPackage), .geojson (GeoJSON), "
                                        ".kml (KML), .shp (Shapefile) or .gpx (GPX)"
                                  : kNoExports;
  EXPECT_EQ(host.texts("error"), Lines{refused});
  EXPECT_EQ(host.events.size(), 1u);
  expectNothingWritten("unsuited name");
  EXPECT_FALSE(drives.exists("c/temp/track.tif"));
  EXPECT_EQ(preview(), before);
}

// The points of the first shape of a Shapefile of poly-lines (one part): its NumPoints field.
std::int32_t pointsOfFirstLine(const std::string& shp) {
  // File header 100 bytes, record header 8, shape type 4, box 32, NumParts 4: NumPoints follows.
  constexpr std::size_t at = 100 + 8 + 4 + 32 + 4;
  if (shp.size() < at + 4) return -1;
  std::int32_t n = 0;
  std::memcpy(&n, shp.data() + at, 4);  // little-endian, as the format is on every machine we build for
  return n;
}

// The vertices of the first line string of a KML file, as longitude and latitude.
std::vector<std::pair<double, double>> lineOf(const std::string& kml) {
  std::vector<std::pair<double, double>> points;
  const std::size_t line = kml.find("<LineString>");
  const std::size_t from = kml.find("<coordinates>", line);
  const std::size_t to = kml.find("</coordinates>", from);
  if (line == std::string::npos || from == std::string::npos || to == std::string::npos) return points;
  std::istringstream tuples(kml.substr(from + 13, to - from - 13));
  std::string tuple;
  while (tuples >> tuple) {
    double x = 0, y = 0;
    if (std::sscanf(tuple.c_str(), "%lf,%lf", &x, &y) != 2) return {};
    points.emplace_back(x, y);
  }
  return points;
}

TEST_F(GpsExport, ExportsAfterSaveAsMifGoOnFromItsTraverse) {
  setMemo(kTwoFixes);
  host.clear();
  click("Butmifline");
  ASSERT_TRUE(host.texts("error").empty()) << host.texts("error").front();

  // A first record without a fix goes on from where Save as MIF's traverse ended (76.01, 12.01):
  // 110 m due east is 0.001 degree.
  const char* memo = "SET-3, , , East,90,110\nSET-4, 12~0~0, 76~0~0, Well,0,0\nSET-5, 12~0~36, 76~0~36, Temple,0,0";
  setMemo(memo);
  drives.put("c/temp/gps1.csv", "earlier");
  answer(inTemp("track.kml"));
  host.clear();
  click("Butexport");
  if (!gisExportsBuiltIn()) {
    EXPECT_EQ(host.texts("error"), Lines{kNoExports});
    EXPECT_EQ(drives.get("c/temp/gps1.csv"), "earlier");
    GTEST_SKIP() << "built without GDAL: no files to check";
  }
  ASSERT_TRUE(host.texts("error").empty()) << host.texts("error").front();
  // As Save as MIF: the memo saved, the extent box, "Waiting...", the MapInfo files; then the report.
  EXPECT_EQ(drives.get("c/temp/gps1.csv"),
            "SET-3, , , East,90,110\r\nSET-4, 12~0~0, 76~0~0, Well,0,0\r\nSET-5, 12~0~36, 76~0~36, Temple,0,0\r\n");
  EXPECT_EQ(program->state().currentFile, "c:\\temp\\gps1.csv");
  EXPECT_EQ(host.texts("warningYes"), Lines{"=x-x,y-y=     76.0000     76.0100     12.0000     12.0100"});
  EXPECT_EQ(host.texts("information"), Lines({"Waiting...", "Exported to " + inTemp("track.kml") + "..."}));
  EXPECT_EQ(need<QLabel>("Lblcount")->text(), "SET-5\",\"Temple\"");
  EXPECT_EQ(drives.get("c/temp/gps_pt.mid"),
            "\"SET-3\",\"East\"\r\n\"SET-4\",\"Well\"\r\n\"SET-5\",\"Temple\"\r\n\"\",\"\"\r\n");
  EXPECT_NE(drives.get("c/temp/gps_ln.mif").find("Pline 4\r\n76.01100000 12.01000000\r\n"), std::string::npos);
  const std::string kml = drives.get("c/temp/track.kml");
  for (const char* part : {"<name>SET-3</name>", "<name>SET-5</name>", "Temple"}) {
    EXPECT_NE(kml.find(part), std::string::npos) << part << " in\n" << kml;
  }
  // The three records; the closing station, which only repeats the last, is no point of its own.
  const std::vector<std::pair<double, double>> traverse = {{76.011, 12.01}, {76, 12}, {76.01, 12.01}};
  EXPECT_EQ(lineOf(kml), traverse) << kml;

  // A Shapefile holds one layer a file: stations and traverse side by side.
  answer(inTemp("track.shp"));
  host.clear();
  click("Butexport");
  ASSERT_TRUE(host.texts("error").empty()) << host.texts("error").front();
  ASSERT_EQ(host.texts("information").size(), 2u);
  const std::string report = host.texts("information")[1];
  for (const char* name : {"track_stations.shp", "track_stations.dbf", "track_traverse.shp", "track_traverse.dbf"}) {
    EXPECT_TRUE(drives.exists(std::string("c/temp/") + name)) << name;
  }
  EXPECT_EQ(report.rfind("Exported to " + inTemp("track_"), 0), 0u) << report;
  EXPECT_NE(report.find(inTemp("track_stations.shp")), std::string::npos) << report;
  EXPECT_NE(report.find(inTemp("track_traverse.shp")), std::string::npos) << report;
  EXPECT_FALSE(drives.exists("c/temp/track.shp"));
  // The three records.
  EXPECT_EQ(pointsOfFirstLine(drives.get("c/temp/track_traverse.shp")), 3);
  EXPECT_NE(drives.get("c/temp/track_stations.dbf").find("Temple"), std::string::npos);
  shot("gps-export", scr2());
}

// Before an export replaces files, the dialog names them all: for a traverse in a format of one
// layer a file those are NAME_stations.* and NAME_traverse.*, not the name chosen.
TEST_F(ExportTools, TheReplaceQuestionNamesEveryFileReplaced) {
  if (!gisExportsBuiltIn()) GTEST_SKIP() << "built without GDAL";
  const std::string route = inTemp("route.shp");
  EXPECT_TRUE(gui::replaceQuestion(GisOutput::Traverse, route).isEmpty());
  for (const char* name : {"route.shp", "route_stations.shp", "route_stations.dbf", "route_traverse.qix"}) {
    drives.put(std::string("c/temp/") + name, "old");
  }
  EXPECT_EQ(gui::replaceQuestion(GisOutput::Traverse, route),
            QStringLiteral("These files exist and will be replaced:\n\nroute_stations.shp\nroute_stations.dbf\n"
                           "route_traverse.qix\n\nReplace them?"));
  // The sheet outlines of that name are route.shp and its side files.
  EXPECT_EQ(gui::replaceQuestion(GisOutput::SheetOutlines, route),
            QStringLiteral("This file exists and will be replaced:\n\nroute.shp\n\nReplace it?"));
  drives.put("c/temp/scene.tif.ovr", "old overviews");
  EXPECT_EQ(gui::replaceQuestion(GisOutput::Scene, inTemp("scene.tif")),
            QStringLiteral("This file exists and will be replaced:\n\nscene.tif.ovr\n\nReplace it?"));
  // A name no format fits asks nothing: the export says why.
  EXPECT_TRUE(gui::replaceQuestion(GisOutput::SheetOutlines, inTemp("route.gpx")).isEmpty());
}

// The real save dialog, shown without waiting for it: its filters, and a name typed without an
// extension takes the one of the filter chosen last.
TEST(ExportDialog, TypedNameTakesTheChosenFiltersExtension) {
  TempDrives drives;
  const gui::ExportFileQuestion question = gui::exportQuestion(QStringLiteral("Export"), "c:\\temp\\", "gps.gpkg",
                                                               GisOutput::Traverse);
  QFileDialog dialog;
  // The widgets of Qt's own dialog, whatever the platform offers.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  gui::setUpExportDialog(dialog, question);
  EXPECT_EQ(dialog.windowTitle(), "Export");
  EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
  EXPECT_EQ(dialog.nameFilters(), gui::exportNameFilters(question.formats));
  EXPECT_EQ(dialog.selectedNameFilter(), "GeoPackage (*.gpkg)");
  EXPECT_EQ(dialog.defaultSuffix(), "gpkg");
  EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(gui::fileNameToQt(drives.temp().string())).canonicalPath());

  dialog.open();
  auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
  auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
  ASSERT_TRUE(types && name);
  EXPECT_EQ(name->text(), "gps.gpkg");
  const QString temp = QDir(gui::fileNameToQt(drives.temp().string())).absolutePath();

  struct Case {
    int downs;           // how far down the list the user moves from the current filter
    const char* filter;  // then selected
    const char* typed;
    const char* chosen;  // in c:\temp
  };
  const std::vector<Case> cases = {
      {0, "GeoPackage (*.gpkg)", "track", "track.gpkg"},
      {2, "KML (*.kml)", "track", "track.kml"},
      {2, "GPX (*.gpx)", "walk", "walk.gpx"},
      {0, "GPX (*.gpx)", "walk.KML", "walk.KML"},  // an extension typed is kept
  };
  for (const Case& c : cases) {
    for (int i = 0; i < c.downs; ++i) QTest::keyClick(types, Qt::Key_Down);
    EXPECT_EQ(dialog.selectedNameFilter(), c.filter);
    name->setText(QString::fromLatin1(c.typed));
    EXPECT_EQ(dialog.selectedFiles().join('|').toStdString(),
              (temp + '/' + QString::fromLatin1(c.chosen)).toStdString())
        << c.typed;
  }
  dialog.reject();
}

}  // namespace
}  // namespace parvell::testing
