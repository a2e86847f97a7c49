#include "gps_page.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <utility>

#include "app_context.h"
#include "export_dialog.h"
#include "gis_export.h"
#include "gps/point_record.h"
#include "gps/point_set_file.h"
#include "gps/point_set_text.h"
#include "import_dialog.h"
#include "picture_box.h"
#include "qimage_canvas.h"
#include "qt_glue.h"
#include "shared_names.h"
#include "tool_page_layout.h"
#include "util/text.h"
#include "util/unicode_text.h"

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

QPushButton* boxButton(QWidget* parent, const QString& name, const QString& caption, bool enabled) {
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

GpsPage::GpsPage(AppContext& ctx, QWidget* parent) : QGroupBox(QStringLiteral("GroupBox1"), parent), ctx_(ctx) {
  setObjectName(QStringLiteral("GroupBox1"));
  buildControls();
  connectControls();
}

void GpsPage::buildControls() {
  image_ = named(new PictureBox(this), kIMG);
  // The preview follows the page's size without losing what it shows.
  image_->setScalesOnResize(true);
  image_->setGeometry(180, 16, 520, 500);
  // Hidden until the menu entry shows it.
  panel_ = colouredBox(this, kBoxgps, QStringLiteral("silver"));
  panel_->setGeometry(0, 16, 180, 500);
  panel_->hide();

  // Instructions.
  const QFont narrow = pixelFont("Arial Narrow", 16, true);
  addLabel(panel_, "Label31", "Instructions", narrow, 8, 3);
  const int lblTops[] = {20, 36, 52, 68};
  const char* lblNames[] = {"LBL1", "LBL2", "LBL3", "LBL4"};
  for (int i = 0; i < 4; ++i) addLabel(panel_, lblNames[i], "", narrow, 16, lblTops[i]);

  // The point set: one record a line, edited by hand as much as by ADD.
  memo_ = named(new QPlainTextEdit(panel_), "Memgps");
  memo_->setFont(narrow);
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo_->setGeometry(0, 90, 180, 150);

  // The entry box.
  QGroupBox* boxinp = colouredBox(panel_, "Boxinp", "gray");
  boxinp->setGeometry(0, 240, 180, 150);
  const QFont setFont = pixelFont("Arial", 19, true);
  const char* setStyle = "QLineEdit { background: silver; color: navy; }";
  setField_ = addEdit(boxinp, "Edset", "SET-", 6, setFont, setStyle);
  serialField_ = addEdit(boxinp, "Edsl", "   1", kSerialTyped, setFont, setStyle);
  detailField_ = addEdit(boxinp, "edgpsloc", "Point name", 0, pixelFont("Arial Narrow", 19, false),
                         "QLineEdit { color: gray; }");
  for (QLineEdit* e : {setField_, serialField_, detailField_}) e->setFrame(false);
  addLabel(boxinp, "Lbldtl", "Detail", QFont(), 46, 10);
  const QFont courier = pixelFont("Courier New", 15, true);
  addLabel(boxinp, "LblNN", "N", courier, 4, 60);
  addLabel(boxinp, "LblEE", "E", courier, 4, 90);
  addLabel(boxinp, "lblangle", "Angle", QFont(), 20, 112);
  addLabel(boxinp, "Lbldist", "Distance", QFont(), 60, 112);
  const QFont big = pixelFont("Courier New", 24, true);
  northDeg_ = addEdit(boxinp, "EDYD", "", 6, big, "");
  northMin_ = addEdit(boxinp, "EDYM", "", 6, big, "");
  northSec_ = addEdit(boxinp, "edys", "", 6, big, "");
  const char* yellow = "QLineEdit { background: yellow; }";
  eastDeg_ = addEdit(boxinp, "EDXD", "", 6, big, yellow);
  eastMin_ = addEdit(boxinp, "EDXM", "", 6, big, yellow);
  eastSec_ = addEdit(boxinp, "EDXs", "", 6, big, yellow);
  angle_ = addEdit(boxinp, "edang", "", 6, big, "QLineEdit { background: aqua; color: maroon; }");
  distance_ = addEdit(boxinp, "eddist", "", 6, big, "QLineEdit { background: white; color: maroon; }");
  add_ = boxButton(boxinp, "Butgpsadd", "ADD", true);
  add_->setFont(pixelFont("Arial", 13, true));
  add_->setStyleSheet(QStringLiteral("QPushButton { background: silver; }"));

  // The button box: two columns, CLOSE on a row of its own; the disabled ones do nothing.
  // Export... stands below Save as MIF, the export it extends.
  QGroupBox* boxbut1 = colouredBox(panel_, "Boxbut1", "gray");
  boxbut1->setGeometry(0, 390, 180, 100);
  newSet_ = boxButton(boxbut1, "Butnews", "New Set", false);
  saveCsv_ = boxButton(boxbut1, "butsavecsv", "Save CSV", true);
  openFile_ = boxButton(boxbut1, "Butopenfile", "Open file", false);
  saveXy_ = boxButton(boxbut1, "Butsavexy", "Save XY", true);
  loadCsv_ = boxButton(boxbut1, "Butloadcsv", "Load CSV", true);
  saveMif_ = boxButton(boxbut1, "Butsavemif", "Save MIF", false);
  loadFile_ = boxButton(boxbut1, "Butloadfile", "Load file", false);
  saveAsMif_ = boxButton(boxbut1, "Butmifline", "Save as MIF", true);
  export_ = boxButton(boxbut1, "Butexport", "Export...", true);
  // Import... stands beside Load CSV: the points of a receiver's or another program's file.
  import_ = boxButton(boxbut1, "Butimport", "Import...", true);
  help_ = boxButton(boxbut1, "Buthelp1", "HELP", true);
  close_ = boxButton(boxbut1, "Butgpsclose", "CLOSE", true);
  close_->setGeometry(100, 460, 75, 24);
  close_->setFont(pixelFont("Arial", 16, true));
  close_->setStyleSheet(QStringLiteral("QPushButton { background: silver; }"));
  // Both stand where the layout puts them, in the button box's free places.
  count_ = addLabel(boxbut1, "Lblcount", "...", pixelFont("Arial", 19, false), 10, 150);
  count_->setStyleSheet(QStringLiteral("color: white;"));
  labels_ = named(new QCheckBox(QStringLiteral("Labels"), boxbut1), "CBLabel");
  labels_->setGeometry(120, 10, 60, 17);
  image_->raise();
}

void GpsPage::connectControls() {
  connect(add_, &QPushButton::clicked, this, &GpsPage::addStation);
  // Enter in any entry field adds the station, as ADD does.
  for (QLineEdit* e : {setField_, serialField_, detailField_, northDeg_, northMin_, northSec_, eastDeg_, eastMin_,
                       eastSec_, angle_, distance_}) {
    connect(e, &QLineEdit::returnPressed, add_, &QPushButton::click);
  }
  // The detail field's first text only says what goes there: focused, it is selected, so typing
  // replaces it.
  selectOnFocusWhile(detailField_, QStringLiteral("Point name"));
  connect(help_, &QPushButton::clicked, this, [this] { ctx_.showManual(QStringLiteral("gps")); });
  connect(close_, &QPushButton::clicked, this, [this] { ctx_.closeTools(); });
  connect(saveCsv_, &QPushButton::clicked, this, &GpsPage::saveCsv);
  connect(loadCsv_, &QPushButton::clicked, this, &GpsPage::loadCsv);
  connect(import_, &QPushButton::clicked, this, &GpsPage::importPoints);
  connect(saveXy_, &QPushButton::clicked, this, &GpsPage::saveXy);
  connect(saveAsMif_, &QPushButton::clicked, this, &GpsPage::saveAsMif);
  connect(export_, &QPushButton::clicked, this, &GpsPage::exportToGisFile);
  // Save MIF does the same as Save as MIF (it stays disabled).
  connect(saveMif_, &QPushButton::clicked, this, &GpsPage::saveAsMif);
}

// The memo as a point set: single-byte while every letter fits code page 1252, else UTF-8 with
// its byte-order mark (point_set_text.h).
std::vector<std::string> GpsPage::memoLines() const { return pointSetOfText(memo_->toPlainText().toStdU32String()); }

// The next serial shown in full, as ADD shows it.
void GpsPage::showNextSerial(const std::string& serial) {
  const QString next = textToQt(serial);
  serialField_->setMaxLength(std::max<int>(kSerialTyped, static_cast<int>(next.size())));
  serialField_->setText(next);
}

// Records appended as the memo's new last lines, the last in view from its start, where its
// serial and coordinates are.
void GpsPage::appendRecords(const std::vector<std::string>& records, bool utf8) {
  std::string text = textFromQt(memo_->toPlainText());
  std::string added;
  for (const std::string& record : records) {
    const std::string piece = memoAppendText(text, record);
    text += piece;
    added += piece;
  }
  const std::u32string letters = unicodeOfSetText(added, utf8);
  QTextCursor end(memo_->document());
  end.movePosition(QTextCursor::End);
  end.insertText(QString::fromUcs4(letters.data(), static_cast<qsizetype>(letters.size())));
  end.movePosition(QTextCursor::StartOfBlock);
  memo_->setTextCursor(end);
  memo_->ensureCursorVisible();
}

void GpsPage::addStation() {
  const std::vector<QLineEdit*> fields = {setField_, serialField_, northDeg_,    northMin_, northSec_, eastDeg_,
                                          eastMin_,  eastSec_,     detailField_, angle_,    distance_};
  // A name in Devanagari, Tamil... does not fit code page 1252: the record is then UTF-8, and the
  // set with it once saved. Letters and their combining marks are composed first (NFC).
  PointEntry e;
  for (QLineEdit* field : fields) e.utf8 = e.utf8 || setTextOf(field->text().toStdU32String()).utf8;
  const auto text = [&e](QLineEdit* field) {
    const std::u32string letters = composedText(field->text().toStdU32String());
    return e.utf8 ? utf8OfUnicode(letters) : textOfUnicode(letters);
  };
  e.set = text(setField_);
  e.serial = text(serialField_);
  e.northDeg = text(northDeg_);
  e.northMin = text(northMin_);
  e.northSec = text(northSec_);
  e.eastDeg = text(eastDeg_);
  e.eastMin = text(eastMin_);
  e.eastSec = text(eastSec_);
  e.detail = text(detailField_);
  e.angle = text(angle_);
  e.distance = text(distance_);
  const AddedPoint added = addPointRecord(e);
  appendRecords({added.record}, e.utf8);
  // Qt cuts setText at maxLength; the limit is for typing, the next serial is shown in full
  // (after 999999 it has seven digits). The field then takes as many when edited.
  showNextSerial(added.nextSerial);
}

void GpsPage::markSaved() { savedText_ = memo_->toPlainText(); }

bool GpsPage::hasUnsavedStations() const { return memo_->toPlainText() != savedText_ && holdsText(memoLines()); }

bool GpsPage::mayClose() {
  if (!hasUnsavedStations()) return true;
  switch (ctx_.host.askSaveDiscardCancel(std::string("The point set has stations that are not saved. Save them to ") +
                                         kPointSetName + "?")) {
    case SaveAnswer::Save: saveCsv(); return !hasUnsavedStations();
    case SaveAnswer::Discard:
      // Said once: the window that closes keeps the memo, and a later close does not ask again.
      markSaved();
      return true;
    case SaveAnswer::Cancel: break;
  }
  return false;
}

void GpsPage::saveCsv() {
  ctx_.run([&] {
    if (savePointSet(ctx_.host, memoLines())) markSaved();
  });
}

void GpsPage::loadCsv() {
  ctx_.run([&] {
    const std::u32string letters = textOfPointSet(loadPointSet(ctx_.host));
    memo_->setPlainText(QString::fromUcs4(letters.data(), static_cast<qsizetype>(letters.size())));
    markSaved();
  });
}

// The points of a GIS file appended to the memo as ADD would append them, numbered on from Edsl;
// the user saves the set as after typing them.
void GpsPage::importPoints() {
  ctx_.run([&] {
    const std::optional<ImportChoice> choice = askImportFile(import_->window(), ctx_.state.workFolder);
    if (!choice) return;
    const PointImport imported = importGisPoints(choice->fileName, choice->source, textFromQt(setField_->text()),
                                                 textFromQt(serialField_->text()), memoLines().size());
    if (!imported.records.empty()) {
      appendRecords(imported.records, imported.utf8);
      showNextSerial(imported.nextSerial);
    }
    ctx_.host.information(importReport(imported, choice->fileName, nullptr));
  });
}

void GpsPage::saveXy() {
  ctx_.run([&] { writeDecimalXY(ctx_.host, memoLines()); });
}

void GpsPage::drawPreviewWhile(const std::function<void(GpsPreview&)>& exportWithPreview) {
  QImage& picture = image_->image();
  QImageCanvas canvas(picture, image_);
  GpsPreview preview;
  preview.canvas = &canvas;
  preview.width = picture.width();
  preview.height = picture.height();
  preview.labels = labels_->isChecked();
  preview.showCount = [this](const std::string& label) {
    count_->setText(setTextToQt(label));
    count_->setToolTip(count_->text());
    fitCaption(count_);
  };
  exportWithPreview(preview);
}

// What `gps mif` runs, on the memo saved as c:\temp\gps1.csv (which becomes CurrentFile), drawn on
// IMG as it goes.
void GpsPage::saveAsMif() {
  ctx_.run([&] {
    drawPreviewWhile([&](GpsPreview& preview) {
      const std::vector<std::string> lines = memoLines();
      const QString text = memo_->toPlainText();
      // Save as MIF writes the memo to gps1.csv first, whatever comes of the export after it.
      const bool written = holdsPoints(lines);
      parvell::saveAsMif(ctx_.host, ctx_.state, gps_, preview, {.memoLines = lines, .gisFile = std::nullopt});
      if (written) savedText_ = text;
    });
  });
}

// What `gps mif --to FILE` runs, on the memo as Save as MIF does, once a name is chosen: the
// stations and traverse also in the GIS format of that name.
void GpsPage::exportToGisFile() {
  ctx_.run([&] {
    const std::vector<std::string> lines = memoLines();
    // Nothing to export: said before the user is asked for a file name.
    if (!checkPointsToExport(ctx_.host, lines)) return;
    const std::optional<std::string> fileName = askExportFile(
        export_->window(),
        exportQuestion(QStringLiteral("Export"), ctx_.state.workFolder, "gps.gpkg", GisOutput::Traverse));
    if (!fileName) return;
    const QString text = memo_->toPlainText();
    drawPreviewWhile([&](GpsPreview& preview) {
      parvell::saveAsMif(ctx_.host, ctx_.state, gps_, preview, {.memoLines = lines, .gisFile = *fileName});
    });
    savedText_ = text;
  });
}

void installGpsPage(AppContext& ctx) {
  auto* page = new GpsPage(ctx);
  fillPage(requirePage(ctx.tnb, kPage6), page);
  ctx.gpsPage = page;
  requireChild<QAction>(ctx.scr, kGpstocsv1)->setEnabled(true);
  requireChild<QAction>(ctx.scr, kImportgps1)->setEnabled(true);
}

}  // namespace parvell::gui
