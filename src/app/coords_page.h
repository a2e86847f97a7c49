#pragma once
// The "Coords" page: four rows of degree, minute and second fields with their decimals, CONVERT
// and the COPY buttons. The sheet lookup (sheet_lookup.h) adds its controls to the page and reads
// and fills the rows through rows().

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace parvell::gui {

struct AppContext;

// The fields of the four coordinate rows: rows 1 and 2 hold longitudes, rows 3 and 4 latitudes.
struct CoordinateRowFields {
  std::array<QLineEdit*, 4> deg{}, min{}, sec{}, dec{};
};

class CoordsPage : public QWidget {
 public:
  // The page's one panel "Panel3", with its controls connected; placed by its owner.
  explicit CoordsPage(AppContext& ctx, QWidget* parent = nullptr);

  const CoordinateRowFields& rows() const { return rows_; }
  QPushButton* convertButton() const { return convert_; }
  QPushButton* copyButton(std::size_t row) const { return copy_.at(row); }
  QLabel* differenceLabel() const { return difference_; }

  // CONVERT: the decimals of the four rows and the difference label.
  void convert();
  // COPY-n: the decimal of that row (0 to 3) on the clipboard.
  void copyDecimal(std::size_t row);

 private:
  AppContext& ctx_;
  CoordinateRowFields rows_;
  QLabel* difference_ = nullptr;
  QPushButton* convert_ = nullptr;
  std::array<QPushButton*, 4> copy_{};
};

}  // namespace parvell::gui
