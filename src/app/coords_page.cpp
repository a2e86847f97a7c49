// The "Coords" page: four rows of degree, minute and second fields, CONVERT and the COPY buttons.

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <array>

#include "app_context.h"
#include "coords/coordinate_rows.h"
#include "qt_glue.h"
#include "shared_names.h"

namespace parvell::gui {

namespace {

QLineEdit* coordField(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                      const char* colour) {
  auto* e = makeField(parent, name, text);
  e->setMaxLength(32);
  e->setGeometry(left, top, width, 24);
  // 10 points rather than the layout's 12: with these widths every result of CONVERT and of the
  // sheet lookup then shows in full.
  e->setFont(pointFont(QStringLiteral("Courier New"), 10, true));
  e->setStyleSheet(QStringLiteral("background: %1;").arg(QLatin1String(colour)));
  return e;
}

}  // namespace

void installCoordsPage(AppContext& ctx) {
  QWidget* page = pageOfCaption(ctx.tnbc, kCoordsPage);
  if (!page) return;
  // The page's one panel; the sheet lookup adds its controls to it as well.
  auto* panel = named(new QWidget, kPanel3);
  fillPage(page, panel);

  const std::array<const char*, 4> heads = {"Deg", "Min", "Sec", "Decimal"};
  const std::array<const char*, 4> headNames = {"Label1", "Label2", "Label4", "Label3"};
  const std::array<int, 4> lefts = {7, 50, 125, 172};
  const std::array<int, 4> widths = {40, 72, 44, 130};
  for (std::size_t i = 0; i < 4; ++i) {
    auto* l = makeLabel(panel, QString::fromLatin1(headNames[i]), QString::fromLatin1(heads[i]));
    l->setGeometry(lefts[i], 6, widths[i], 16);
  }

  struct Row {
    QLineEdit *deg, *min, *sec, *dec;
  };
  const std::array<int, 4> tops = {24, 49, 91, 115};
  const std::array<const char*, 4> degTexts = {"76", "77", "10", "11"};
  // The names keep the layouts' spelling, capitals included.
  const std::array<std::array<const char*, 4>, 4> names = {{{"deg1", "min1", "Sec1", "dec1"},
                                                            {"deg2", "min2", "Sec2", "dec2"},
                                                            {"deg3", "min3", "Sec3", "dec3"},
                                                            {"deg4", "min4", "Sec4", "dec4"}}};
  auto rows = std::make_shared<std::array<Row, 4>>();
  for (std::size_t r = 0; r < 4; ++r) {
    const char* colour = r < 2 ? "yellow" : "aqua";
    (*rows)[r].deg =
        coordField(panel, QString::fromLatin1(names[r][0]), QString::fromLatin1(degTexts[r]), 7, tops[r], 40, colour);
    (*rows)[r].min = coordField(panel, QString::fromLatin1(names[r][1]), QString(), 50, tops[r], 72, colour);
    (*rows)[r].sec = coordField(panel, QString::fromLatin1(names[r][2]), QString(), 125, tops[r], 44, "white");
    (*rows)[r].dec = coordField(panel, QString::fromLatin1(names[r][3]), QString(), 172, tops[r], 130, colour);
  }

  auto* diflbl = makeLabel(panel, QStringLiteral("Diflbl"), QStringLiteral("..."));
  // Below the sheet-lookup controls rather than under their box, which would hide most of it.
  diflbl->setGeometry(108, 224, 180, 16);
  diflbl->setStyleSheet(QStringLiteral("color: blue;"));
  diflbl->setFont(QFont(QStringLiteral("Courier New"), 9));

  auto* convert = makeButton(panel, QStringLiteral("convert"), QStringLiteral("CONVERT"));
  convert->setGeometry(21, 178, 67, 27);
  convert->setFont(pointFont(QStringLiteral("Arial"), 8, true));
  convert->setStyleSheet(QStringLiteral("color: red;"));
  const auto convertClick = [rows, diflbl] {
    std::array<DmsRowTexts, 4> in;
    for (std::size_t r = 0; r < 4; ++r) {
      const Row& row = (*rows)[r];
      in[r] = {textFromQt(row.deg->text()), textFromQt(row.min->text()), textFromQt(row.sec->text())};
    }
    const ConvertedRows out = convertRows(in);
    for (std::size_t r = 0; r < 4; ++r) {
      (*rows)[r].dec->setText(textToQt(out.dec[r]));
      (*rows)[r].dec->setCursorPosition(0);
    }
    diflbl->setText(textToQt(out.difference));
  };
  QObject::connect(convert, &QPushButton::clicked, convertClick);

  const std::array<const char*, 4> copyNames = {"copy1", "Copy2", "copy3", "copy4"};
  const std::array<int, 4> copyTops = {24, 57, 92, 124};
  std::array<QPushButton*, 4> copy{};
  for (std::size_t r = 0; r < 4; ++r) {
    copy[r] = makeButton(panel, QString::fromLatin1(copyNames[r]), QStringLiteral("COPY-%1").arg(r + 1));
    copy[r]->setGeometry(314, copyTops[r], 49, 25);
  }
  // Each COPY puts the decimal of its row on the clipboard.
  const auto copyRow = [&ctx, rows](std::size_t r) {
    QLineEdit* dec = (*rows)[r].dec;
    return [&ctx, dec] { ctx.host.setClipboardText(copyDecimalText(textFromQt(dec->text()))); };
  };
  const auto copy1Click = copyRow(0);
  QObject::connect(copy[0], &QPushButton::clicked, copy1Click);
  const auto Copy2Click = copyRow(1);
  QObject::connect(copy[1], &QPushButton::clicked, Copy2Click);
  const auto copy3Click = copyRow(2);
  QObject::connect(copy[2], &QPushButton::clicked, copy3Click);
  const auto copy4Click = copyRow(3);
  QObject::connect(copy[3], &QPushButton::clicked, copy4Click);
}

}  // namespace parvell::gui
