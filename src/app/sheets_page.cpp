// Sheet lookup on the "Coords" page (EDCODE with BUTCODE, and CBImg), the "File DMS" button,
// the cell-size numerics on the "Numerics" page and the "SOI to MIF" and "SOI to GIS file..." menu
// entries.

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalBlocker>
#include <QValidator>
#include <array>

#include "app_context.h"
#include "coords/cell_size.h"
#include "coords/coordinate_rows.h"
#include "coords/dms_file.h"
#include "coords/utm.h"
#include "export_dialog.h"
#include "gis_export.h"
#include "qt_glue.h"
#include "shared_names.h"
#include "sheets/sheet_finder.h"
#include "sheets/sheet_lookup.h"
#include "sheets/sheet_outlines.h"

namespace parvell::gui {

namespace {

void show(QLineEdit* field, const std::string& text) {
  field->setText(textToQt(text));
  field->setCursorPosition(0);
}

// Shows and stores typed letters in upper case, as sheet codes are printed on the sheets.
class UpperCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    for (QChar& c : input) {
      if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
    }
    return Acceptable;
  }
};

QComboBox* makeCombo(QWidget* parent, const QString& name, const QFont& f, const char* colour) {
  auto* c = named(new QComboBox(parent), name);
  c->setEditable(true);
  // Pressing Enter does not add the typed text to the list.
  c->setInsertPolicy(QComboBox::NoInsert);
  // The text is exactly what was typed: an editable box's default completer would fill in the
  // rest of a matching item ("100" becoming "1000") and the result would be for another number.
  c->setCompleter(nullptr);
  c->setFont(f);
  c->setStyleSheet(QStringLiteral("QComboBox, QComboBox QLineEdit { background: %1; }").arg(QLatin1String(colour)));
  return c;
}

template <typename T>
T* need(QWidget* window, const QString& name) {
  return window->findChild<T*>(name);
}

void installSheetLookup(AppContext& ctx) {
  QMainWindow* scr = ctx.scr;
  auto* panel = need<QWidget>(scr, kPanel3);
  struct Rows {
    std::array<QLineEdit*, 4> dec, deg, min, sec;
  };
  Rows rows;
  for (std::size_t r = 0; r < 4; ++r) {
    const QString n = QString::number(r + 1);
    rows.dec[r] = scr->findChild<QLineEdit*>(QStringLiteral("dec") + n);
    rows.deg[r] = scr->findChild<QLineEdit*>(QStringLiteral("deg") + n);
    rows.min[r] = scr->findChild<QLineEdit*>(QStringLiteral("min") + n);
    rows.sec[r] = scr->findChild<QLineEdit*>(QStringLiteral("Sec") + n);
  }

  auto* box = makeBox(panel, QStringLiteral("GroupBox1"));
  box->setGeometry(104, 142, 183, 43);
  box->setStyleSheet(QStringLiteral("QGroupBox#GroupBox1 { background: blue; }"));

  auto* edcode = makeField(box, QStringLiteral("EDCODE"), QStringLiteral(" 58A/1/1"));
  edcode->setGeometry(5, 9, 105, 26);
  edcode->setFont(pointFont("Tahoma", 11, true));
  edcode->setValidator(new UpperCaseValidator(edcode));

  auto* butcode = makeButton(box, QStringLiteral("BUTCODE"), QStringLiteral("Co-ords"));
  butcode->setGeometry(114, 9, 64, 26);

  // Beside the lookup's box, level with Co-ords: the opposite question, which sheets hold the
  // point of rows 1 and 3.
  auto* findsheet = makeButton(panel, QStringLiteral("Butfindsheet"), QStringLiteral("Find"));
  findsheet->setGeometry(291, 151, 50, 26);

  // Under the list Find fills and the row differences: the point's UTM position, on the grid
  // the Open Series Map sheets carry.
  auto* lblutm = makeLabel(panel, QStringLiteral("LblUtm"), QString());
  lblutm->setGeometry(108, 243, 285, 18);
  lblutm->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* cbimg = makeCombo(panel, "CBImg", pointFont("MS Sans Serif", 12, false), "aqua");
  cbimg->setGeometry(108, 191, 179, 28);
  cbimg->setEditText(QStringLiteral("!Nil"));

  const auto BUTCODEClick = [&ctx, edcode, rows] {
    ctx.run([&] {
      const SheetFieldTexts t = sheetFieldsOf(textFromQt(edcode->text()));
      for (std::size_t r = 0; r < 4; ++r) {
        show(rows.dec[r], t.dec[r]);
        show(rows.deg[r], t.deg[r]);
        show(rows.min[r], t.min[r]);
      }
    });
  };
  QObject::connect(butcode, &QPushButton::clicked, BUTCODEClick);
  // The point is read as CONVERT reads it: longitude from row 1, latitude from row 3; a row that
  // does not read as an angle is named in a box and nothing is looked up. Only when
  // every sheet is found does anything change: the finest code in EDCODE, and every level's code
  // in CBImg's list, coarsest first, then the two OSM numbers. The list keeps that order (a
  // QComboBox adds items where they are inserted, it never sorts them), and filling it leaves
  // the typed text alone, so nothing is looked up until an entry is chosen.
  // A UTM position typed in row 1 (all in its degree field, or zone, easting and northing in its
  // three fields) is read as that point.
  const auto ButfindsheetClick = [&ctx, edcode, cbimg, lblutm, rows] {
    ctx.run([&] {
      const auto row = [&rows](std::size_t r) {
        return DmsRowTexts{textFromQt(rows.deg[r]->text()), textFromQt(rows.min[r]->text()),
                           textFromQt(rows.sec[r]->text())};
      };
      const LonLat point = pointOfRows(row(0), row(2));
      const SheetsAtPoint found = sheetsAt(point.lon, point.lat);
      const QString utm = utmBuiltIn() ? QStringLiteral("UTM ") + textToQt(formatUtm(utmOf(point))) : QString();
      QStringList codes;
      for (const std::string& code : found.codes) codes << textToQt(code);
      codes << textToQt(found.osmDegree) << textToQt(found.osm15);
      show(edcode, found.codes.back());
      const QSignalBlocker quiet(cbimg);
      const QString typed = cbimg->currentText();
      cbimg->clear();
      cbimg->addItems(codes);
      cbimg->setCurrentIndex(-1);
      cbimg->setEditText(typed);
      lblutm->setText(utm);
    });
  };
  QObject::connect(findsheet, &QPushButton::clicked, ButfindsheetClick);
  // Every keystroke looks the code up as typed so far.
  const auto CBImgChange = [&ctx, rows](const QString& code) {
    ctx.run([&] {
      const std::array<std::string, 4> dec = sheetDecimalsWhileTyping(textFromQt(code));
      for (std::size_t r = 0; r < 4; ++r) show(rows.dec[r], dec[r]);
      ctx.host.repaint();
    });
  };
  QObject::connect(cbimg, &QComboBox::editTextChanged, CBImgChange);
}

void installNumerics(AppContext& ctx) {
  QWidget* page = pageOfCaption(ctx.tnbc, kNumericsPage);
  if (!page) return;
  // An empty box above the numerics.
  makeBox(page, QStringLiteral("Boxfdms"))->setGeometry(4, 12, 265, 117);
  auto* box = makeBox(page, QStringLiteral("GroupBox2"));
  box->setGeometry(4, 128, 273, 101);

  const QFont big = pointFont("MS Sans Serif", 14, true);
  auto* cbdeg = makeCombo(box, "cbDEG", big, "aqua");
  cbdeg->addItems({QStringLiteral("1.00"), QStringLiteral("0.25")});
  cbdeg->setEditText(QStringLiteral("1.0"));
  cbdeg->setGeometry(8, 16, 84, 34);

  auto* cbcr = makeCombo(box, "cbCR", big, "aqua");
  cbcr->addItems({QStringLiteral("4000"), QStringLiteral("3000"), QStringLiteral("1000")});
  cbcr->setEditText(QStringLiteral("4000"));
  cbcr->setGeometry(98, 16, 84, 34);

  auto* edcs = makeField(box, QStringLiteral("edcs"), QStringLiteral("0"));
  edcs->setFont(big);
  edcs->setStyleSheet(QStringLiteral("background: yellow;"));
  edcs->setGeometry(8, 58, 174, 34);

  auto* compute = makeButton(box, QStringLiteral("Butcellcomp"), QStringLiteral("Compute"));
  compute->setGeometry(190, 18, 75, 30);
  auto* copy = makeButton(box, QStringLiteral("Butcellcopy"), QStringLiteral("COPY"));
  copy->setGeometry(190, 60, 75, 30);

  // Changing the degrees computes nothing by itself; the next change of the cells or Compute does.
  const auto cbCRChange = [cbdeg, cbcr, edcs] {
    show(edcs, computeCellSize(textFromQt(cbdeg->currentText()), textFromQt(cbcr->currentText()),
                               textFromQt(edcs->text())));
  };
  QObject::connect(cbcr, &QComboBox::editTextChanged, cbCRChange);
  const auto ButcellcompClick = cbCRChange;
  QObject::connect(compute, &QPushButton::clicked, ButcellcompClick);
  const auto ButcellcopyClick = [&ctx, edcs] { ctx.host.setClipboardText(copyDecimalText(textFromQt(edcs->text()))); };
  QObject::connect(copy, &QPushButton::clicked, ButcellcopyClick);
}

}  // namespace

void installSheetTools(AppContext& ctx) {
  installSheetLookup(ctx);
  installNumerics(ctx);

  const auto Button5Click = [&ctx] { ctx.run([&] { convertDmsFile(ctx.host); }); };
  QObject::connect(need<QPushButton>(ctx.scr, kButton5), &QPushButton::clicked, Button5Click);
  const auto SOItoMIF1Click = [&ctx] { ctx.run([&] { writeSheetOutlines(ctx.host); }); };
  auto* soiToMif = ctx.scr->findChild<QAction*>(kSOItoMIF1);
  soiToMif->setEnabled(true);
  QObject::connect(soiToMif, &QAction::triggered, SOItoMIF1Click);
  // The same, and the outlines also in the GIS format the chosen name's extension names.
  const auto SOItoAny1Click = [&ctx] {
    ctx.run([&] {
      const std::optional<std::string> fileName = askExportFile(
          ctx.scr, exportQuestion(QStringLiteral("SOI to GIS file"), ctx.state.workFolder, "soi.gpkg",
                                  GisOutput::SheetOutlines));
      if (!fileName) return;
      writeSheetOutlinesWithGisFile(ctx.host, *fileName);
    });
  };
  if (auto* soiToAny = ctx.scr->findChild<QAction*>(kSOItoAny1)) {
    soiToAny->setEnabled(true);
    QObject::connect(soiToAny, &QAction::triggered, SOItoAny1Click);
  }
}

}  // namespace parvell::gui
