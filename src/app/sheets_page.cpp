// Sheet lookup on the "Coords" page (EDCODE with BUTCODE, and CBImg), the "File DMS" button,
// the cell-size numerics on the "Numerics" page and the "SOI to MIF" menu entry.

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QValidator>
#include <array>

#include "app_context.h"
#include "coords/cell_size.h"
#include "coords/coordinate_rows.h"
#include "coords/dms_file.h"
#include "sheets/sheet_lookup.h"
#include "sheets/sheet_outlines.h"

namespace parvell::gui {

namespace {

// Texts are single-byte; Latin-1 keeps every byte a character of its own.
std::string latin1(const QString& s) { return s.toLatin1().toStdString(); }
QString fromLatin1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

void show(QLineEdit* field, const std::string& text) {
  field->setText(fromLatin1(text));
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

QFont font(const char* family, int points, bool bold) {
  QFont f(QString::fromLatin1(family), points);
  f.setBold(bold);
  return f;
}

QComboBox* makeCombo(QWidget* parent, const char* name, const QFont& f, const char* colour) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setEditable(true);
  // Pressing Enter does not add the typed text to the list.
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setFont(f);
  c->setStyleSheet(QStringLiteral("QComboBox, QComboBox QLineEdit { background: %1; }").arg(QLatin1String(colour)));
  return c;
}

template <typename T>
T* need(QWidget* window, const char* name) {
  return window->findChild<T*>(QString::fromLatin1(name));
}

void installSheetLookup(AppContext& ctx) {
  QMainWindow* scr = ctx.scr;
  auto* panel = need<QWidget>(scr, "Panel3");
  struct Rows {
    std::array<QLineEdit*, 4> dec, deg, min;
  };
  Rows rows;
  for (std::size_t r = 0; r < 4; ++r) {
    const QString n = QString::number(r + 1);
    rows.dec[r] = scr->findChild<QLineEdit*>(QStringLiteral("dec") + n);
    rows.deg[r] = scr->findChild<QLineEdit*>(QStringLiteral("deg") + n);
    rows.min[r] = scr->findChild<QLineEdit*>(QStringLiteral("min") + n);
  }

  auto* box = new QGroupBox(panel);
  box->setObjectName(QStringLiteral("GroupBox1"));
  box->setGeometry(104, 142, 183, 43);
  box->setStyleSheet(QStringLiteral("QGroupBox#GroupBox1 { background: blue; }"));

  auto* edcode = new QLineEdit(QStringLiteral(" 58A/1/1"), box);
  edcode->setObjectName(QStringLiteral("EDCODE"));
  edcode->setGeometry(5, 9, 105, 26);
  edcode->setFont(font("Tahoma", 11, true));
  edcode->setValidator(new UpperCaseValidator(edcode));

  auto* butcode = new QPushButton(QStringLiteral("Co-ords"), box);
  butcode->setObjectName(QStringLiteral("BUTCODE"));
  butcode->setGeometry(114, 9, 64, 26);

  auto* cbimg = makeCombo(panel, "CBImg", font("MS Sans Serif", 12, false), "aqua");
  cbimg->setGeometry(108, 191, 179, 28);
  cbimg->setEditText(QStringLiteral("!Nil"));

  QObject::connect(butcode, &QPushButton::clicked, [&ctx, edcode, rows] {
    ctx.run([&] {
      const SheetFieldTexts t = sheetFieldsOf(latin1(edcode->text()));
      for (std::size_t r = 0; r < 4; ++r) {
        show(rows.dec[r], t.dec[r]);
        show(rows.deg[r], t.deg[r]);
        show(rows.min[r], t.min[r]);
      }
    });
  });
  // CBImgChange: every keystroke looks the code up as typed so far.
  QObject::connect(cbimg, &QComboBox::editTextChanged, [&ctx, rows](const QString& code) {
    ctx.run([&] {
      const std::array<std::string, 4> dec = sheetDecimalsWhileTyping(latin1(code));
      for (std::size_t r = 0; r < 4; ++r) show(rows.dec[r], dec[r]);
      ctx.host.repaint();
    });
  });
}

void installNumerics(AppContext& ctx) {
  // The page that holds the empty box Boxfdms.
  QWidget* page = need<QGroupBox>(ctx.scr, "Boxfdms")->parentWidget();
  auto* box = new QGroupBox(page);
  box->setObjectName(QStringLiteral("GroupBox2"));
  box->setGeometry(4, 128, 273, 101);

  const QFont big = font("MS Sans Serif", 14, true);
  auto* cbdeg = makeCombo(box, "cbDEG", big, "aqua");
  cbdeg->addItems({QStringLiteral("1.00"), QStringLiteral("0.25")});
  cbdeg->setEditText(QStringLiteral("1.0"));
  cbdeg->setGeometry(8, 16, 84, 34);

  auto* cbcr = makeCombo(box, "cbCR", big, "aqua");
  cbcr->addItems({QStringLiteral("4000"), QStringLiteral("3000"), QStringLiteral("1000")});
  cbcr->setEditText(QStringLiteral("4000"));
  cbcr->setGeometry(98, 16, 84, 34);

  auto* edcs = new QLineEdit(QStringLiteral("0"), box);
  edcs->setObjectName(QStringLiteral("edcs"));
  edcs->setFont(big);
  edcs->setStyleSheet(QStringLiteral("background: yellow;"));
  edcs->setGeometry(8, 58, 174, 34);

  auto* compute = new QPushButton(QStringLiteral("Compute"), box);
  compute->setObjectName(QStringLiteral("Butcellcomp"));
  compute->setGeometry(190, 18, 75, 30);
  auto* copy = new QPushButton(QStringLiteral("COPY"), box);
  copy->setObjectName(QStringLiteral("Butcellcopy"));
  copy->setGeometry(190, 60, 75, 30);

  const auto computeCellSizeNow = [cbdeg, cbcr, edcs] {
    show(edcs, computeCellSize(latin1(cbdeg->currentText()), latin1(cbcr->currentText()), latin1(edcs->text())));
  };
  // Changing the degrees computes nothing by itself; the next change of the cells or Compute does.
  QObject::connect(cbcr, &QComboBox::editTextChanged, computeCellSizeNow);
  QObject::connect(compute, &QPushButton::clicked, computeCellSizeNow);
  QObject::connect(copy, &QPushButton::clicked,
                   [&ctx, edcs] { ctx.host.setClipboardText(copyDecimalText(latin1(edcs->text()))); });
}

}  // namespace

void installSheetTools(AppContext& ctx) {
  installSheetLookup(ctx);
  installNumerics(ctx);

  auto* button5 = need<QPushButton>(ctx.scr, "Button5");
  QObject::connect(button5, &QPushButton::clicked, [&ctx] { ctx.run([&] { convertDmsFile(ctx.host); }); });

  auto* soiToMif = ctx.scr->findChild<QAction*>(QStringLiteral("SOItoMIF1"));
  soiToMif->setEnabled(true);
  QObject::connect(soiToMif, &QAction::triggered, [&ctx] { ctx.run([&] { writeSheetOutlines(ctx.host); }); });
}

}  // namespace parvell::gui
