/*
 * Builds the page of four coordinate rows at fixed pixel positions and connects its buttons.
 * CONVERT takes the texts of all four rows through convertRows in one call, then writes the
 * decimals and the difference back into the controls. A COPY button passes the decimal text of its
 * own row to the host's clipboard. The page keeps no numbers of its own: the field texts are the
 * only state, and other tools reach them through the pointer that the install function leaves in
 * the context.
 */
#include "coords_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app_context.h"
#include "coords/coordinate_rows.h"
#include "platform/errors.h"
#include "qt_glue.h"
#include "shared_names.h"

namespace parvell::gui {

namespace {

QLineEdit* coordField(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                      const char* colour) {
  auto* e = makeField(parent, name, text);
  // The limit holds for setText too: Qt cuts a longer text at 32 characters.
  e->setMaxLength(32);
  e->setGeometry(left, top, width, 24);
  // 10 points rather than the layout's 12: with these widths every result of CONVERT and of the
  // sheet lookup then shows in full.
  e->setFont(pointFont(QStringLiteral("Courier New"), 10, true));
  e->setStyleSheet(QStringLiteral("background: %1;").arg(QLatin1String(colour)));
  return e;
}

}  // namespace

CoordsPage::CoordsPage(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  setObjectName(kPanel3);
  const std::array<const char*, 4> heads = {"Deg", "Min", "Sec", "Decimal"};
  // Paired with heads by index, so "Sec" is Label4 and "Decimal" is Label3.
  const std::array<const char*, 4> headNames = {"Label1", "Label2", "Label4", "Label3"};
  // These lefts and widths are repeated as literals in the field calls below; change both
  // together, or the headings no longer stand over their columns.
  const std::array<int, 4> lefts = {7, 50, 125, 172};
  const std::array<int, 4> widths = {40, 72, 44, 130};
  for (std::size_t i = 0; i < 4; ++i) {
    auto* l = makeLabel(this, QString::fromLatin1(headNames[i]), QString::fromLatin1(heads[i]));
    l->setGeometry(lefts[i], 6, widths[i], 16);
  }

  // Fields are 24 high, so row 2 ends at 73 and leaves 18 pixels before row 3 at 91, which parts
  // the two pairs.
  const std::array<int, 4> tops = {24, 49, 91, 115};
  const std::array<const char*, 4> degTexts = {"76", "77", "10", "11"};
  // The names keep the layouts' spelling, capitals included.
  const std::array<std::array<const char*, 4>, 4> names = {{{"deg1", "min1", "Sec1", "dec1"},
                                                            {"deg2", "min2", "Sec2", "dec2"},
                                                            {"deg3", "min3", "Sec3", "dec3"},
                                                            {"deg4", "min4", "Sec4", "dec4"}}};
  for (std::size_t r = 0; r < 4; ++r) {
    const char* colour = r < 2 ? "yellow" : "aqua";
    rows_.deg[r] = coordField(this, QString::fromLatin1(names[r][0]), QString::fromLatin1(degTexts[r]), 7, tops[r], 40,
                              colour);
    rows_.min[r] = coordField(this, QString::fromLatin1(names[r][1]), QString(), 50, tops[r], 72, colour);
    rows_.sec[r] = coordField(this, QString::fromLatin1(names[r][2]), QString(), 125, tops[r], 44, "white");
    rows_.dec[r] = coordField(this, QString::fromLatin1(names[r][3]), QString(), 172, tops[r], 130, colour);
  }

  difference_ = makeLabel(this, QStringLiteral("Diflbl"), QStringLiteral("..."));
  // Below the sheet-lookup controls rather than under their box, which would hide most of it.
  difference_->setGeometry(108, 224, 180, 16);
  difference_->setStyleSheet(QStringLiteral("color: blue;"));
  difference_->setFont(QFont(QStringLiteral("Courier New"), 9));

  convert_ = makeButton(this, QStringLiteral("convert"), QStringLiteral("CONVERT"));
  convert_->setGeometry(21, 178, 67, 27);
  convert_->setFont(pointFont(QStringLiteral("Arial"), 8, true));
  convert_->setStyleSheet(QStringLiteral("color: red;"));
  connect(convert_, &QPushButton::clicked, this, &CoordsPage::convert);

  const std::array<const char*, 4> copyNames = {"copy1", "Copy2", "copy3", "copy4"};
  const std::array<int, 4> copyTops = {24, 57, 92, 124};
  for (std::size_t r = 0; r < 4; ++r) {
    copy_[r] = makeButton(this, QString::fromLatin1(copyNames[r]), QStringLiteral("COPY-%1").arg(r + 1));
    copy_[r]->setGeometry(314, copyTops[r], 49, 25);
    // r is captured by value because the loop variable is gone by the time of a click; it counts
    // from 0 while the caption counts from 1.
    connect(copy_[r], &QPushButton::clicked, this, [this, r] { copyDecimal(r); });
  }
}

void CoordsPage::convert() {
  std::array<DmsRowTexts, 4> in;
  for (std::size_t r = 0; r < 4; ++r) {
    in[r] = {textFromQt(rows_.deg[r]->text()), textFromQt(rows_.min[r]->text()), textFromQt(rows_.sec[r]->text())};
  }
  const ConvertedRows out = convertRows(in);
  for (std::size_t r = 0; r < 4; ++r) {
    rows_.dec[r]->setText(textToQt(out.dec[r]));
    // setText leaves the cursor at the end, which would scroll a text wider than the field to its
    // last digits; position 0 keeps the leading ones in view.
    rows_.dec[r]->setCursorPosition(0);
  }
  // Set before any error is raised, so the results already stand in the page when the box appears.
  difference_->setText(textToQt(out.difference));
  // The rows that did not read are named in one box, as Find names them.
  if (!out.unreadable.empty()) ctx_.run([&] { throw RunError(Fault::Convert, 0, out.unreadable); });
}

void CoordsPage::copyDecimal(std::size_t row) {
  // Reads the field at the click, so it copies whatever text stands there, converted or not; at()
  // throws for a row above 3.
  ctx_.host.setClipboardText(copyDecimalText(textFromQt(rows_.dec.at(row)->text())));
}

void installCoordsPage(AppContext& ctx) {
  auto* page = new CoordsPage(ctx);
  fillPage(requirePage(ctx.tnbc, kCoordsPage), page);
  // Null until here, so a tool that uses the coordinate rows has to be installed after this page.
  ctx.coordsPage = page;
}

}  // namespace parvell::gui
