#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <deque>
#include <utility>

#include "gui_harness.h"
#include "picture_box.h"
#include "platform/files.h"
#include "tool_layout.h"
#include "tool_page_layout.h"
#include "viewer/big_file_viewer.h"
#include "viewer_page.h"

namespace parvell::testing {
namespace {

class ViewerPage : public GuiTest {
 protected:
  void TearDown() override {
    gui::viewerFileChooser() = {};
    GuiTest::TearDown();
  }
  // LOAD answers: a native path, or nothing for a cancel.
  void script(std::deque<std::optional<std::string>> answers) {
    auto queue = std::make_shared<std::deque<std::optional<std::string>>>(std::move(answers));
    gui::viewerFileChooser() = [this, queue](const ViewerOpenDialog& d) {
      dialogs.push_back(d);
      auto a = queue->front();
      queue->pop_front();
      return a;
    };
  }
  QString shown() const { return need<QPlainTextEdit>("rebigf")->toPlainText(); }
  static QString expected(const std::string& page) {
    return gui::displayText(std::string_view(page).substr(0, page.size() - 1));
  }

  std::vector<ViewerOpenDialog> dialogs;
};

TEST_F(ViewerPage, ControlsMenuEntriesAndStartLayout) {
  for (const char* entry : {"Test1", "TabtoWld1"}) {
    auto* a = scr()->findChild<QAction*>(QString::fromLatin1(entry));
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->isEnabled()) << entry;
  }
  const std::vector<std::pair<const char*, const char*>> buttons = {
      {"Butbigfhelp", "Help"},   {"Butfileout", "File out"}, {"ButKV", "Key Values"},
      {"Butbigfload", "LOAD"},   {"Butbigftop", "TOP"},      {"Butbigfnext", "NEXT"},
      {"Butbigfclose", "Close"}, {"Button11", "Run"},        {"Button12", "Close"}};
  for (const auto& [name, caption] : buttons) {
    auto* b = need<QPushButton>(QString::fromLatin1(name));
    if (b) {
      EXPECT_EQ(b->text(), caption) << name;
    }
  }
  auto* rebigf = need<QPlainTextEdit>("rebigf");
  ASSERT_TRUE(rebigf);
  EXPECT_TRUE(rebigf->isReadOnly());
  EXPECT_EQ(rebigf->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_TRUE(QFontInfo(rebigf->font()).fixedPitch());
  EXPECT_EQ(rebigf->toPlainText(), "Load the file for viewing.");
  EXPECT_EQ(rebigf->parentWidget()->objectName(), "BoxBIGF");

  const std::vector<std::pair<const char*, const char*>> fields = {
      {"edtfln", "c:\\temp\\zfile.inp"}, {"Edth", "0"}, {"edtls", "100"}, {"edtnl", "10000"}};
  for (const auto& [name, text] : fields) {
    auto* e = need<QLineEdit>(QString::fromLatin1(name));
    ASSERT_TRUE(e) << name;
    EXPECT_EQ(e->text(), text) << name;
    EXPECT_EQ(e->parentWidget()->objectName(), "Boxtoolf") << name;
  }
  EXPECT_EQ(need("Boxtoolf")->geometry(), QRect(460, 196, 297, 189));
  EXPECT_EQ(need("Button11")->geometry(), QRect(216, 160, 75, 25));
  EXPECT_EQ(need("Button12")->geometry(), QRect(140, 160, 75, 25));

  // The start laid the viewer's controls out for the tools window's client area, once.
  const ProgramState& st = program->state();
  EXPECT_GT(st.toolsClientWidth, 726);
  EXPECT_GT(st.toolsClientHeight, 626);
  const ToolLayout layout = layOutToolPages(st.toolsClientWidth, st.toolsClientHeight);
  for (const char* name : {"rebigf", "Butbigfclose", "Butbigfnext", "Butbigftop", "Butbigfload", "Butbigfhelp",
                           "Butfileout", "ButKV", "EDGOTO", "BUTGOTO", "BUTPREV"}) {
    const PixelRect& p = layout.find(name)->place;
    EXPECT_EQ(need(QString::fromLatin1(name))->geometry(), QRect(p.left, p.top, p.width, p.height)) << name;
  }
  // The GPS page's controls that the frame already has are placed by the same start.
  for (const char* name : {"Boxgps", "IMG", "Butgpsclose"}) {
    const PixelRect& p = layout.find(name)->place;
    EXPECT_EQ(need(QString::fromLatin1(name))->geometry(), QRect(p.left, p.top, p.width, p.height)) << name;
  }
  // The buttons stand in one row below the display, Help at the left and Close at the right.
  int previous = -1;
  for (const char* name :
       {"Butbigfhelp", "Butfileout", "ButKV", "Butbigfload", "Butbigftop", "Butbigfnext", "Butbigfclose"}) {
    const QRect g = need(QString::fromLatin1(name))->geometry();
    EXPECT_GT(g.left(), previous) << name;
    EXPECT_GE(g.top(), rebigf->geometry().bottom()) << name;
    previous = g.left();
  }
  // The go-to field, Go to and PREV stand in a row of their own below LOAD, TOP and NEXT.
  previous = -1;
  for (const char* name : {"EDGOTO", "BUTGOTO", "BUTPREV"}) {
    const QRect g = need(QString::fromLatin1(name))->geometry();
    EXPECT_GT(g.left(), previous) << name;
    EXPECT_GT(g.top(), need("Butbigfnext")->geometry().bottom()) << name;
    previous = g.right();
  }
  EXPECT_EQ(need<QPushButton>("BUTPREV")->text(), "PREV");
  EXPECT_EQ(need<QPushButton>("BUTGOTO")->text(), "Go to");
  EXPECT_EQ(need<QLineEdit>("EDGOTO")->text(), "");
  // Resizing the tools window afterwards lays the pages out again for the new client area.
  scr2()->showNormal();
  scr2()->resize(900, 640);
  QApplication::processEvents();
  EXPECT_EQ(st.toolsClientWidth, 900);
  EXPECT_EQ(st.toolsClientHeight, 640);
  const PixelRect& p = layOutToolPages(900, 640).find("rebigf")->place;
  EXPECT_EQ(rebigf->geometry(), QRect(p.left, p.top, p.width, p.height));
}

// A tools window restored or shrunk to a laptop's size keeps every control of the GPS and viewer
// pages inside the page that shows it, and the GPS preview keeps its picture.
TEST_F(ViewerPage, ShrunkToolsWindowKeepsEveryControlInside) {
  trigger("Gpstocsv1");
  scr2()->showNormal();
  scr2()->resize(1920, 1080);
  QApplication::processEvents();
  // A picture in the preview: its right half magenta.
  auto* img = need<gui::PictureBox>("IMG");
  ASSERT_TRUE(img);
  {
    QImage& picture = img->image();
    picture.fill(Qt::white);
    QPainter(&picture).fillRect(picture.width() / 2, 0, picture.width() - picture.width() / 2, picture.height(),
                                QColor(255, 0, 255));
  }

  scr2()->resize(1270, 700);
  QApplication::processEvents();
  const ProgramState& st = program->state();
  EXPECT_EQ(st.toolsClientWidth, 1270);
  EXPECT_EQ(st.toolsClientHeight, 700);
  const ToolLayout layout = layOutToolPages(1270, 700);
  for (const ToolPlacement& p : layout.placements) {
    QWidget* w = find(QString::fromLatin1(p.name.data(), static_cast<qsizetype>(p.name.size())));
    if (!w) continue;
    if (p.label) {
      EXPECT_EQ(w->pos(), QPoint(p.place.left, p.place.top)) << p.name;
    } else {
      EXPECT_EQ(w->geometry(), QRect(p.place.left, p.place.top, p.place.width, p.place.height)) << p.name;
    }
  }

  // Every control the page shows lies inside the tools window; the ones a user works (buttons,
  // fields, the memo, the check box) lie inside the page itself. The preview spans the whole
  // client width by design, a few pixels more than the page inside the notebook's frame.
  auto everyControlInside = [&](const char* caption) {
    QWidget* page = gui::pageOfCaption(program->context().tnb, QString::fromLatin1(caption));
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->isVisible()) << caption;
    int checked = 0;
    for (QWidget* w : page->findChildren<QWidget*>()) {
      if (!w->isVisible() || w->objectName().isEmpty()) continue;
      const QRect inWindow(w->mapTo(scr2(), QPoint(0, 0)), w->size());
      const QRect inPage(w->mapTo(page, QPoint(0, 0)), w->size());
      const bool worked = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                          qobject_cast<QPlainTextEdit*>(w);
      QRect area = worked ? page->rect() : scr2()->rect();
      const QRect place = worked ? inPage : inWindow;
      // The preview's width is three quarters of the whole client area and it starts a quarter
      // in, so it overhangs by the notebook's frame on the left.
      if (w->objectName() == "IMG") area.setRight(area.right() + inWindow.left() - inPage.left());
      EXPECT_TRUE(area.contains(place)) << caption << " " << w->objectName().toStdString() << " at " << place.x() << ","
                                        << place.y() << " " << place.width() << "x" << place.height() << " in "
                                        << area.width() << "x" << area.height();
      ++checked;
    }
    EXPECT_GT(checked, 10) << caption;
  };
  everyControlInside("Page6");
  for (const char* name : {"Butgpsadd", "butsavecsv", "Butmifline", "Butgpsclose"})
    EXPECT_TRUE(need(name)->isVisible()) << name;
  shot("tools-gps-1270x700", scr2());

  // The preview was stretched to its new size, not erased.
  const QImage picture = std::as_const(*img).image();
  EXPECT_EQ(picture.size(), img->size());
  EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::white));
  EXPECT_EQ(picture.pixelColor(picture.width() - 1, picture.height() - 1), QColor(255, 0, 255));
  EXPECT_EQ(picture.pixelColor(picture.width() * 3 / 4, picture.height() / 2), QColor(255, 0, 255));
  // And back at a larger size, still the picture as drawn.
  scr2()->resize(1600, 900);
  QApplication::processEvents();
  const QImage regrown = std::as_const(*img).image();
  EXPECT_EQ(regrown.size(), img->size());
  EXPECT_EQ(regrown.pixelColor(regrown.width() / 2 - 2, regrown.height() - 1), QColor(Qt::white));
  EXPECT_EQ(regrown.pixelColor(regrown.width() / 2 + 2, 0), QColor(255, 0, 255));

  scr2()->resize(1270, 700);
  QApplication::processEvents();
  trigger("Test1");
  click("Butfileout");
  everyControlInside("Page7");
  for (const char* name : {"Butbigfload", "Butbigfnext", "Butbigfclose", "Button12"})
    EXPECT_TRUE(need(name)->isVisible()) << name;
  shot("tools-viewer-1270x700", scr2());
}

// Whatever GPS controls exist when the layout runs are placed by name, labels keep their size,
// and the instruction labels get their texts.
TEST_F(ViewerPage, LayoutPlacesGpsControlsByName) {
  QWidget* boxgps = need("Boxgps");
  // The GPS page's own controls, or stand-ins of the same names where it has none.
  auto* boxinp = find<QGroupBox>("Boxinp");
  if (!boxinp) {
    boxinp = new QGroupBox(boxgps);
    boxinp->setObjectName("Boxinp");
  }
  if (!find("Edset")) {
    auto* edset = new QLineEdit(boxinp);
    edset->setObjectName("Edset");
  }
  auto* lblnn = find<QLabel>("LblNN");
  if (!lblnn) {
    lblnn = new QLabel("N", boxinp);
    lblnn->setObjectName("LblNN");
  }
  lblnn->resize(12, 15);
  std::vector<QLabel*> lbl;
  for (const char* name : {"LBL1", "LBL2", "LBL3", "LBL4"}) {
    auto* l = find<QLabel>(QString::fromLatin1(name));
    if (!l) {
      l = new QLabel(boxgps);
      l->setObjectName(QString::fromLatin1(name));
    }
    l->setText("design");
    l->move(16, 20);
    lbl.push_back(l);
  }
  gui::applyToolLayout(program->context());
  const ProgramState& st = program->state();
  const ToolLayout layout = layOutToolPages(st.toolsClientWidth, st.toolsClientHeight);
  for (const char* name : {"Boxinp", "Edset"}) {
    const PixelRect& p = layout.find(name)->place;
    EXPECT_EQ(need(QString::fromLatin1(name))->geometry(), QRect(p.left, p.top, p.width, p.height)) << name;
  }
  const PixelRect& n = layout.find("LblNN")->place;
  EXPECT_EQ(lblnn->geometry(), QRect(n.left, n.top, 12, 15));
  EXPECT_EQ(lbl[0]->text(), "SET1, Y, X, Detail, Ang, Dist.");
  EXPECT_EQ(lbl[1]->text(), "Can load CSV files of same structure ");
  EXPECT_EQ(lbl[2]->text(), " ");
  EXPECT_EQ(lbl[3]->text(), " ");
  // The instruction labels stand in the tenth of the height above the memo.
  const PixelRect& l4 = layout.find("LBL4")->place;
  EXPECT_EQ(lbl[3]->geometry(), QRect(l4.left, l4.top, l4.width, l4.height));
}

TEST_F(ViewerPage, LoadCancelLoadNextAndTop) {
  const std::string bytes = std::string(10000, 'a') + "b\r\nc";
  const auto path = drives.put("c/temp/data.bin", bytes);
  const auto other = drives.put("c/temp/other.bin", "other");
  script({path.string(), std::nullopt, other.string()});
  trigger("Test1");
  EXPECT_EQ(page("TNB"), "Page7");
  EXPECT_TRUE(need("BoxBIGF")->isVisible());

  BigFileViewer ref;
  ref.open(path.string());
  const std::string page1 = ref.next(), page2 = ref.next();

  click("Butbigfload");
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].title, "OPEN FILE for view");
  EXPECT_EQ(dialogs[0].initialFolder, files::resolve("c:\\temp\\").string());
  EXPECT_EQ(shown(), expected(page1));
  EXPECT_EQ(program->state().currentFile, path.string());
  shot("tools-viewer-page1", scr2());

  click("Butbigfload");  // cancelled: the page and the open file stay
  EXPECT_EQ(shown(), expected(page1));
  click("Butbigfnext");
  EXPECT_EQ(shown(), expected(page2));
  EXPECT_TRUE(shown().contains("|b..c      |"));
  click("Butbigftop");
  EXPECT_EQ(shown(), expected(page1));

  click("Butbigfload");
  EXPECT_EQ(dialogs.size(), 3u);
  EXPECT_TRUE(shown().contains("     1 |other     |"));
  EXPECT_EQ(program->state().currentFile, other.string());
  EXPECT_TRUE(host.texts("error").empty());
}

TEST_F(ViewerPage, PrevAndGoTo) {
  // 35 000 bytes, a letter per row: four pages, the last one half full.
  std::string bytes;
  for (int row = 0; row < 350; ++row) bytes += std::string(100, static_cast<char>('A' + row % 26));
  const auto path = drives.put("c/temp/rows.bin", bytes);
  script({path.string()});
  trigger("Test1");
  // Shown, the viewer's box fills the page; every control stays wholly inside it.
  QWidget* bigf = need("BoxBIGF");
  for (QWidget* c : bigf->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (c->isVisible()) {
      EXPECT_TRUE(bigf->rect().contains(c->geometry())) << c->objectName().toStdString();
    }
  }
  click("BUTPREV");  // nothing loaded yet: as NEXT
  EXPECT_EQ(host.texts("error"), std::vector<std::string>{"I/O error 103"});
  click("Butbigfload");

  BigFileViewer ref;
  ref.open(path.string());
  std::vector<std::string> pages;
  for (int i = 0; i < 4; ++i) pages.push_back(ref.next());

  click("BUTPREV");  // on the first page it stays there
  EXPECT_EQ(shown(), expected(pages[0]));
  click("Butbigfnext");
  click("Butbigfnext");
  EXPECT_EQ(shown(), expected(pages[2]));
  click("BUTPREV");
  EXPECT_EQ(shown(), expected(pages[1]));
  click("BUTPREV");
  EXPECT_EQ(shown(), expected(pages[0]));

  auto* field = need<QLineEdit>("EDGOTO");
  struct Case {
    const char* text;
    std::string page;
  };
  for (const Case& c : std::vector<Case>{
           {"150", ref.goToRow(150)},
           {" 150 ", ref.goToRow(150)},
           {"@14999", ref.goToRow(150)},  // the last byte of row 150
           {"@15000", ref.goToRow(151)},
           {"1", pages[0]},
           {"301", pages[3]},
           {"350", ref.goToRow(350)},  // the last row alone
           {"351", pages[3]},          // beyond the end: the last page
           {"@35000", pages[3]},
           {"99999999999", pages[3]},
       }) {
    field->setText(QString::fromLatin1(c.text));
    click("BUTGOTO");
    EXPECT_EQ(shown(), expected(c.page)) << c.text;
  }
  // From a page reached by Go to, NEXT and PREV go on as from any other: rows 150..249 and back.
  field->setText("150");
  click("BUTGOTO");
  ASSERT_TRUE(shown().startsWith(QStringLiteral("   150 |TTTT")));
  shot("tools-viewer-goto", scr2());
  click("Butbigfnext");
  EXPECT_TRUE(shown().startsWith(QStringLiteral("   250 |PPPP"))) << shown().left(20).toStdString();
  click("BUTPREV");
  click("BUTPREV");
  EXPECT_TRUE(shown().startsWith(QStringLiteral("    50 |XXXX"))) << shown().left(20).toStdString();
  // Return in the field goes there as the button does.
  field->setText("@20000");
  emit field->returnPressed();
  EXPECT_TRUE(shown().contains(QStringLiteral("   201 |SSSS"))) << shown().left(20).toStdString();
  EXPECT_EQ(host.texts("error").size(), 1u);

  // A text that is neither a row nor an offset: its message in a box, the page stays.
  const QString before = shown();
  for (const char* bad : {"abc", "@", "", "12x", "1.5", "@@3"}) {
    field->setText(QString::fromLatin1(bad));
    click("BUTGOTO");
    EXPECT_EQ(shown(), before) << bad;
  }
  const std::vector<std::string> errors = host.texts("error");
  ASSERT_EQ(errors.size(), 7u);
  EXPECT_EQ(errors[1], "'abc' is not a row number or an @offset");
}

TEST_F(ViewerPage, NextBeforeLoadAndUnopenableFile) {
  trigger("Test1");
  click("Butbigfnext");
  EXPECT_EQ(host.texts("error"), std::vector<std::string>{"I/O error 103"});
  EXPECT_EQ(shown(), "");
  click("Butbigftop");
  EXPECT_EQ(host.texts("error").size(), 2u);

  script({(drives.temp() / "missing.bin").string()});
  need<QPlainTextEdit>("rebigf")->setPlainText("kept");
  click("Butbigfload");
  // A native name is not repeated in parentheses.
  EXPECT_EQ(host.texts("error").back(), "File not found\n\n" + (drives.temp() / "missing.bin").string());
  EXPECT_EQ(shown(), "kept");
  EXPECT_EQ(program->state().currentFile, (drives.temp() / "missing.bin").string());
}

TEST_F(ViewerPage, HelpAndShownBytes) {
  // Help opens the manual's window at the viewer's section.
  click("Butbigfhelp");
  EXPECT_TRUE(host.texts("information").empty());
  auto* browser = scr()->findChild<QTextBrowser*>("Manualtext");
  ASSERT_TRUE(browser);
  EXPECT_TRUE(browser->window()->isVisible());
  EXPECT_EQ(browser->source().fragment(), "viewer");
  EXPECT_TRUE(browser->toPlainText().contains("File Viewer"));
  // One character per byte keeps the columns; 127 and 128 get visible glyphs.
  EXPECT_EQ(gui::displayText("a\x7f\x80\xe9|\r\nx"), QString::fromUtf8("a\u2302\u20ac\u00e9|\nx"));
}

TEST_F(ViewerPage, FileOutRunAndClose) {
  const auto path = drives.put("c/temp/rec.raw", "HHabcdef");
  script({path.string()});
  trigger("Test1");
  click("Butfileout");
  EXPECT_EQ(need<QLineEdit>("edtfln")->text(), "");  // nothing viewed yet
  click("Butbigfload");
  click("Butfileout");
  auto* toolf = need("Boxtoolf");
  EXPECT_TRUE(toolf->isVisible());
  // The box lies over the display and must stay on top of it.
  const QPoint centre = toolf->geometry().center();
  QWidget* hit = need("BoxBIGF")->childAt(centre);
  ASSERT_TRUE(hit);
  EXPECT_TRUE(hit == toolf || toolf->isAncestorOf(hit)) << hit->objectName().toStdString();
  EXPECT_EQ(need<QLineEdit>("edtfln")->text(), QString::fromStdString(path.string()));
  need<QLineEdit>("Edth")->setText("2");
  need<QLineEdit>("edtls")->setText("3");
  need<QLineEdit>("edtnl")->setText(" 2 ");
  shot("tools-viewer-fileout", scr2());
  click("Button11");
  EXPECT_EQ(drives.get("c/temp/zfile.out"), "Set Courier & view\r\n    1:abc\r\n    2:def\r\n    3:");
  EXPECT_EQ(host.texts("information"), std::vector<std::string>{"c:\\temp\\zfile.out created..."});

  need<QLineEdit>("Edth")->setText("99");
  click("Button11");
  EXPECT_EQ(host.texts("error"),
            std::vector<std::string>{"Read beyond end of file\n\n" + (drives.temp() / "rec.raw").string()});

  click("Button12");
  EXPECT_TRUE(toolf->isHidden());
  EXPECT_EQ(page("TNB"), "Page1");
}

TEST_F(ViewerPage, KeyValues) {
  trigger("Test1");
  click("ButKV");
  EXPECT_EQ(host.texts("information"), std::vector<std::string>{" Load the file first..."});
  EXPECT_FALSE(drives.exists("c/temp/Keyval.TXT"));

  const auto path = drives.put("c/temp/abd.txt", "AB\r\nD");
  script({path.string()});
  click("Butbigfload");
  click("ButKV");
  EXPECT_EQ(shown(), "Line: 1\n    1=A= 65\n    2=B= 66\n    3= = 13\n    4= = 10\nLine: 2\n    1=D= 68");
  shot("tools-viewer-keyvalues", scr2());

  // A listing that cannot be written leaves the display as it was.
  click("Butbigftop");
  const QString page1 = shown();
  files::setReadOnly(drives.temp() / "Keyval.TXT", true);
  click("ButKV");
  EXPECT_EQ(host.texts("error"),
            std::vector<std::string>{fileError("File access denied", "C:\\TEMP\\Keyval.TXT", "c/temp/Keyval.TXT")});
  EXPECT_EQ(shown(), page1);
}

TEST_F(ViewerPage, TabToWldFromTheMenu) {
  drives.put("c/yy/Bkg24.cs", "A");
  trigger("TabtoWld1");
  EXPECT_EQ(host.texts("information"), std::vector<std::string>{"Done tab-wld..."});
  EXPECT_EQ(drives.get("c/yy/out.txt"), "A= 65\r\n");
  EXPECT_EQ(drives.get("c/yy/aa.cs").size(), 68u);
  EXPECT_TRUE(scr()->isVisible());  // the main window stays

  std::filesystem::remove(drives.yy() / "Bkg24.cs");
  trigger("TabtoWld1");
  EXPECT_EQ(host.texts("error"),
            std::vector<std::string>{fileError("File not found", "c:\\yy\\Bkg24.cs", "c/yy/Bkg24.cs")});
}

// The real dialog, set up as LOAD wants it: answered by a timer, once cancelled, once accepted.
TEST_F(ViewerPage, RealOpenDialog) {
  const auto path = drives.put("c/temp/noext", "plain");
  trigger("Test1");
  QString title, folder;
  QStringList filters;
  auto answer = [&](bool accept) {
    QTimer::singleShot(0, [&, accept] {
      auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(d);
      title = d->windowTitle();
      folder = d->directory().absolutePath();
      filters = d->nameFilters();
      if (accept) {
        d->selectFile(QString::fromStdString(path.string()));
        static_cast<QDialog*>(d)->accept();
      } else {
        d->reject();
      }
    });
  };
  answer(false);
  click("Butbigfload");
  EXPECT_EQ(title, "OPEN FILE for view");
  EXPECT_EQ(QDir::toNativeSeparators(folder).toStdString(), files::resolve("c:\\temp").string());
  EXPECT_EQ(shown(), "Load the file for viewing.");
  answer(true);
  click("Butbigfload");
  EXPECT_TRUE(shown().contains("     1 |plain     |")) << shown().toStdString();
  EXPECT_EQ(program->state().currentFile, path.string());
}

// Accented and non-Latin names: the dialog's answer reaches the file layer in the file system's
// encoding, and so does a name typed into File out's field (a drive name under the drives
// folder) or shown there.
TEST_F(ViewerPage, LoadFileOutAndKeyValuesOnAnAccentedPath) {
  const std::string folder = "c/temp/Donn\u00e9es \u0905\u092d\u093f";
  const std::string file = "relev\u00e9 \u0905.bin";
  const auto path = drives.put(folder + "/" + file, "HHabcdef");
  const QString qtPath = QString::fromStdU16String(path.u16string());
  ASSERT_TRUE(qtPath.contains(QChar(0xe9)) && qtPath.contains(QChar(0x0905)));
  trigger("Test1");
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(d);
    d->selectFile(qtPath);
    static_cast<QDialog*>(d)->accept();
  });
  click("Butbigfload");
  EXPECT_TRUE(host.texts("error").empty()) << host.texts("error").front();
  EXPECT_TRUE(shown().contains("     1 |HHabcdef  |")) << shown().toStdString();
  EXPECT_EQ(program->state().currentFile, qtPath.toStdString());

  click("Butfileout");
  auto* edtfln = need<QLineEdit>("edtfln");
  EXPECT_EQ(edtfln->text(), qtPath);
  need<QLineEdit>("Edth")->setText("2");
  need<QLineEdit>("edtls")->setText("3");
  need<QLineEdit>("edtnl")->setText(" 2 ");
  const std::string extracted = "Set Courier & view\r\n    1:abc\r\n    2:def\r\n    3:";
  click("Button11");
  EXPECT_EQ(drives.get("c/temp/zfile.out"), extracted);

  // Typed as a drive name, with Windows separators.
  std::filesystem::remove(drives.temp() / "zfile.out");
  edtfln->setText(QString::fromUtf8("c:\\temp\\Donn\u00e9es \u0905\u092d\u093f\\relev\u00e9 \u0905.bin"));
  click("Button11");
  EXPECT_EQ(drives.get("c/temp/zfile.out"), extracted);

  click("ButKV");
  EXPECT_TRUE(shown().startsWith("Line: 1\n    1=H= 72\n")) << shown().toStdString();
  EXPECT_TRUE(host.texts("error").empty()) << host.texts("error").front();
}

// The line under the display says which file is shown, which rows, and how far the file goes:
// at its top, in its middle and at its end, whichever button moved there.
TEST_F(ViewerPage, PlaceLineAtTopMiddleAndEnd) {
  program->context().showTool(QStringLiteral("Page7"), need("BoxBIGF"));
  const auto big = drives.put("c/temp/big.dat", std::string(300000, 'x'));
  const auto small = drives.put("c/temp/small.dat", std::string(250, 'y'));
  const auto empty = drives.put("c/temp/empty.dat", "");
  auto* where = need<QLabel>("Lblbigfwhere");
  EXPECT_EQ(where->text(), "");
  // The file by its name; the tip gives the whole path.
  const QString name = QStringLiteral("big.dat");
  script({big.string(), small.string(), empty.string()});

  struct Step {
    const char* button;  // a button, or "goto:TEXT" for the go-to field and Enter
    const char* tail;    // what follows the file's name
  };
  const std::vector<Step> steps = {
      {"Butbigfload", "rows 1-100 of 3000 (300000 bytes)"},
      {"Butbigfnext", "rows 101-200 of 3000 (300000 bytes)"},
      {"goto:1501", "rows 1501-1600 of 3000 (300000 bytes)"},
      {"BUTPREV", "rows 1401-1500 of 3000 (300000 bytes)"},
      {"goto:@150050", "rows 1501-1600 of 3000 (300000 bytes)"},
      {"goto:2901", "rows 2901-3000 of 3000: end of file"},
      // NEXT at the end shows one blank row, numbered like the last page's first.
      {"Butbigfnext", "row 2901 of 3000: end of file"},
      {"goto:@299999", "row 3000 of 3000: end of file"},
      {"Butbigftop", "rows 1-100 of 3000 (300000 bytes)"},
  };

  for (const Step& step : steps) {
    const QString b = QString::fromLatin1(step.button);
    if (b.startsWith("goto:")) {
      auto* field = need<QLineEdit>("EDGOTO");
      field->setText(b.mid(5));
      QTest::keyClick(field, Qt::Key_Return);
    } else {
      click(b);
    }
    EXPECT_EQ(where->text(), name + "   " + step.tail) << step.button;
    EXPECT_EQ(where->toolTip(), QString::fromStdString(big.string()) + "   " + step.tail) << step.button;
    EXPECT_TRUE(where->isVisible());
    // The caption fits its place.
    EXPECT_LE(where->fontMetrics().horizontalAdvance(where->text()), where->width()) << step.button;
  }
  shot("viewer-place-line", scr2());
  // A file shorter than a page ends on its first; an empty one says so.
  click("Butbigfload");
  EXPECT_EQ(where->text(), "small.dat   rows 1-3 of 3: end of file");
  click("Butbigfload");
  EXPECT_EQ(where->text(), "empty.dat   empty file");
  EXPECT_TRUE(host.texts("error").empty()) << host.texts("error").front();
  // The line stays below the display and beside the go-to field, inside the page.
  const QRect line = where->geometry();
  EXPECT_GE(line.top(), need("rebigf")->geometry().bottom());
  EXPECT_LE(line.right(), need("EDGOTO")->geometry().left());
}

}  // namespace
}  // namespace parvell::testing
