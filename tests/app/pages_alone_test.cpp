// Each page class built on its own, without the windows around it: its controls reached through
// the class, its buttons doing what they do in the program. What the page needs of the program
// (the host, the state, closing the tools, the manual) is a bare AppContext here.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <deque>
#include <filesystem>
#include <stdexcept>

#include "app_context.h"
#include "calc/calculator.h"
#include "calc_page.h"
#include "cli_run.h"
#include "coords_page.h"
#include "export_dialog.h"
#include "gis_export.h"
#include "gps/mapinfo_export.h"
#include "gps/point_set_file.h"
#include "gps_page.h"
#include "numerics_page.h"
#include "picture_box.h"
#include "qt_glue.h"
#include "scripted_host.h"
#include "shell/program_state.h"
#include "temp_drives.h"
#include "viewer_page.h"

namespace parvell::testing {
namespace {

// The fixture joins an AppContext to a scripted host, a temporary drives folder and recorders, and
// the page tests build one page on it, work its controls through the page's accessors, then read
// the result from the controls, the host, the files or the recorders. Pages are locals of the test
// bodies, so they are gone before the fixture members they refer to. The file choosers are hooks
// shared beyond one test, so whoever sets one has to empty it again. One GPS test also runs the
// command line on the same point sets and compares the bytes, and the last test checks control
// lookup without the fixture.
class PageAlone : public ::testing::Test {
 protected:
  // These callbacks only record. In particular switchPage ignores the notebook and notes the
  // caption, so no page really changes here. Other callbacks, such as showTool, are left as
  // AppContext makes them, and a test whose page needs one must set it.
  PageAlone() {
    ctx.closeTools = [this] { ++closed; };
    ctx.showManual = [this](const QString& section) { manual << section; };
    ctx.switchPage = [this](QTabWidget*, const QString& caption) { pages << caption; };
  }
  // The viewer test's chooser captures the fixture, so it must not outlive it. Clearing it here
  // also covers a test that leaves early through a failed ASSERT.
  ~PageAlone() override { gui::viewerFileChooser() = {}; }

  TempDrives drives;
  ScriptedHost host;
  ProgramState state;
  // Built from host and state, so both have to be declared above it.
  gui::AppContext ctx{host, state};
  // A count rather than a flag, so that a button closing the tools twice fails the test.
  int closed = 0;
  QStringList manual, pages;
};

using GpsPageAlone = PageAlone;

TEST_F(GpsPageAlone, EntryAddSaveLoadHelpAndClose) {
  gui::GpsPage page(ctx);
  EXPECT_EQ(page.objectName(), "GroupBox1");
  EXPECT_EQ(page.panel()->objectName(), "Boxgps");
  EXPECT_EQ(page.image()->objectName(), "IMG");
  // The local names follow the captions.
  const std::vector<std::pair<QPushButton*, const char*>> captions = {{page.addButton(), "ADD"},
                                                                      {page.newSetButton(), "New Set"},
                                                                      {page.saveCsvButton(), "Save CSV"},
                                                                      {page.openFileButton(), "Open file"},
                                                                      {page.saveXyButton(), "Save XY"},
                                                                      {page.loadCsvButton(), "Load CSV"},
                                                                      {page.saveMifButton(), "Save MIF"},
                                                                      {page.loadFileButton(), "Load file"},
                                                                      {page.saveAsMifButton(), "Save as MIF"},
                                                                      {page.exportButton(), "Export..."},
                                                                      {page.importButton(), "Import..."},
                                                                      {page.helpButton(), "HELP"},
                                                                      {page.closeButton(), "CLOSE"}};
  for (const auto& [button, caption] : captions) EXPECT_EQ(button->text(), caption);

  page.northDegField()->setText("12");
  page.northMinField()->setText("0");
  page.northSecField()->setText("0");
  page.eastDegField()->setText("76");
  page.eastMinField()->setText("0");
  page.eastSecField()->setText("0");
  page.detailField()->setText("Well");
  page.addButton()->click();
  // Enter in a field adds as ADD does.
  page.detailField()->setText("Temple");
  // The signal is emitted directly, so this checks its connection to adding, not the handling of a
  // key press. The coordinates are not typed again: the second line shows that adding keeps them
  // in their fields.
  emit page.distanceField()->returnPressed();
  EXPECT_EQ(page.memo()->toPlainText(), "SET-1, 12~0~0, 76~0~0, Well,,\nSET-2, 12~0~0, 76~0~0, Temple,,");
  // The number the next point will get, padded with spaces to four characters.
  EXPECT_EQ(page.serialField()->text(), "   3");

  page.saveCsvButton()->click();
  // The memo separates lines with a bare line feed, while the file ends every line, the last
  // included, with CR LF.
  EXPECT_EQ(drives.get("c/temp/gps1.csv"), "SET-1, 12~0~0, 76~0~0, Well,,\r\nSET-2, 12~0~0, 76~0~0, Temple,,\r\n");
  // Without this the check after loading would pass on the text already there.
  page.memo()->clear();
  page.loadCsvButton()->click();
  EXPECT_EQ(page.memo()->toPlainText(), "SET-1, 12~0~0, 76~0~0, Well,,\nSET-2, 12~0~0, 76~0~0, Temple,,");

  page.helpButton()->click();
  EXPECT_EQ(manual, QStringList{"gps"});
  page.closeButton()->click();
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(host.texts("error").empty());
}

// Save as MIF runs the export `gps mif` runs, Export... the one `gps mif --to FILE` runs: for each
// point set, the page's files and the command's files are the same bytes, and the page says what
// the command prints.
TEST_F(GpsPageAlone, SaveAsMifAndExportWriteWhatGpsMifWrites) {
  struct Path {
    const char* name;
    std::string gisFile;                // empty: Save as MIF, else Export... to this name in c:\temp
    std::vector<std::string> gisFiles;  // what the export writes for it (GeoJSON: a file per layer)
  };
  const std::vector<Path> paths = {
      {"Save as MIF", "", {}},
      {"Export...", "track.geojson", {"track_stations.geojson", "track_traverse.geojson"}},
      {"Export...", "track.kml", {"track.kml"}},
  };
  const std::vector<std::vector<std::string>> sets = {
      {"SET-1, 12~0~0, 76~0~0, Well,45,500", "SET-2, 12~0~36, 76~0~36, Temple,,"},
      // A traverse: the second station placed by angle and distance from the first.
      {"SET-1, 12~0~0, 76~0~0, Start,,", "SET-2, , , Leg,90,1000", "SET-3, 12~1~0, 76~1~0, Fix,,"},
      {"SET-7, 10~30~15.5, 77~45~0, \"Quoted\" point,,"},
  };
  for (const Path& path : paths) {
    if (!path.gisFile.empty() && !gisExportsBuiltIn()) continue;
    // The MIF files and the log are expected from Export... too, beside its GIS files. The case of
    // each name matters: produced() removes the path exactly as written, so on a case-sensitive
    // file system a wrong spelling would leave the file behind for the next run.
    std::vector<std::string> outputs = {"c/temp/gps1.csv",   "c/temp/gps_ln.mif", "c/temp/gps_pt.mid",
                                        "c/temp/gps_Pt.mif", "c/temp/gps_Pt.csv", "c/temp/err.txt"};
    for (const std::string& f : path.gisFiles) outputs.push_back("c/temp/" + f);
    // Reads the outputs and then deletes them, so that the command's run cannot be compared with
    // files the page left. A file that was not written is reported by a marker instead of failing
    // here.
    const auto produced = [&] {
      std::vector<std::string> contents;
      for (const std::string& f : outputs) contents.push_back(drives.exists(f) ? drives.get(f) : "<missing>");
      for (const std::string& f : outputs) std::filesystem::remove(drives.root() / f);
      return contents;
    };
    // For Save as MIF the name is empty and this is just the folder; it is used only when there is
    // a GIS file.
    const std::string target = (drives.temp() / path.gisFile).string();
    for (const std::vector<std::string>& set : sets) {
      const std::string what = std::string(path.name) + " " + path.gisFile + " of " + set.front();
      std::vector<std::string> fromPage;
      std::string pageSaid;
      {
        // A state and page of their own for each set, gone at the end of this block, so nothing
        // carries over from the previous set and the page is destroyed before the command starts.
        ProgramState pageState;
        gui::AppContext pageCtx{host, pageState};
        gui::GpsPage page(pageCtx);
        QStringList memo;
        for (const std::string& line : set) memo << QString::fromStdString(line);
        page.memo()->setPlainText(memo.join('\n'));
        host.clear();
        if (path.gisFile.empty()) {
          page.saveAsMifButton()->click();
        } else {
          gui::exportFileChooser() = [&](const gui::ExportFileQuestion&) { return target; };
          page.exportButton()->click();
          gui::exportFileChooser() = {};
        }
        ASSERT_TRUE(host.texts("error").empty()) << host.texts("error").front() << " " << what;
        if (!path.gisFile.empty()) pageSaid = host.texts("information").back();
        // The log has to be closed before produced() reads and removes err.txt: an open file may
        // still hold back text, and Windows may refuse to delete it.
        pageState.errLog.close();
        fromPage = produced();
      }
      // produced() has just deleted gps1.csv, so the set is written again for the command to read.
      writePointSetFile(set);
      const std::string savedSet = drives.get("c/temp/gps1.csv");
      std::vector<std::string> args = {"gps", "mif"};
      if (!path.gisFile.empty()) args.insert(args.end(), {"--to", target});
      const CliRun run = runCli(args);
      ASSERT_EQ(run.status, 0) << run.err << " " << what;
      if (!path.gisFile.empty()) {
        // A starts-with test on the folder part. For a target ending in track.kml the last 9
        // characters are cut off, which leaves the folder with its separator.
        EXPECT_EQ(pageSaid.rfind("Exported to " + target.substr(0, target.size() - path.gisFile.size()), 0), 0u)
            << pageSaid;
        // The added line end makes the page's message match only where the printed line ends too.
        EXPECT_NE(run.out.find(pageSaid + "\n"), std::string::npos) << pageSaid << " in\n" << run.out;
      }
      std::vector<std::string> fromCommand = produced();
      // The command reads gps1.csv as it stands; the page writes it from the memo first.
      EXPECT_EQ(fromCommand[0], savedSet) << what;
      for (std::size_t i = 0; i < outputs.size(); ++i) {
        // Checked apart from the comparison below, because two missing files would compare equal.
        EXPECT_NE(fromPage[i], "<missing>") << outputs[i] << " of " << what;
        EXPECT_EQ(fromPage[i], fromCommand[i]) << outputs[i] << " of " << what;
      }
    }
  }
}

using CoordsPageAlone = PageAlone;

TEST_F(CoordsPageAlone, ConvertAndCopyThroughTheRows) {
  gui::CoordsPage page(ctx);
  EXPECT_EQ(page.objectName(), "Panel3");
  const gui::CoordinateRowFields& rows = page.rows();
  EXPECT_EQ(rows.deg[0]->objectName(), "deg1");
  EXPECT_EQ(rows.sec[3]->objectName(), "Sec4");
  EXPECT_EQ(rows.dec[2]->objectName(), "dec3");
  // The sign of the degrees covers the minutes as well: -76 and 30 give -(76 + 30/60) = -76.5, not
  // -75.5.
  rows.deg[0]->setText("-76");
  rows.min[0]->setText("30");
  page.convertButton()->click();
  EXPECT_EQ(rows.dec[0]->text(), "-76.50000000");
  // Row 4 was not filled in by the test, so this is its starting value. The text is 12 characters
  // wide with 8 decimals, hence the leading space.
  EXPECT_EQ(rows.dec[3]->text(), " 11.00000000");
  // 153.5 degrees from row 1 to row 2, one from row 3 to row 4, in minutes.
  EXPECT_EQ(page.differenceLabel()->text(), "9210.0  x   60.0");
  page.copyButton(0)->click();
  EXPECT_EQ(host.clipboard, "-76.50000000");
  // The index counts from 0, so this is row 3. The clipboard gets the number without leading
  // spaces.
  page.copyButton(2)->click();
  EXPECT_EQ(host.clipboard, "10.00000000");
}

using ViewerPageAlone = PageAlone;

TEST_F(ViewerPageAlone, LoadNextAndFileOut) {
  std::string text;
  // Enough rows for at least two different pages; the ASSERT_NE below stops the test if that no
  // longer holds.
  for (int i = 1; i <= 3000; ++i) text += "Row " + std::to_string(i) + "\r\n";
  drives.put("c/temp/rows.txt", text);
  gui::viewerFileChooser() = [this](const ViewerOpenDialog&) -> std::optional<std::string> {
    return (drives.temp() / "rows.txt").string();
  };
  gui::ViewerPage page(ctx);
  EXPECT_EQ(page.objectName(), "BoxBIGF");
  EXPECT_EQ(page.display()->objectName(), "rebigf");
  // The pages as the viewer reads them, shown without their last line end.
  BigFileViewer ref;
  // A second reader with its own position supplies the expected pages, so the test checks the
  // page's use of the viewer and does not fix a page size.
  ref.open((drives.temp() / "rows.txt").string());
  const auto shown = [](std::string page) {
    while (!page.empty() && (page.back() == '\n' || page.back() == '\r')) page.pop_back();
    return gui::displayText(page);
  };
  // The order matters: each next() moves the reader on, and page1 is initialised before page2.
  const QString page1 = shown(ref.next()), page2 = shown(ref.next());
  ASSERT_NE(page1, page2);

  page.loadButton()->click();
  ASSERT_TRUE(host.texts("error").empty()) << host.texts("error").front();
  EXPECT_EQ(page.display()->toPlainText(), page1);
  EXPECT_TRUE(page.placeLabel()->text().startsWith("rows.txt"));
  page.nextButton()->click();
  EXPECT_EQ(page.display()->toPlainText(), page2);
  page.topButton()->click();
  EXPECT_EQ(page.display()->toPlainText(), page1);

  page.fileOutButton()->click();
  // The page itself is never shown, so isVisible() would be false either way. isHidden() tells
  // whether the box was hidden explicitly.
  EXPECT_FALSE(page.fileOutBox()->isHidden());
  EXPECT_EQ(page.extractFileField()->text(), QString::fromStdString(state.currentFile));
  page.fileOutCloseButton()->click();
  EXPECT_TRUE(page.fileOutBox()->isHidden());
  // Closing the file-out box asks for Page1; the fixture only records the request.
  EXPECT_EQ(pages, QStringList{"Page1"});
  page.helpButton()->click();
  page.closeButton()->click();
  EXPECT_EQ(manual, QStringList{"viewer"});
  EXPECT_EQ(closed, 1);
}

using NumericsPageAlone = PageAlone;

TEST_F(NumericsPageAlone, CellsComputeAndCopy) {
  gui::NumericsPage page(ctx);
  EXPECT_EQ(page.cellSizeField()->text(), "0");
  page.cellsBox()->setEditText("3000");  // a change of the cells computes
  // 1 / 3000 to eight decimals, so the degrees stand at 1 before the test changes them.
  EXPECT_EQ(page.cellSizeField()->text(), "0.00033333");
  page.degreesBox()->setEditText("0.25");  // the degrees alone do not
  EXPECT_EQ(page.cellSizeField()->text(), "0.00033333");
  page.computeButton()->click();
  // 0.25 / 3000 = 0.0000833..., now that the new degrees are taken in.
  EXPECT_EQ(page.cellSizeField()->text(), "0.00008333");
  page.copyButton()->click();
  EXPECT_EQ(host.clipboard, "0.00008333");
}

using CalcPageAlone = PageAlone;

TEST_F(CalcPageAlone, KeypadAndKeyboardDriveTheDisplay) {
  gui::CalcPage page(ctx);
  // Called by the test itself before the display is read, since no main window is built here.
  page.calc().mainWindowCreated();
  EXPECT_EQ(page.display()->text(), "0");
  for (const char* name : {"TwoButton", "PlusButton", "ThreeButton", "EqualButton"}) {
    gui::requireChild<QPushButton>(&page, name)->click();
  }
  EXPECT_EQ(page.display()->text(), "5");
  // Keys typed into the keyboard field reach the calculator; a letter is refused.
  QTest::keyClicks(page.keyboardField(), "*4x");
  // Return works as the equals key, and the calculation goes on from the result shown: 5 * 4 = 20.
  QTest::keyClick(page.keyboardField(), Qt::Key_Return);
  EXPECT_EQ(page.display()->text(), "20");
}

// A control the program must find and does not have stops it at once, naming the control.
TEST(RequireChild, FindsByNameOrFailsNamingTheControl) {
  QWidget root;
  root.setObjectName("SCR");
  auto* field = gui::makeField(&root, "EDCODE", "x");
  EXPECT_EQ(gui::requireChild<QLineEdit>(&root, "EDCODE"), field);
  // Gives the message of the failed lookup, or a fixed text if it succeeds, so both outcomes can
  // be compared as strings. Exceptions not derived from std::logic_error pass through and fail the
  // test.
  const auto failure = [&](auto lookUp) -> std::string {
    try {
      lookUp();
    } catch (const std::logic_error& e) {
      return e.what();
    }
    return "no failure";
  };
  // One letter short of the real name: the match must be exact, not by prefix.
  EXPECT_EQ(failure([&] { gui::requireChild<QLineEdit>(&root, "EDCOD"); }),
            "the window has no control \"EDCOD\" under \"SCR\"");
  // Of the wrong kind is as missing.
  EXPECT_EQ(failure([&] { gui::requireChild<QPushButton>(&root, "EDCODE"); }),
            "the window has no control \"EDCODE\" under \"SCR\"");
  QTabWidget notebook;
  notebook.setObjectName("TNB");
  // The notebook takes ownership of the new widget. Pages are looked up by this caption, and a
  // failure puts "page" before it in the message.
  notebook.addTab(new QWidget, "Page6");
  EXPECT_NE(gui::requirePage(&notebook, "Page6"), nullptr);
  EXPECT_EQ(failure([&] { gui::requirePage(&notebook, "Page9"); }),
            "the window has no control \"page Page9\" under \"TNB\"");
}

}  // namespace
}  // namespace parvell::testing
