#include "sheet_lookup.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QValidator>

#include "app_context.h"
#include "coords/coordinate_rows.h"
#include "coords/utm.h"
#include "coords_page.h"
#include "qt_glue.h"
#include "sheets/sheet_finder.h"
#include "sheets/sheet_lookup.h"

namespace parvell::gui {

namespace {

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

}  // namespace

SheetLookup::SheetLookup(AppContext& ctx, CoordsPage& page) : QObject(&page), ctx_(ctx), page_(page) {
  auto* box = makeBox(&page, QStringLiteral("GroupBox1"));
  box->setGeometry(104, 142, 183, 43);
  box->setStyleSheet(QStringLiteral("QGroupBox#GroupBox1 { background: blue; }"));

  code_ = makeField(box, QStringLiteral("EDCODE"), QStringLiteral(" 58A/1/1"));
  code_->setGeometry(5, 9, 105, 26);
  code_->setFont(pointFont("Tahoma", 11, true));
  code_->setValidator(new UpperCaseValidator(code_));

  corners_ = makeButton(box, QStringLiteral("BUTCODE"), QStringLiteral("Co-ords"));
  corners_->setGeometry(114, 9, 64, 26);

  // Beside the lookup's box, level with Co-ords: the opposite question, which sheets hold the
  // point of rows 1 and 3.
  find_ = makeButton(&page, QStringLiteral("Butfindsheet"), QStringLiteral("Find"));
  find_->setGeometry(291, 151, 50, 26);

  // Under the list Find fills and the row differences: the point's UTM position, on the grid
  // the Open Series Map sheets carry.
  utm_ = makeLabel(&page, QStringLiteral("LblUtm"), QString());
  utm_->setGeometry(108, 243, 285, 18);
  utm_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  list_ = makeCombo(&page, "CBImg", pointFont("MS Sans Serif", 12, false), "aqua");
  list_->setGeometry(108, 191, 179, 28);
  list_->setEditText(QStringLiteral("!Nil"));

  connect(corners_, &QPushButton::clicked, this, &SheetLookup::showSheetCorners);
  connect(find_, &QPushButton::clicked, this, &SheetLookup::findSheets);
  // Every keystroke looks the code up as typed so far.
  connect(list_, &QComboBox::editTextChanged, this, &SheetLookup::lookUpWhileTyping);
}

void SheetLookup::showSheetCorners() {
  ctx_.run([&] {
    const CoordinateRowFields& rows = page_.rows();
    const SheetFieldTexts t = sheetFieldsOf(textFromQt(code_->text()));
    for (std::size_t r = 0; r < 4; ++r) {
      showAtStart(rows.dec[r], t.dec[r]);
      showAtStart(rows.deg[r], t.deg[r]);
      showAtStart(rows.min[r], t.min[r]);
    }
  });
}

// The point is read as CONVERT reads it: longitude from row 1, latitude from row 3; a row that
// does not read as an angle is named in a box and nothing is looked up. Only when every sheet is
// found does anything change: the finest code in EDCODE, and every level's code in CBImg's list,
// coarsest first, then the two OSM numbers. The list keeps that order (a QComboBox adds items where
// they are inserted, it never sorts them), and filling it leaves the typed text alone, so nothing
// is looked up until an entry is chosen.
// A UTM position typed in row 1 (all in its degree field, or zone, easting and northing in its
// three fields) is read as that point.
void SheetLookup::findSheets() {
  ctx_.run([&] {
    const CoordinateRowFields& rows = page_.rows();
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
    showAtStart(code_, found.codes.back());
    const QSignalBlocker quiet(list_);
    const QString typed = list_->currentText();
    list_->clear();
    list_->addItems(codes);
    list_->setCurrentIndex(-1);
    list_->setEditText(typed);
    utm_->setText(utm);
  });
}

void SheetLookup::lookUpWhileTyping(const QString& code) {
  ctx_.run([&] {
    const CoordinateRowFields& rows = page_.rows();
    const std::array<std::string, 4> dec = sheetDecimalsWhileTyping(textFromQt(code));
    for (std::size_t r = 0; r < 4; ++r) showAtStart(rows.dec[r], dec[r]);
    ctx_.host.repaint();
  });
}

}  // namespace parvell::gui
