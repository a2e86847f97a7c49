// "Page6": the GPS page. GroupBox1 fills the page; in it the panel Boxgps holds the instructions,
// the memo Memgps that holds the point set, the entry box Boxinp and the button box Boxbut1; the
// image IMG beside it shows the preview of the MapInfo export.
//
// The controls are placed at start by the tools window's layout, which finds them by name; the
// places given here are only where they stand before that.

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app_context.h"
#include "export_dialog.h"
#include "gis_export.h"
#include "gps/mapinfo_export.h"
#include "gps/point_record.h"
#include "gps/point_set_file.h"
#include "import_dialog.h"
#include "picture_box.h"
#include "qimage_canvas.h"
#include "qt_glue.h"
#include "shared_names.h"
#include "tool_page_layout.h"

namespace parvell::gui {

namespace {

// The longest serial typed into Edsl.
constexpr int kSerialTyped = 6;

QLabel* addLabel(QWidget* parent, const QString& name, const QString& text, const QFont& font, int left, int top) {
  QLabel* l = makeLabel(parent, name, text);
  l->setFont(font);
  l->move(left, top);
  l->adjustSize();
  return l;
}

QLineEdit* addEdit(QWidget* parent, const QString& name, const QString& text, int maxLength, const QFont& font,
                   const QString& style) {
  QLineEdit* e = makeField(parent, name, text);
  if (maxLength > 0) e->setMaxLength(maxLength);
  e->setFont(font);
  e->setStyleSheet(style);
  return e;
}

QPushButton* addButton(QWidget* parent, const QString& name, const QString& caption, bool enabled) {
  QPushButton* b = makeButton(parent, name, caption);
  b->setEnabled(enabled);
  return b;
}

QGroupBox* colouredBox(QWidget* parent, const QString& name, const QString& colour) {
  QGroupBox* box = makeBox(parent, name);
  box->setStyleSheet(QStringLiteral("QGroupBox#%1 { background: %2; }").arg(name, colour));
  return box;
}

// Selects the whole text of a field when it takes the focus holding that text. The selection is
// made once the focusing click has been handled, which would otherwise put the cursor at the
// place clicked.
class SelectOnFocus : public QObject {
 public:
  SelectOnFocus(QLineEdit* field, QString text) : QObject(field), field_(field), text_(std::move(text)) {
    field->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == field_ && event->type() == QEvent::FocusIn && field_->text() == text_) {
      QTimer::singleShot(0, field_, [f = field_, t = text_] {
        if (f->hasFocus() && f->text() == t) f->selectAll();
      });
    }
    return false;
  }

 private:
  QLineEdit* field_;
  QString text_;
};

void selectOnFocusWhile(QLineEdit* field, const QString& text) { new SelectOnFocus(field, text); }

}  // namespace

void installGpsPage(AppContext& ctx) {
  QWidget* page6 = pageOfCaption(ctx.tnb, kPage6);
  if (!page6) return;
  QGroupBox* group1 = makeBox(nullptr, QStringLiteral("GroupBox1"), QStringLiteral("GroupBox1"));
  fillPage(page6, group1);
  auto* img = named(new PictureBox(group1), kIMG);
  // The preview follows the page's size without losing what it shows.
  img->setScalesOnResize(true);
  img->setGeometry(180, 16, 520, 500);
  // Hidden until the menu entry shows it.
  QGroupBox* boxgps = colouredBox(group1, kBoxgps, QStringLiteral("silver"));
  boxgps->setGeometry(0, 16, 180, 500);
  boxgps->hide();

  // Instructions.
  const QFont narrow = pixelFont("Arial Narrow", 16, true);
  addLabel(boxgps, "Label31", "Instructions", narrow, 8, 3);
  const int lblTops[] = {20, 36, 52, 68};
  const char* lblNames[] = {"LBL1", "LBL2", "LBL3", "LBL4"};
  for (int i = 0; i < 4; ++i) addLabel(boxgps, lblNames[i], "", narrow, 16, lblTops[i]);

  // The point set: one record a line, edited by hand as much as by ADD.
  auto* memo = named(new QPlainTextEdit(boxgps), "Memgps");
  memo->setFont(narrow);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setGeometry(0, 90, 180, 150);

  // The entry box.
  QGroupBox* boxinp = colouredBox(boxgps, "Boxinp", "gray");
  boxinp->setGeometry(0, 240, 180, 150);
  const QFont setFont = pixelFont("Arial", 19, true);
  const char* setStyle = "QLineEdit { background: silver; color: navy; }";
  auto* edset = addEdit(boxinp, "Edset", "SET-", 6, setFont, setStyle);
  auto* edsl = addEdit(boxinp, "Edsl", "   1", kSerialTyped, setFont, setStyle);
  auto* edgpsloc = addEdit(boxinp, "edgpsloc", "Point name", 0, pixelFont("Arial Narrow", 19, false),
                            "QLineEdit { color: gray; }");
  for (QLineEdit* e : {edset, edsl, edgpsloc}) e->setFrame(false);
  addLabel(boxinp, "Lbldtl", "Detail", QFont(), 46, 10);
  const QFont courier = pixelFont("Courier New", 15, true);
  addLabel(boxinp, "LblNN", "N", courier, 4, 60);
  addLabel(boxinp, "LblEE", "E", courier, 4, 90);
  addLabel(boxinp, "lblangle", "Angle", QFont(), 20, 112);
  addLabel(boxinp, "Lbldist", "Distance", QFont(), 60, 112);
  const QFont big = pixelFont("Courier New", 24, true);
  auto* edyd = addEdit(boxinp, "EDYD", "", 6, big, "");
  auto* edym = addEdit(boxinp, "EDYM", "", 6, big, "");
  auto* edys = addEdit(boxinp, "edys", "", 6, big, "");
  const char* yellow = "QLineEdit { background: yellow; }";
  auto* edxd = addEdit(boxinp, "EDXD", "", 6, big, yellow);
  auto* edxm = addEdit(boxinp, "EDXM", "", 6, big, yellow);
  auto* edxs = addEdit(boxinp, "EDXs", "", 6, big, yellow);
  auto* edang = addEdit(boxinp, "edang", "", 6, big, "QLineEdit { background: aqua; color: maroon; }");
  auto* eddist = addEdit(boxinp, "eddist", "", 6, big, "QLineEdit { background: white; color: maroon; }");
  auto* add = addButton(boxinp, "Butgpsadd", "ADD", true);
  add->setFont(pixelFont("Arial", 13, true));
  add->setStyleSheet(QStringLiteral("QPushButton { background: silver; }"));

  // The button box: two columns, CLOSE on a row of its own; the disabled ones do nothing.
  // Export... stands below Save as MIF, the export it extends.
  QGroupBox* boxbut1 = colouredBox(boxgps, "Boxbut1", "gray");
  boxbut1->setGeometry(0, 390, 180, 100);
  addButton(boxbut1, "Butnews", "New Set", false);
  auto* saveCsv = addButton(boxbut1, "butsavecsv", "Save CSV", true);
  addButton(boxbut1, "Butopenfile", "Open file", false);
  auto* saveXy = addButton(boxbut1, "Butsavexy", "Save XY", true);
  auto* loadCsv = addButton(boxbut1, "Butloadcsv", "Load CSV", true);
  auto* saveMif = addButton(boxbut1, "Butsavemif", "Save MIF", false);
  addButton(boxbut1, "Butloadfile", "Load file", false);
  auto* mifLine = addButton(boxbut1, "Butmifline", "Save as MIF", true);
  auto* exportButton = addButton(boxbut1, "Butexport", "Export...", true);
  // Import... stands beside Load CSV: the points of a receiver's or another program's file.
  auto* importButton = addButton(boxbut1, "Butimport", "Import...", true);
  auto* help = addButton(boxbut1, "Buthelp1", "HELP", true);
  auto* close = addButton(boxbut1, "Butgpsclose", "CLOSE", true);
  close->setGeometry(100, 460, 75, 24);
  close->setFont(pixelFont("Arial", 16, true));
  close->setStyleSheet(QStringLiteral("QPushButton { background: silver; }"));
  // Both stand where the layout puts them, in the button box's free places.
  auto* count = addLabel(boxbut1, "Lblcount", "...", pixelFont("Arial", 19, false), 10, 150);
  count->setStyleSheet(QStringLiteral("color: white;"));
  auto* labels = named(new QCheckBox(QStringLiteral("Labels"), boxbut1), "CBLabel");
  labels->setGeometry(120, 10, 60, 17);
  img->raise();

  // Handlers.
  auto memoLinesNow = [memo] { return memoLines(textFromQt(memo->toPlainText())); };

  // The next serial shown in full, as ADD shows it.
  const auto showNextSerial = [edsl](const std::string& serial) {
    const QString next = textToQt(serial);
    edsl->setMaxLength(std::max<int>(kSerialTyped, static_cast<int>(next.size())));
    edsl->setText(next);
  };

  // Records appended as the memo's new last lines, the last in view from its start, where its
  // serial and coordinates are.
  const auto appendRecords = [memo](const std::vector<std::string>& records) {
    std::string text = textFromQt(memo->toPlainText());
    std::string added;
    for (const std::string& record : records) {
      const std::string piece = memoAppendText(text, record);
      text += piece;
      added += piece;
    }
    QTextCursor end(memo->document());
    end.movePosition(QTextCursor::End);
    end.insertText(textToQt(added));
    end.movePosition(QTextCursor::StartOfBlock);
    memo->setTextCursor(end);
    memo->ensureCursorVisible();
  };

  const auto ButgpsaddClick = [=] {
    PointEntry e;
    e.set = textFromQt(edset->text());
    e.serial = textFromQt(edsl->text());
    e.northDeg = textFromQt(edyd->text());
    e.northMin = textFromQt(edym->text());
    e.northSec = textFromQt(edys->text());
    e.eastDeg = textFromQt(edxd->text());
    e.eastMin = textFromQt(edxm->text());
    e.eastSec = textFromQt(edxs->text());
    e.detail = textFromQt(edgpsloc->text());
    e.angle = textFromQt(edang->text());
    e.distance = textFromQt(eddist->text());
    const AddedPoint added = addPointRecord(e);
    appendRecords({added.record});
    // Qt cuts setText at maxLength; the limit is for typing, the next serial is shown in full
    // (after 999999 it has seven digits). The field then takes as many when edited.
    showNextSerial(added.nextSerial);
  };
  QObject::connect(add, &QPushButton::clicked, ButgpsaddClick);
  // Enter in any entry field adds the station, as ADD does.
  for (QLineEdit* e : {edset, edsl, edgpsloc, edyd, edym, edys, edxd, edxm, edxs, edang, eddist}) {
    QObject::connect(e, &QLineEdit::returnPressed, add, &QPushButton::click);
  }
  // The detail field's first text only says what goes there: focused, it is selected, so typing
  // replaces it.
  selectOnFocusWhile(edgpsloc, QStringLiteral("Point name"));
  const auto Buthelp1Click = [&ctx] { ctx.showManual(QStringLiteral("gps")); };
  QObject::connect(help, &QPushButton::clicked, Buthelp1Click);
  const auto ButgpscloseClick = [&ctx] { ctx.closeTools(); };
  QObject::connect(close, &QPushButton::clicked, ButgpscloseClick);
  const auto butsavecsvClick = [&ctx, memoLinesNow] { ctx.run([&] { savePointSet(ctx.host, memoLinesNow()); }); };
  QObject::connect(saveCsv, &QPushButton::clicked, butsavecsvClick);
  const auto ButloadcsvClick = [&ctx, memo] {
    ctx.run([&] { memo->setPlainText(textToQt(memoText(loadPointSet(ctx.host)))); });
  };
  QObject::connect(loadCsv, &QPushButton::clicked, ButloadcsvClick);
  // The points of a GIS file appended to the memo as ADD would append them, numbered on from
  // Edsl; the user saves the set as after typing them.
  const auto ButimportClick = [&ctx, memoLinesNow, appendRecords, edset, edsl, importButton, showNextSerial] {
    ctx.run([&] {
      const std::optional<ImportChoice> choice = askImportFile(importButton->window(), ctx.state.workFolder);
      if (!choice) return;
      const PointImport import = importGisPoints(choice->fileName, choice->source, textFromQt(edset->text()),
                                                 textFromQt(edsl->text()), memoLinesNow().size());
      if (!import.records.empty()) {
        appendRecords(import.records);
        showNextSerial(import.nextSerial);
      }
      ctx.host.information(importReport(import, choice->fileName, nullptr));
    });
  };
  QObject::connect(importButton, &QPushButton::clicked, ButimportClick);
  const auto ButsavexyClick = [&ctx, memoLinesNow] { ctx.run([&] { writeDecimalXY(ctx.host, memoLinesNow()); }); };
  QObject::connect(saveXy, &QPushButton::clicked, ButsavexyClick);

  // The extent and the traverse's position carry over from one export to the next, whichever
  // button made it.
  auto gps = std::make_shared<GpsState>();
  // Save as MIF and Export... share the whole run on the memo: the preview drawn on IMG, the memo
  // written to c:\temp\gps1.csv (which becomes CurrentFile), then `exportFile` on that file.
  using PointSetExport = std::function<void(GpsState&, GpsPreview&)>;
  const auto exportMemo = [&ctx, memoLinesNow, img, labels, count, gps](const PointSetExport& exportFile) {
    QImage& picture = img->image();
    QImageCanvas canvas(picture, img);
    GpsPreview preview;
    preview.canvas = &canvas;
    preview.width = picture.width();
    preview.height = picture.height();
    preview.labels = labels->isChecked();
    preview.showCount = [count](const std::string& label) {
      count->setText(textToQt(label));
      count->setToolTip(count->text());
      fitCaption(count);
    };
    // An empty memo would replace the saved point set with nothing and draw a lone station.
    const std::vector<std::string> lines = memoLinesNow();
    if (!checkPointsToExport(ctx.host, lines)) return;
    // CurrentFile names the point-set file even when writing it fails.
    ctx.state.currentFile = kPointSetName;
    writePointSetFile(lines);
    exportFile(*gps, preview);
  };
  const auto ButmiflineClick = [&ctx, exportMemo] {
    ctx.run([&] {
      exportMemo([&](GpsState& gps, GpsPreview& preview) { exportPointSetFile(ctx.host, ctx.state, gps, preview); });
    });
  };
  QObject::connect(mifLine, &QPushButton::clicked, ButmiflineClick);
  // Save as MIF, and the stations and traverse also in the GIS format of the chosen name.
  const auto ButexportClick = [&ctx, exportMemo, exportButton, memoLinesNow] {
    ctx.run([&] {
      // Nothing to export: said before the user is asked for a file name.
      if (!checkPointsToExport(ctx.host, memoLinesNow())) return;
      const std::optional<std::string> fileName = askExportFile(
          exportButton->window(),
          exportQuestion(QStringLiteral("Export"), ctx.state.workFolder, "gps.gpkg", GisOutput::Traverse));
      if (!fileName) return;
      // A name that cannot be written (no format fits it, it is read-only, its folder is not
      // there, or the build has no exports) stops before the memo replaces gps1.csv.
      checkGisTarget(GisOutput::Traverse, *fileName);
      exportMemo([&](GpsState& gps, GpsPreview& preview) {
        exportPointSetFileWithGisFile(ctx.host, ctx.state, gps, preview, *fileName);
      });
    });
  };
  QObject::connect(exportButton, &QPushButton::clicked, ButexportClick);
  // Save MIF does the same (it stays disabled).
  const auto ButsavemifClick = ButmiflineClick;
  QObject::connect(saveMif, &QPushButton::clicked, ButsavemifClick);

  if (auto* entry = ctx.scr->findChild<QAction*>(kGpstocsv1)) entry->setEnabled(true);
  if (auto* entry = ctx.scr->findChild<QAction*>(kImportgps1)) entry->setEnabled(true);
}

}  // namespace parvell::gui
