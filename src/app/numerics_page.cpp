/*
 * The constructor builds the controls and wires them to two slots. Both work from the text the
 * boxes hold at that moment, so typed values count as much as listed ones, and no result is stored
 * outside the cell size field.
 */
#include "numerics_page.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "app_context.h"
#include "coords/cell_size.h"
#include "coords/coordinate_rows.h"
#include "qt_glue.h"
#include "shared_names.h"

namespace parvell::gui {

NumericsPage::NumericsPage(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  setObjectName(QStringLiteral("NumericsPage"));
  // An empty box above the numerics.
  makeBox(this, QStringLiteral("Boxfdms"))->setGeometry(4, 12, 265, 117);
  auto* box = makeBox(this, QStringLiteral("GroupBox2"));
  // Places inside the box count from its corner: degrees_ at (8, 16) appears at (12, 144) on the
  // page.
  box->setGeometry(4, 128, 273, 101);

  const QFont big = pointFont("MS Sans Serif", 14, true);
  degrees_ = makeCombo(box, "cbDEG", big, "aqua");
  degrees_->addItems({QStringLiteral("1.00"), QStringLiteral("0.25")});
  degrees_->setEditText(QStringLiteral("1.0"));
  degrees_->setGeometry(8, 16, 84, 34);

  cells_ = makeCombo(box, "cbCR", big, "aqua");
  cells_->addItems({QStringLiteral("4000"), QStringLiteral("3000"), QStringLiteral("1000")});
  // Set before the signals are connected, so filling the boxes computes nothing and the field
  // starts at "0".
  cells_->setEditText(QStringLiteral("4000"));
  cells_->setGeometry(98, 16, 84, 34);

  cellSize_ = makeField(box, QStringLiteral("edcs"), QStringLiteral("0"));
  cellSize_->setFont(big);
  cellSize_->setStyleSheet(QStringLiteral("background: yellow;"));
  cellSize_->setGeometry(8, 58, 174, 34);

  compute_ = makeButton(box, QStringLiteral("Butcellcomp"), QStringLiteral("Compute"));
  compute_->setGeometry(190, 18, 75, 30);
  copy_ = makeButton(box, QStringLiteral("Butcellcopy"), QStringLiteral("COPY"));
  copy_->setGeometry(190, 60, 75, 30);

  // Changing the degrees computes nothing by itself; the next change of the cells or Compute does.
  connect(cells_, &QComboBox::editTextChanged, this, &NumericsPage::computeCellSize);
  connect(compute_, &QPushButton::clicked, this, &NumericsPage::computeCellSize);
  connect(copy_, &QPushButton::clicked, this, &NumericsPage::copyCellSize);
}

void NumericsPage::computeCellSize() {
  // The parvell:: prefix is needed, since the plain name would find this member, which takes no
  // arguments. The field's present text goes in as the third argument before the result replaces
  // it.
  showAtStart(cellSize_, parvell::computeCellSize(textFromQt(degrees_->currentText()),
                                                  textFromQt(cells_->currentText()), textFromQt(cellSize_->text())));
}

// Copies what the field shows without computing first: after degrees go from 1.0 to 0.25, COPY
// still gives the earlier size until a new computation.
void NumericsPage::copyCellSize() { ctx_.host.setClipboardText(copyDecimalText(textFromQt(cellSize_->text()))); }

}  // namespace parvell::gui
