#pragma once
// The "Numerics" page: the cell size of a grid from its degrees and its number of cells, with
// Compute and COPY, under an empty box.

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace parvell::gui {

struct AppContext;

class NumericsPage : public QWidget {
 public:
  explicit NumericsPage(AppContext& ctx, QWidget* parent = nullptr);

  QComboBox* degreesBox() const { return degrees_; }
  QComboBox* cellsBox() const { return cells_; }
  QLineEdit* cellSizeField() const { return cellSize_; }
  QPushButton* computeButton() const { return compute_; }
  QPushButton* copyButton() const { return copy_; }

  // Compute, and every change of the cells: the cell size from the degrees and the cells.
  void computeCellSize();
  // COPY: the cell size on the clipboard.
  void copyCellSize();

 private:
  AppContext& ctx_;
  QComboBox* degrees_ = nullptr;
  QComboBox* cells_ = nullptr;
  QLineEdit* cellSize_ = nullptr;
  QPushButton* compute_ = nullptr;
  QPushButton* copy_ = nullptr;
};

}  // namespace parvell::gui
