// "Georeference a scan...": a scan to its corners shown, the residual, Save as... to a GeoTIFF with
// a coordinate system, corners clicked in where no frame is found, and Cancel during the warp.

#include <QComboBox>
#include <QDialog>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "export_dialog.h"
#include "georef_dialog.h"
#include "gis_export.h"
#include "gui_harness.h"
#include "made_scan.h"
#include "shell_run.h"

namespace parvell::testing {
namespace {

// Opens the dialog through its menu entry before each test and works it by the object names of its
// widgets, as a user would. A failed ASSERT in SetUp keeps the test body from running, so the
// tests use dialog without checking it again.
class GeorefDialogTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    trigger("Georef1");
    dialog = find<gui::GeorefDialog>("Georef");
    ASSERT_TRUE(dialog);
  }
  void TearDown() override {
    // The chooser is shared by the whole program, so an answer left by saveAs would also reply to
    // later tests.
    gui::exportFileChooser() = {};
    GuiTest::TearDown();
  }
  void open(const std::string& relative) {
    need<QLineEdit>("edGeorefScan")->setText(QString::fromStdString((drives.root() / relative).string()));
    click("Butgeorefopen");
  }
  // Save as... answered with target.
  void saveAs(const std::string& target) {
    // target is captured by value because the chooser stays installed after saveAs has returned.
    gui::exportFileChooser() = [target](const gui::ExportFileQuestion&) { return std::optional<std::string>(target); };
    click("Butgeorefsave");
  }
  gui::GeorefDialog* dialog = nullptr;
};

// A drawn sheet of 800 by 800, turned by 1.5, whose true corners come back with it. The tests can
// so measure the corners found against known ones.
testing::MadeScan sheetScan() {
  testing::ScanDesign d;
  d.rotation = 1.5;
  d.sheetW = d.sheetH = 800;
  return testing::makeScan(d);
}

TEST_F(GeorefDialogTest, AScanToItsCornersThenSaveAsAGeoTiff) {
  // Without GDAL both the constructor of ScanFile and writeGeoref throw, so there would be no scan
  // to read and no GeoTIFF to check.
  if (!gisExportsBuiltIn()) GTEST_SKIP() << "this build has no GIS exports";
  const testing::MadeScan made = sheetScan();
  drives.put("c/temp/sheet.tif", testing::tiffBytes(made));
  EXPECT_FALSE(need<QPushButton>("Butgeorefsave")->isEnabled());
  open("c/temp/sheet.tif");
  ASSERT_TRUE(host.texts("error").empty()) << host.texts("error").front();
  const auto corners = dialog->corners();
  for (std::size_t i = 0; i < 4; ++i) {
    // A corner not found is empty, so each is asserted before it is dereferenced.
    ASSERT_TRUE(corners[i]) << i;
    EXPECT_NEAR(corners[i]->x, made.corners[i].x, 0.5) << i;
    EXPECT_NEAR(corners[i]->y, made.corners[i].y, 0.5) << i;
  }
  EXPECT_TRUE(need<QLabel>("LblGeorefCorners")->text().startsWith("NW "))
      << need<QLabel>("LblGeorefCorners")->text().toStdString();
  need<QLineEdit>("edGeorefCode")->setText("58A/1");
  const QString residual = need<QLabel>("LblGeorefResidual")->text();
  EXPECT_TRUE(residual.contains("Kalianpur 1975 to WGS 84 by EPSG:1156")) << residual.toStdString();
  // Matched as a piece of text, so a residual such as 0.04 passes and one of 0.1 or more does not.
  EXPECT_TRUE(residual.contains("Residual of the fit: 0.0")) << residual.toStdString();
  dialog->resize(900, 760);
  shot("dialog-georeference-a-scan", dialog);

  // A marker dragged off the frame shows in the residual.
  const PixelPoint ne = *corners[1];
  // Corner 1 is the north-east one. Moving it by 12 and -9 puts it 15 pixels off (144 + 81 = 225),
  // enough to lift the residual out of 0.0.
  dialog->moveCorner(1, {ne.x + 12, ne.y - 9});
  EXPECT_FALSE(need<QLabel>("LblGeorefResidual")->text().contains("Residual of the fit: 0.0"));
  // Put back where it was found, so that the save below works with the good fit.
  dialog->moveCorner(1, ne);

  const std::string target = (drives.temp() / "sheet_georef.tif").string();
  host.clear();
  saveAs(target);
  ASSERT_TRUE(host.texts("error").empty()) << host.texts("error").front();
  // The points file takes its name from the scan, sheet.tif, and not from the GeoTIFF that was
  // asked for.
  EXPECT_EQ(host.texts("information"),
            std::vector<std::string>{"Saved " + target + " and " + (drives.temp() / "sheet.tif.points").string()});
  EXPECT_EQ(need<QProgressBar>("GaugeGeoref")->value(), 100);
  // A TIFF in little-endian byte order begins with these two letters.
  EXPECT_EQ(drives.get("c/temp/sheet_georef.tif").substr(0, 2), "II");
  // The coordinate system and the alpha band are checked only where the gdalinfo tool can be run;
  // elsewhere the test ends with the checks above.
  if (std::system("gdalinfo --version >/dev/null 2>&1") == 0) {
    const std::string info = runShellChecked("gdalinfo " + shellQuoted(target));
    EXPECT_NE(info.find("Coordinate System is:\nGEOGCRS[\"WGS 84\""), std::string::npos) << info;
    EXPECT_NE(info.find("ColorInterp=Alpha"), std::string::npos) << info;
  }
}

TEST_F(GeorefDialogTest, WithoutAFrameTheCornersAreClickedIn) {
  if (!gisExportsBuiltIn()) GTEST_SKIP() << "this build has no GIS exports";
  drives.put("c/temp/photo.tif", testing::tiffBytes(testing::makePhoto(800, 600)));
  open("c/temp/photo.tif");
  ASSERT_TRUE(host.texts("error").empty()) << host.texts("error").front();
  EXPECT_FALSE(dialog->corners()[0]);
  EXPECT_TRUE(need<QLabel>("LblGeorefCorners")->text().contains("click the NW corner"));
  EXPECT_FALSE(need<QPushButton>("Butgeorefsave")->isEnabled());
  dialog->resize(900, 760);
  shot("dialog-georeference-no-frame", dialog);
  auto* view = need<QGraphicsView>("GeorefView");
  // In the order the dialog asks for them: NW, NE, SE, SW. mapFromScene turns each into the
  // viewport position that a mouse click needs.
  const QPointF scene[4] = {{100, 80}, {700, 80}, {700, 520}, {100, 520}};
  for (const QPointF& p : scene) QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(p));
  const auto corners = dialog->corners();
  for (std::size_t i = 0; i < 4; ++i) {
    ASSERT_TRUE(corners[i]) << i;
    // mapFromScene rounds to whole viewport pixels, so a click may land slightly beside the point
    // meant.
    EXPECT_NEAR(corners[i]->x, scene[i].x(), 2) << i;
    EXPECT_NEAR(corners[i]->y, scene[i].y(), 2) << i;
  }
  EXPECT_TRUE(need<QPushButton>("Butgeorefsave")->isEnabled());
  // A fifth click places nothing.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(QPointF(400, 300)));
  // Had the extra click started the corners over, the first would now stand at x = 400.
  EXPECT_NEAR(dialog->corners()[0]->x, 100, 2);
}

TEST_F(GeorefDialogTest, CancelDuringTheWarpWritesNothing) {
  if (!gisExportsBuiltIn()) GTEST_SKIP() << "this build has no GIS exports";
  drives.put("c/temp/sheet.tif", testing::tiffBytes(sheetScan()));
  open("c/temp/sheet.tif");
  need<QLineEdit>("edGeorefCode")->setText("C43E1");
  // Cancel pressed as soon as the warp lets the dialog answer.
  QTimer::singleShot(0, dialog, [this] {
    // While the warp runs, Cancel is the button that works and Save is off, so a second save
    // cannot start on top of the first.
    EXPECT_TRUE(need<QPushButton>("Butgeorefcancel")->isEnabled());
    EXPECT_FALSE(need<QPushButton>("Butgeorefsave")->isEnabled());
    click("Butgeorefcancel");
  });
  host.clear();
  // The click returns only when the save has ended, so the timer has to be set before it; a Cancel
  // written after this line would come too late.
  saveAs((drives.temp() / "sheet_georef.tif").string());
  EXPECT_EQ(host.texts("information"), std::vector<std::string>{"Cancelled: nothing was written"});
  EXPECT_FALSE(std::filesystem::exists(drives.temp() / "sheet_georef.tif"));
  EXPECT_FALSE(std::filesystem::exists(drives.temp() / "sheet.tif.points"));
  // The buttons are back as they were before the save, and the user can try again with the same
  // corners.
  EXPECT_FALSE(need<QPushButton>("Butgeorefcancel")->isEnabled());
  EXPECT_TRUE(need<QPushButton>("Butgeorefsave")->isEnabled());
}

}  // namespace
}  // namespace parvell::testing
