// "Sheets of an area...": a box or a boundary file to the list of sheets, and Save as....

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include "coords/utm.h"
#include "export_dialog.h"
#include "gis_export.h"
#include "gui_harness.h"

namespace parvell::testing {
namespace {

// Each test starts with the dialog already open. SetUp runs the base fixture first, then the menu
// entry, and only then looks the dialog up. The tests fill the fields, click Butareafind and read
// the outcome from listed() and from the messages kept in host.
class SheetsAreaDialogTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    trigger("SheetsArea1");
    dialog = need<QDialog>("SheetsArea");
  }
  void TearDown() override {
    // The chooser is reached through a function and outlives the test, while the lambda a test
    // puts in it refers to that test's locals. Emptying it here keeps a later test from calling
    // into variables that are gone.
    gui::exportFileChooser() = {};
    GuiTest::TearDown();
  }
  // The list as "code osm" lines.
  QStringList listed() const {
    auto* list = need<QTreeWidget>("lstAreaSheets");
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      // The space is added even when the second column is empty, so a sheet without an OSM number
      // reads as "58A/1/NW " with a trailing space.
      rows << list->topLevelItem(i)->text(0) + ' ' + list->topLevelItem(i)->text(1);
    }
    return rows;
  }
  void typeBox(const QString& w, const QString& s, const QString& e, const QString& n) const {
    need<QLineEdit>("edAreaWest")->setText(w);
    need<QLineEdit>("edAreaSouth")->setText(s);
    need<QLineEdit>("edAreaEast")->setText(e);
    need<QLineEdit>("edAreaNorth")->setText(n);
    need<QRadioButton>("rbAreaBox")->setChecked(true);
  }
  QDialog* dialog = nullptr;
};

TEST_F(SheetsAreaDialogTest, ABoxToItsSheets) {
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(need<QComboBox>("cbAreaLevel")->currentText(), "15min");
  EXPECT_FALSE(need<QPushButton>("Butareasave")->isEnabled());
  // 76 to 76.3 crosses the 15' line at 76.25, which gives two columns. 11.75 to 11.9 stays within
  // one row, and a south edge lying exactly on a sheet line does not bring in the row below.
  typeBox("76", "11.75", "76.3", "11.9");
  click("Butareafind");
  EXPECT_TRUE(host.texts("error").empty());
  EXPECT_EQ(listed(), QStringList({"58A/1 C43E1", "58A/5 C43E5"}));
  EXPECT_EQ(need<QLabel>("LblAreaCount")->text(), "2 sheets of 15min");
  EXPECT_TRUE(need<QPushButton>("Butareasave")->isEnabled());
  shot("dialog-sheets-of-an-area", dialog);

  // Another level: the list is of the area and level it was found for, so it empties until Find.
  need<QComboBox>("cbAreaLevel")->setCurrentText("7.5min");
  EXPECT_TRUE(listed().isEmpty());
  EXPECT_FALSE(need<QPushButton>("Butareasave")->isEnabled());
  click("Butareafind");
  EXPECT_EQ(listed().size(), 6);  // three columns of 7.5' by two rows
  EXPECT_EQ(listed().front(), "58A/1/NW ");

  // What is not an area is said; the list stays empty.
  typeBox("76", "11,75", "76.3", "11.9");
  click("Butareafind");
  EXPECT_EQ(host.texts("error"), std::vector<std::string>{"\"11,75\" is not a latitude"});
  EXPECT_TRUE(listed().isEmpty());
  typeBox("1", "1", "2", "2");
  click("Butareafind");
  // The latitude error is still recorded, so only the last message is compared.
  EXPECT_EQ(host.texts("error").back(), "No sheets in the area");
  typeBox("", "", "", "");
  // Cleared so that the list compared below holds this one message. An empty box is answered with
  // information, not with an error.
  host.clear();
  click("Butareafind");
  EXPECT_EQ(host.texts("information"), std::vector<std::string>{"Type the box: West, South, East, North"});
}

TEST_F(SheetsAreaDialogTest, UtmCornersInTheBoxFields) {
  if (!utmBuiltIn()) GTEST_SKIP() << kNoUtmMessage;
  // One field takes a whole corner: West holds the south-west one and East the north-east one,
  // with South and North left empty.
  typeBox("43N 610049 1300213", "", "43N 641533 1320000", "");
  click("Butareafind");
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(host.texts("error").empty()) << host.texts("error").front();
  EXPECT_EQ(listed(), QStringList({"58A/1 C43E1", "58A/5 C43E5"}));
}

TEST_F(SheetsAreaDialogTest, ABoundaryFileToItsSheetsThenSaveAs) {
  if (!gisExportsBuiltIn()) GTEST_SKIP() << "this build has no GIS exports";
  drives.put("c/temp/block.geojson", R"({"type": "FeatureCollection", "features": [
 {"type": "Feature", "properties": {}, "geometry": {"type": "Polygon",
  "coordinates": [[[76.05, 11.55], [76.45, 11.55], [76.05, 11.95], [76.05, 11.55]]]}}]})");
  need<QLineEdit>("edAreaFile")->setText(QString::fromStdString((drives.temp() / "block.geojson").string()));
  need<QRadioButton>("rbAreaFile")->setChecked(true);
  click("Butareafind");
  ASSERT_TRUE(host.texts("error").empty()) << host.texts("error").front();
  // The sloping side runs from 76.45, 11.55 to 76.05, 11.95 and only touches 58A/5 at its corner
  // 76.25, 11.75. That sheet is therefore absent, though the boundary's bounding box would take it
  // in.
  EXPECT_EQ(listed(), QStringList({"58A/1 C43E1", "58A/2 C43E2", "58A/6 C43E6"}));
  shot("dialog-sheets-of-a-boundary-file", dialog);

  const std::string target = (drives.temp() / "sheets.gpkg").string();
  std::vector<gui::ExportFileQuestion> asked;
  // Answers in place of a file dialog, keeping each question so that the suggested name and
  // formats can be checked.
  gui::exportFileChooser() = [&](const gui::ExportFileQuestion& q) {
    asked.push_back(q);
    return std::optional<std::string>(target);
  };
  host.clear();
  click("Butareasave");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].fileName, "sheets.gpkg");
  EXPECT_EQ(asked[0].formats.front().extension, std::string(".gpkg"));
  EXPECT_TRUE(host.texts("error").empty()) << host.texts("error").front();
  EXPECT_EQ(host.texts("information"), std::vector<std::string>{"3 sheets saved to " + target});
  // The SQLite header string is 16 bytes with its closing NUL; 15 are compared to leave the NUL
  // out.
  EXPECT_EQ(drives.get("c/temp/sheets.gpkg").substr(0, 15), "SQLite format 3");

  // A file that is not there is named.
  need<QLineEdit>("edAreaFile")->setText(QString::fromStdString((drives.temp() / "none.gpkg").string()));
  click("Butareafind");
  ASSERT_EQ(host.texts("error").size(), 1u);
  // Only the file name is searched for, since the rest of the path depends on the temporary
  // directory.
  EXPECT_NE(host.texts("error")[0].find("none.gpkg"), std::string::npos) << host.texts("error")[0];
  EXPECT_TRUE(listed().isEmpty());
}

}  // namespace
}  // namespace parvell::testing
