#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBrowser>
#include <cmath>
#include <functional>

#include "gui_harness.h"
#include "picture_box.h"
#include "tool_layout.h"
#include "tool_page_layout.h"
#include "util/numbers.h"

namespace parvell::testing {
namespace {

using Lines = std::vector<std::string>;

class GpsPage : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    trigger("Gpstocsv1");
  }
  QString memo() const { return need<QPlainTextEdit>("Memgps")->toPlainText(); }
  void type(const char* field, const QString& text) const {
    auto* e = need<QLineEdit>(QString::fromLatin1(field));
    ASSERT_TRUE(e);
    e->clear();
    // Letters beyond ASCII have no key of their own in QTest: each is typed as the text of a key
    // press, as an input method sends it.
    for (const QChar c : text) {
      if (c.unicode() < 0x80) {
        QTest::keyClicks(e, QString(c));
        continue;
      }
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(e, &press);
      QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(e, &release);
    }
  }
  // Types a station into the entry box and presses ADD.
  void add(const QString& n, const QString& e, const QString& name, const QString& angle, const QString& dist) const {
    const QStringList north = n.split(' '), east = e.split(' ');
    type("EDYD", north[0]);
    type("EDYM", north[1]);
    type("edys", north[2]);
    type("EDXD", east[0]);
    type("EDXM", east[1]);
    type("EDXs", east[2]);
    type("edgpsloc", name);
    type("edang", angle);
    type("eddist", dist);
    click("Butgpsadd");
  }
  QImage preview() const { return need<gui::PictureBox>("IMG")->image(); }
};

TEST_F(GpsPage, ControlsAndTheirPlaces) {
  EXPECT_EQ(page("TNB"), "Page6");
  EXPECT_TRUE(need("Boxgps")->isVisible());

  const std::vector<std::tuple<const char*, const char*, bool>> buttons = {
      {"Butgpsadd", "ADD", true},          {"Butnews", "New Set", false},       {"butsavecsv", "Save CSV", true},
      {"Butopenfile", "Open file", false}, {"Butsavexy", "Save XY", true},      {"Butloadcsv", "Load CSV", true},
      {"Butsavemif", "Save MIF", false},   {"Butloadfile", "Load file", false}, {"Butmifline", "Save as MIF", true},
      {"Butexport", "Export...", true},    {"Buthelp1", "HELP", true},          {"Butgpsclose", "CLOSE", true}};
  for (const auto& [name, caption, enabled] : buttons) {
    auto* b = need<QPushButton>(QString::fromLatin1(name));
    ASSERT_TRUE(b) << name;
    EXPECT_EQ(b->text(), caption) << name;
    EXPECT_EQ(b->isEnabled(), enabled) << name;
    EXPECT_EQ(b->parentWidget()->objectName(), name == std::string("Butgpsadd") ? "Boxinp" : "Boxbut1") << name;
  }
  const std::vector<std::tuple<const char*, const char*, int>> fields = {
      {"Edset", "SET-", 6}, {"Edsl", "   1", 6}, {"edgpsloc", "Point name", 32767},
      {"EDYD", "", 6},      {"EDYM", "", 6},     {"edys", "", 6},
      {"EDXD", "", 6},      {"EDXM", "", 6},     {"EDXs", "", 6},
      {"edang", "", 6},     {"eddist", "", 6}};
  for (const auto& [name, text, limit] : fields) {
    auto* e = need<QLineEdit>(QString::fromLatin1(name));
    ASSERT_TRUE(e) << name;
    EXPECT_EQ(e->text(), text) << name;
    EXPECT_EQ(e->maxLength(), limit) << name;
    EXPECT_EQ(e->parentWidget()->objectName(), "Boxinp") << name;
  }
  EXPECT_EQ(memo(), "");
  EXPECT_EQ(need<QLabel>("Lblcount")->text(), "...");
  EXPECT_FALSE(need<QCheckBox>("CBLabel")->isChecked());

  // Placed at start in proportion to the tools window's client area; the labels the layout
  // does not list keep their design places.
  const ProgramState& st = program->state();
  const ToolLayout layout = layOutToolPages(st.toolsClientWidth, st.toolsClientHeight);
  for (const ToolPlacement& p : layout.placements) {
    if (p.page != ToolPage::Gps) continue;
    QWidget* w = need(QString::fromLatin1(p.name.data(), static_cast<qsizetype>(p.name.size())));
    ASSERT_TRUE(w) << p.name;
    if (p.label) {
      EXPECT_EQ(w->pos(), QPoint(p.place.left, p.place.top)) << p.name;
    } else {
      EXPECT_EQ(w->geometry(), QRect(p.place.left, p.place.top, p.place.width, p.place.height)) << p.name;
    }
  }
  EXPECT_EQ(need<QLabel>("LBL1")->text(), "SET1, Y, X, Detail, Ang, Dist.");
  EXPECT_EQ(need<QLabel>("LBL2")->text(), "Can load CSV files of same structure ");
  EXPECT_EQ(need<QLabel>("LBL3")->text(), " ");
  EXPECT_EQ(need<QLabel>("LBL4")->text(), " ");
  EXPECT_EQ(preview().size(), need("IMG")->size());
  shot("gps-page", scr2());

  click("Butgpsclose");
  EXPECT_FALSE(scr2()->isVisible());
  EXPECT_TRUE(scr()->isVisible());
}

TEST_F(GpsPage, AddSaveAndSaveAsMif) {
  // The serial and the other fields are typed as a user would; the field limits hold.
  type("Edsl", "  7  99");
  EXPECT_EQ(need<QLineEdit>("Edsl")->text(), "  7  9");
  type("Edsl", "   1");
  add("12 0 0", "76 0 0", "Well", "45", "500");
  EXPECT_EQ(need<QLineEdit>("Edsl")->text(), "   2");
  add("12 0 36", "76 0 36", "Temple", "", "");
  EXPECT_EQ(need<QLineEdit>("Edsl")->text(), "   3");
  EXPECT_EQ(memo(), "SET-1, 12~0~0, 76~0~0, Well,45,500\nSET-2, 12~0~36, 76~0~36, Temple,,");

  click("butsavecsv");
  EXPECT_EQ(drives.get("c/temp/gps1.csv"),
            "SET-1, 12~0~0, 76~0~0, Well,45,500\r\nSET-2, 12~0~36, 76~0~36, Temple,,\r\n");
  EXPECT_EQ(host.texts("information"), Lines{"Contents saved to file c:\\temp\\gps1.csv..."});

  host.clear();
  need<QCheckBox>("CBLabel")->setChecked(true);
  click("Butmifline");
  EXPECT_TRUE(host.texts("error").empty()) << host.texts("error").front();
  EXPECT_EQ(host.texts("warningYes"), Lines{"=x-x,y-y=     76.0000     76.0100     12.0000     12.0100"});
  EXPECT_EQ(host.texts("information"), Lines{"Waiting..."});
  EXPECT_EQ(program->state().currentFile, "c:\\temp\\gps1.csv");
  EXPECT_EQ(need<QLabel>("Lblcount")->text(), "SET-2\",\"Temple\"");
  EXPECT_EQ(drives.get("c/temp/gps_pt.mid"), "\"SET-1\",\"Well\"\r\n\"SET-2\",\"Temple\"\r\n\"\",\"\"\r\n");
  for (const char* name : {"gps_ln.mif", "gps_Pt.mif", "gps_Pt.csv"})
    EXPECT_TRUE(drives.exists(std::string("c/temp/") + name));
  EXPECT_EQ(drives.get("c/temp/err.txt").size(), 3 * 70u);

  // The preview, a map: the first fix (magenta) at the bottom left, the end of its leg 500 m to
  // the north-east and the second fix (both final stations, lime) towards the top right, joined by
  // a black line.
  const QImage img = preview();
  const int w = img.width(), h = img.height();
  const QColor magenta(255, 0, 255), lime(0, 255, 0), black(0, 0, 0);
  EXPECT_EQ(img.pixelColor(1, h - 2), magenta);
  EXPECT_EQ(img.pixelColor(w - 1, 3), lime);  // beside the line that ends in the corner
  const double legEnd = (76.01 - (76 + 500.0 / 110000 * std::sqrt(0.5))) / 0.01;
  EXPECT_EQ(img.pixelColor(static_cast<int>((1 - legEnd) * w), static_cast<int>(legEnd * h)), lime);
  const int midX = static_cast<int>((2 - legEnd) * w / 2), midY = static_cast<int>(legEnd * h / 2);
  int dark = 0;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) dark += img.pixelColor(midX + dx, midY + dy) == black;
  EXPECT_GT(dark, 0) << "the leg between the stations";
  shot("gps-preview", scr2());
}

// The preview is a map, not its mirror image: four stations at the corners of a box, walked
// south-west, south-east, north-east, north-west, then two fixes that widen the extent. The
// legs south-east to north-east stand on the right, the north-east station top right; no leg
// joins the west side.
TEST_F(GpsPage, PreviewPutsTheNorthEastStationTopRight) {
  need<QPlainTextEdit>("Memgps")->setPlainText(
      QStringLiteral("SW, 12~0~36, 76~0~36, sw,,\nSE, 12~0~36, 76~1~48, se,,\nNE, 12~1~48, 76~1~48, ne,,\n"
                     "NW, 12~1~48, 76~0~36, nw,,\nA, 12~0~0, 76~0~0, a,,\nB, 12~2~24, 76~2~24, b,,"));
  need<QCheckBox>("CBLabel")->setChecked(true);
  click("Butmifline");
  ASSERT_TRUE(host.texts("error").empty()) << host.texts("error").front();
  const QImage img = preview();
  const int w = img.width(), h = img.height();
  const QColor lime(0, 255, 0), black(0, 0, 0);
  const auto darkNear = [&](double fx, double fy) {
    int dark = 0;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        dark += img.pixelColor(static_cast<int>(fx * w) + dx, static_cast<int>(fy * h) + dy) == black;
    return dark;
  };
  // Beside the legs that meet at each marker.
  EXPECT_EQ(img.pixelColor(static_cast<int>(0.75 * w) + 2, static_cast<int>(0.25 * h) + 3), lime)
      << "north-east, top right";
  EXPECT_EQ(img.pixelColor(static_cast<int>(0.25 * w) - 2, static_cast<int>(0.75 * h) - 3), lime)
      << "south-west, bottom left";
  EXPECT_GT(darkNear(0.75, 0.5), 0) << "the leg south-east to north-east, on the right";
  EXPECT_GT(darkNear(0.5, 0.75), 0) << "the leg south-west to south-east, at the bottom";
  EXPECT_EQ(darkNear(0.25, 0.5), 0) << "no leg on the west side";
  shot("gps-preview-box", scr2());
}

// The labels of the stations at the east edge stay whole on the preview: the north-east
// station's label stands to the left of its marker (right of it, it would lie wholly past the
// edge), the south-east one's to the left and above; the markers stay in the corners. The legs
// run along the east and south edges, clear of the labels.
TEST_F(GpsPage, LabelsOfTheEasternmostStationsLieInsideThePreview) {
  need<QPlainTextEdit>("Memgps")->setPlainText(
      QStringLiteral("NE, 12~1~0, 76~1~0, far east,,\nSE, 12~0~0, 76~1~0, south east,,\nSW, 12~0~0, 76~0~0, sw,,"));
  need<QCheckBox>("CBLabel")->setChecked(true);
  click("Butmifline");
  ASSERT_TRUE(host.texts("error").empty()) << host.texts("error").front();
  const QImage img = preview();
  const int w = img.width(), h = img.height();
  const QColor lime(0, 255, 0), black(0, 0, 0);
  EXPECT_EQ(img.pixelColor(w - 2, 2), lime) << "the north-east marker, top right";
  EXPECT_EQ(img.pixelColor(w - 2, h - 2), lime) << "the south-east marker, bottom right";
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(std::min(w, h) * 0.02))));
  const QFontMetrics metrics(font);
  // The columns that hold black between rows top and bottom, in the east half (the south-west
  // station's label stands at the bottom left).
  const auto blackSpan = [&](int top, int bottom) {
    int first = w, last = -1;
    for (int y = std::max(0, top); y < std::min(h, bottom); ++y) {
      for (int x = w / 2; x < w; ++x) {
        if (img.pixelColor(x, y) != black) continue;
        first = std::min(first, x);
        last = std::max(last, x);
      }
    }
    return std::pair{first, last};
  };
  struct Label {
    const char* what;
    QString text;
    int top, bottom;
  };
  const int textHeight = metrics.height();
  const std::vector<Label> labels = {
      {"north-east", QStringLiteral("NE\",\"far east"), 0, textHeight + 4},
      {"south-east", QStringLiteral("SE\",\"south east"), h - textHeight - 12, h - 4},
  };
  for (const Label& l : labels) {
    SCOPED_TRACE(l.what);
    const auto [first, last] = blackSpan(l.top, l.bottom);
    ASSERT_GE(last, 0) << "the label is drawn on the preview";
    // All of the label's run of text, ending west of the marker (which is lime, not black).
    EXPECT_GE(last - first + 1, metrics.horizontalAdvance(l.text) * 3 / 4);
    EXPECT_LT(last, w - static_cast<int>(0.005 * w));
  }
  shot("gps-preview-east-labels", scr2());
}

// Export... stands in the second column below Save as MIF, inside the button box, clear of every
// other control of the box, from a small screen to a large one.
TEST_F(GpsPage, ExportButtonFitsTheButtonBoxAtEverySize) {
  auto* box = need("Boxbut1");
  auto* exportButton = need("Butexport");
  auto* saveAsMif = need("Butmifline");
  ASSERT_TRUE(box && exportButton && saveAsMif);
  for (auto [w, h] : std::vector<std::pair<int, int>>{
           {800, 560}, {1026, 700}, {1030, 700}, {1280, 946}, {1270, 700}, {1600, 900}, {1920, 1040}, {3840, 2100}}) {
    gui::applyToolLayout(program->context(), QSize(w, h));
    const QRect at = exportButton->geometry();
    EXPECT_EQ(at.left(), saveAsMif->geometry().left()) << w << "x" << h;
    EXPECT_EQ(at.width(), saveAsMif->geometry().width()) << w << "x" << h;
    EXPECT_GE(at.top(), saveAsMif->geometry().bottom()) << w << "x" << h;
    EXPECT_TRUE(QRect(QPoint(0, 0), box->size()).contains(at)) << w << "x" << h;
    for (QWidget* other : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (other == exportButton) continue;
      EXPECT_FALSE(other->geometry().intersects(at)) << other->objectName().toStdString() << " at " << w << "x" << h;
    }
  }
}

// The six-character limit is for typing: the serials after 999999 are shown in full and go on
// counting, never cut back to "100000".
TEST_F(GpsPage, SerialPastSixDigitsShownInFull) {
  auto* edsl = need<QLineEdit>("Edsl");
  ASSERT_TRUE(edsl);
  type("Edsl", "999999");
  add("12 0 0", "76 0 0", "A", "", "");
  EXPECT_EQ(edsl->text(), "1000000");
  add("12 0 1", "76 0 1", "B", "", "");
  EXPECT_EQ(edsl->text(), "1000001");
  add("12 0 2", "76 0 2", "C", "", "");
  EXPECT_EQ(memo(),
            "SET-999999, 12~0~0, 76~0~0, A,,\nSET-1000000, 12~0~1, 76~0~1, B,,\n"
            "SET-1000001, 12~0~2, 76~0~2, C,,");

  // Back to a short serial, typing is limited to six characters again.
  type("Edsl", "   5");
  add("12 0 3", "76 0 3", "D", "", "");
  EXPECT_EQ(edsl->text(), "   6");
  type("Edsl", "12345678");
  EXPECT_EQ(edsl->text(), "123456");
}

TEST_F(GpsPage, LoadCsvSaveXyAndAMissingFile) {
  need<QPlainTextEdit>("Memgps")->setPlainText("kept");
  click("Butloadcsv");
  EXPECT_EQ(host.texts("information"), Lines{"Load file c:\\temp\\gps1.csv now..."});
  EXPECT_EQ(host.texts("error"), Lines{fileError("File not found", "c:\\temp\\Gps1.csv", "c/temp/Gps1.csv")});
  EXPECT_EQ(memo(), "kept");

  host.clear();
  drives.put("c/temp/GPS1.csv", "SET-1, 12~30~15, 76~45~10, Well,45,100\r\rabc");
  click("Butloadcsv");
  EXPECT_TRUE(host.texts("error").empty());
  EXPECT_EQ(memo(), "SET-1, 12~30~15, 76~45~10, Well,45,100\n\nabc");
  click("Butsavexy");
  EXPECT_EQ(drives.get("c/temp/gpsdxy.txt"),
            "SET-1, 12.50416667, 76.75277778,  Well,45,100\r\n"
            ",  0.00000000,  0.00000000, \r\n"
            "abc,  0.00000000,  0.00000000, \r\n");
  EXPECT_EQ(host.texts("information").back(), "Contents saved as Dec xy c:\\temp\\gpsdxy.txt...");

  // ADD after hand editing makes one new last line, whether or not the text ends in a line end.
  need<QPlainTextEdit>("Memgps")->setPlainText("typed by hand\n");
  click("Butgpsadd");
  EXPECT_EQ(memo(), "typed by hand\nSET-1, ~~, ~~, Point name,,");
}

// An empty memo has no station to export: Save as MIF and Export... say so and write nothing, so
// the point set saved earlier and the MapInfo files of the last export stay byte for byte.
TEST_F(GpsPage, EmptyMemoExportsNothing) {
  const std::string saved = "SET-1, 12~0~0, 76~0~0, Well,45,500\r\n";
  drives.put("c/temp/gps1.csv", saved);
  drives.put("c/temp/gps_pt.mid", "earlier\r\n");
  const std::string log = drives.get("c/temp/err.txt");
  for (const QString memoText : {QString(), QStringLiteral("\n  \n")}) {
    for (const char* button : {"Butmifline", "Butexport"}) {
      host.clear();
      need<QPlainTextEdit>("Memgps")->setPlainText(memoText);
      click(QString::fromLatin1(button));
      EXPECT_EQ(host.texts("information"), Lines{"No points to export..."}) << button;
      EXPECT_TRUE(host.texts("error").empty()) << button;
      EXPECT_TRUE(host.texts("warningYes").empty()) << button;  // no extent box
      EXPECT_EQ(drives.get("c/temp/gps1.csv"), saved) << button;
      EXPECT_EQ(drives.get("c/temp/gps_pt.mid"), "earlier\r\n") << button;
      EXPECT_FALSE(drives.exists("c/temp/gps_ln.mif")) << button;
      EXPECT_EQ(drives.get("c/temp/err.txt"), log) << button;
      EXPECT_EQ(need<QLabel>("Lblcount")->text(), "...") << button;
    }
  }
}

// Enter in an entry field adds the station as ADD does, and Enter on a focused button presses it.
TEST_F(GpsPage, EnterAddsAndPressesTheFocusedButton) {
  type("EDYD", "12");
  type("EDXD", "76");
  auto* north = need<QLineEdit>("EDYD");
  north->setFocus();
  QTest::keyClick(north, Qt::Key_Return);
  EXPECT_EQ(memo(), "SET-1, 12~~, 76~~, Point name,,");
  QTest::keyClick(need<QLineEdit>("eddist"), Qt::Key_Enter);
  EXPECT_EQ(memo().count('\n'), 1);

  auto* save = need<QPushButton>("butsavecsv");
  save->setFocus();
  QTest::keyClick(save, Qt::Key_Return);
  EXPECT_EQ(host.texts("information"), Lines{"Contents saved to file c:\\temp\\gps1.csv..."});
  host.clear();
  auto* add = need<QPushButton>("Butgpsadd");
  QTest::keyClick(add, Qt::Key_Enter);
  EXPECT_EQ(memo().count('\n'), 2);
}

// The detail field's first text is a prompt: focused by a click or by Tab, it is selected, so
// typing replaces it; a detail the user typed is not selected again.
TEST_F(GpsPage, PointNameIsReplacedByTyping) {
  scr2()->activateWindow();
  auto* detail = need<QLineEdit>("edgpsloc");
  QTest::mouseClick(detail, Qt::LeftButton, {}, QPoint(5, detail->height() / 2));
  QApplication::processEvents();
  EXPECT_TRUE(detail->hasFocus());
  EXPECT_EQ(detail->selectedText(), "Point name");
  QTest::keyClicks(detail, "Well");
  EXPECT_EQ(detail->text(), "Well");

  need<QLineEdit>("Edsl")->setFocus();
  QTest::mouseClick(detail, Qt::LeftButton, {}, QPoint(detail->width() - 3, detail->height() / 2));
  QApplication::processEvents();
  EXPECT_EQ(detail->selectedText(), "");
  QTest::keyClicks(detail, "s");
  EXPECT_EQ(detail->text(), "Wells");
}

// At every window size the GPS page's visible controls stand apart and every button's caption
// fits its button, after an export with labels on (the count label then holds a long label).
TEST_F(GpsPage, NothingOverlapsAtAnySize) {
  need<QPlainTextEdit>("Memgps")->setPlainText(
      QStringLiteral("SET-1, 12~0~0, 76~0~0, Well,45,500\nSET-3, 12~0~36, 76~0~36, Tank with a long name,,"));
  need<QCheckBox>("CBLabel")->setChecked(true);
  click("Butmifline");
  ASSERT_TRUE(host.texts("error").empty()) << host.texts("error").front();
  EXPECT_EQ(need<QLabel>("Lblcount")->text(), "SET-3\",\"Tank with a long name\"");

  auto* boxgps = need("Boxgps");
  const std::vector<QSize> sizes = {{1024, 700}, {1280, 720},  {1366, 768},  {1440, 900},
                                    {1600, 900}, {1920, 1080}, {2560, 1440}, {3840, 2160}};
  for (const QSize size : sizes) {
    scr2()->showNormal();
    scr2()->resize(size);
    QApplication::processEvents();
    const QString at = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    // The controls a user sees and works: everything but the boxes that hold them.
    std::vector<QWidget*> controls;
    for (QWidget* w : boxgps->findChildren<QWidget*>()) {
      if (qobject_cast<QGroupBox*>(w) || !w->isVisibleTo(boxgps) || w->parentWidget() == nullptr) continue;
      const QString parent = w->parentWidget()->objectName();
      if (parent != "Boxgps" && parent != "Boxinp" && parent != "Boxbut1") continue;  // parts of a memo
      controls.push_back(w);
    }
    ASSERT_GT(controls.size(), 30u);
    for (std::size_t i = 0; i < controls.size(); ++i) {
      const QRect a(controls[i]->mapTo(scr2(), QPoint(0, 0)), controls[i]->size());
      EXPECT_TRUE(boxgps->rect().contains(QRect(controls[i]->mapTo(boxgps, QPoint(0, 0)), controls[i]->size())))
          << controls[i]->objectName().toStdString() << " leaves the panel at " << at.toStdString();
      for (std::size_t j = i + 1; j < controls.size(); ++j) {
        const QRect b(controls[j]->mapTo(scr2(), QPoint(0, 0)), controls[j]->size());
        EXPECT_FALSE(a.intersects(b)) << controls[i]->objectName().toStdString() << " and "
                                      << controls[j]->objectName().toStdString() << " at " << at.toStdString();
      }
      if (auto* b = qobject_cast<QAbstractButton*>(controls[i])) {
        const QFontMetrics m(b->font());
        const int text = m.horizontalAdvance(b->text());
        EXPECT_LE(text, b->width() - 4) << b->objectName().toStdString() << " at " << at.toStdString();
        EXPECT_LE(m.height(), b->height()) << b->objectName().toStdString() << " at " << at.toStdString();
        EXPECT_GE(m.height(), 8) << b->objectName().toStdString() << " at " << at.toStdString();
      }
    }
    shot(QStringLiteral("gps-page-") + at, scr2());
  }
}

// Save CSV on a memo without a station (after a restart, say) says so and writes nothing: the
// day's saved gps1.csv is never emptied by it.
TEST_F(GpsPage, SaveCsvOnAnEmptyMemoKeepsTheSavedSet) {
  const std::string saved = "SET-1, 12~0~0, 76~0~0, Well,45,500\r\nSET-2, 12~0~36, 76~0~36, Temple,,\r\n";
  drives.put("c/temp/gps1.csv", saved);
  for (const QString& memoText : {QString(), QStringLiteral("\n  \n")}) {
    host.clear();
    need<QPlainTextEdit>("Memgps")->setPlainText(memoText);
    click("butsavecsv");
    EXPECT_EQ(host.texts("information"), Lines{"No points to save..."});
    EXPECT_TRUE(host.texts("error").empty());
    EXPECT_EQ(drives.get("c/temp/gps1.csv"), saved);
  }
  shot("gps-save-empty", scr2());
}

// Stations added or edited since the last save are never lost without a question: closing the
// tools window (its CLOSE, its close box) or ending the program (File -> Exit, EXIT) asks Save /
// Discard / Cancel. Cancel keeps the window and the memo, Save writes gps1.csv first, Discard
// closes; nothing unsaved closes without a word.
TEST_F(GpsPage, UnsavedStationsAskBeforeClosing) {
  struct Case {
    const char* what;
    std::function<void()> close;
    bool endsProgram;
  };
  const std::vector<Case> cases = {
      {"CLOSE", [this] { click("Butgpsclose"); }, false},
      {"the tools window's close box", [this] { scr2()->close(); }, false},
      {"File -> Exit",
       [this] {
         scr2()->hide();  // back on the main window as CLOSE would leave it, without its question
         scr()->show();
         trigger("Exi1");
       },
       true},
      {"the main window's close box",
       [this] {
         scr2()->hide();
         scr()->show();
         scr()->close();
       },
       true},
  };
  const std::string question = "The point set has stations that are not saved. Save them to c:\\temp\\gps1.csv?";
  for (const Case& c : cases) {
    for (const SaveAnswer answer : {SaveAnswer::Cancel, SaveAnswer::Discard, SaveAnswer::Save}) {
      SCOPED_TRACE(std::string(c.what) + " answered " + std::to_string(static_cast<int>(answer)));
      program.reset();
      drives.put("c/temp/gps1.csv", "earlier\r\n");
      start();
      trigger("Gpstocsv1");
      host.clear();
      // Answered after the first Save / Discard / Cancel: a later close goes on.
      host.saveAnswer = answer;
      add("12 0 0", "76 0 0", "Well", "", "");
      c.close();
      EXPECT_EQ(host.texts("askSave"), Lines{question});
      EXPECT_EQ(c.endsProgram ? program->ended() : !scr2()->isVisible(), answer != SaveAnswer::Cancel);
      EXPECT_EQ(memo(), "SET-1, 12~0~0, 76~0~0, Well,,");
      EXPECT_EQ(drives.get("c/temp/gps1.csv"),
                answer == SaveAnswer::Save ? "SET-1, 12~0~0, 76~0~0, Well,,\r\n" : "earlier\r\n");
      if (answer == SaveAnswer::Cancel) {
        EXPECT_TRUE(c.endsProgram ? scr()->isVisible() : scr2()->isVisible());
        EXPECT_FALSE(program->ended());
        if (std::string(c.what) == "CLOSE") shot("gps-unsaved-cancelled", scr2());
      }
    }
  }

  // Nothing unsaved: a saved set, a loaded one, an edit undone by hand, an empty memo.
  program.reset();
  start();
  trigger("Gpstocsv1");
  host.clear();
  host.saveAnswer = SaveAnswer::Cancel;
  const auto closesWithoutAsking = [&](const char* what) {
    SCOPED_TRACE(what);
    click("Butgpsclose");
    EXPECT_FALSE(scr2()->isVisible());
    EXPECT_TRUE(host.texts("askSave").empty());
    trigger("Gpstocsv1");
  };
  closesWithoutAsking("empty memo");
  add("12 0 0", "76 0 0", "Well", "", "");
  click("butsavecsv");
  closesWithoutAsking("saved");
  click("Butloadcsv");
  closesWithoutAsking("loaded");
  click("Butmifline");
  closesWithoutAsking("exported");
  // An edit by hand is an edit: asked about.
  need<QPlainTextEdit>("Memgps")->setPlainText(memo() + QStringLiteral("\nSET-2, 12~0~1, 76~0~1, Tank,,"));
  click("Butgpsclose");
  EXPECT_EQ(host.texts("askSave").size(), 1u);
  EXPECT_TRUE(scr2()->isVisible());
}

// A comma typed into Detail or the set name is written as a blank: the record keeps six fields,
// so the station lands 500 m along its bearing of 45 degrees, not 45 m north, and its label is
// the whole name.
TEST_F(GpsPage, CommaInDetailOrSetIsWrittenAsABlank) {
  type("Edset", "A,B-");
  add("12 0 0", "76 0 0", "BM 12, near school", "45", "500");
  type("Edset", "SET-");
  add("12 0 36", "76 0 36", "Temple", "", "");
  EXPECT_EQ(memo(), "A B-1, 12~0~0, 76~0~0, BM 12  near school,45,500\nSET-2, 12~0~36, 76~0~36, Temple,,");
  click("Butmifline");
  ASSERT_TRUE(host.texts("error").empty()) << host.texts("error").front();
  const std::string mid = drives.get("c/temp/gps_pt.mid");
  EXPECT_EQ(mid.substr(0, mid.find('\r')), "\"A B-1\",\"BM 12  near school\"");
  const std::string csv = drives.get("c/temp/gps_Pt.csv");
  // Entry 1 ends its leg of 500 m at 45 degrees.
  const double d = 500.0 / 110000 * std::sqrt(0.5);
  EXPECT_NE(csv.find(formatReal(11, 8, 76 + d) + "," + formatReal(11, 8, 12 + d)), std::string::npos) << csv;
}

// A name typed in Devanagari (or with a letter and its combining mark) is kept whole: Save CSV
// writes the set as UTF-8 behind a byte-order mark, Load CSV shows it again as typed; a set whose
// letters all fit the code page is written in single bytes, as ever.
TEST_F(GpsPage, DevanagariTypedInDetailSurvivesSaveAndLoad) {
  const QString qutub = QString::fromUtf8(
      "\xE0\xA4\x95\xE0\xA5\x81\xE0\xA4\xA4\xE0\xA5\x81\xE0\xA4\xAC "
      "\xE0\xA4\xAE\xE0\xA5\x80\xE0\xA4\xA8\xE0\xA4\xBE\xE0\xA4\xB0");
  add("28 31 28", "77 11 7", qutub, "", "");
  add("28 31 29", "77 11 8", QStringLiteral("Wu\u0308rzburg"), "", "");
  click("butsavecsv");
  EXPECT_EQ(host.texts("information"), Lines{"Contents saved to file c:\\temp\\gps1.csv..."});
  EXPECT_EQ(drives.get("c/temp/gps1.csv"), "\xEF\xBB\xBFSET-1, 28~31~28, 77~11~7, " + qutub.toStdString() +
                                               ",,\r\nSET-2, 28~31~29, 77~11~8, W\xC3\xBCrzburg,,\r\n");
  need<QPlainTextEdit>("Memgps")->setPlainText(QString());
  click("Butloadcsv");
  EXPECT_EQ(memo(), "SET-1, 28~31~28, 77~11~7, " + qutub + ",,\nSET-2, 28~31~29, 77~11~8, W\u00FCrzburg,,");
  type("edgpsloc", qutub);
  // Save as MIF: the count label and the preview's labels show the name as typed.
  need<QCheckBox>("CBLabel")->setChecked(true);
  click("Butmifline");
  ASSERT_TRUE(host.texts("error").empty()) << host.texts("error").front();
  EXPECT_EQ(need<QLabel>("Lblcount")->text(), QStringLiteral("SET-2\",\"W\u00FCrzburg\""));
  EXPECT_NE(drives.get("c/temp/gps_Pt.mif").find("Charset \"UTF-8\""), std::string::npos);
  EXPECT_EQ(drives.get("c/temp/gps_pt.mid").substr(0, 9 + qutub.toUtf8().size()), "\"SET-1\",\"" + qutub.toStdString());
  shot("gps-devanagari", scr2());

  // Without the Devanagari line the set fits the code page again: single bytes, no mark.
  need<QPlainTextEdit>("Memgps")->setPlainText(QStringLiteral("SET-2, 28~31~29, 77~11~8, Wu\u0308rzburg,,"));
  click("butsavecsv");
  EXPECT_EQ(drives.get("c/temp/gps1.csv"), "SET-2, 28~31~29, 77~11~8, W\xFCrzburg,,\r\n");
}

// HELP opens the manual at the GPS section.
TEST_F(GpsPage, HelpOpensTheManualsSection) {
  click("Buthelp1");
  auto* browser = scr()->findChild<QTextBrowser*>("Manualtext");
  ASSERT_TRUE(browser);
  EXPECT_TRUE(browser->window()->isVisible());
  EXPECT_EQ(browser->source().fragment(), "gps");
}

}  // namespace
}  // namespace parvell::testing
