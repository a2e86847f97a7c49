#pragma once
// The sheet lookup on the "Coords" page: a sheet code in EDCODE with Co-ords (BUTCODE) fills the
// coordinate rows with the sheet's corners; Find names the sheets at the point of rows 1 and 3;
// CBImg looks a code up as it is typed. It reads and fills the rows through CoordsPage::rows().

#include <QObject>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace parvell::gui {

struct AppContext;
class CoordsPage;

class SheetLookup : public QObject {
 public:
  // Adds the lookup's controls to the page, beside its rows.
  SheetLookup(AppContext& ctx, CoordsPage& page);

  QLineEdit* codeField() const { return code_; }
  QPushButton* cornersButton() const { return corners_; }
  QPushButton* findButton() const { return find_; }
  QComboBox* codeList() const { return list_; }
  QLabel* utmLabel() const { return utm_; }

  // Co-ords: the corners of the sheet of EDCODE into the rows.
  void showSheetCorners();
  // Find: the sheets at the point of rows 1 and 3.
  void findSheets();
  // CBImg: the decimals of the code as typed so far.
  void lookUpWhileTyping(const QString& code);

 private:
  AppContext& ctx_;
  CoordsPage& page_;
  QLineEdit* code_ = nullptr;
  QPushButton* corners_ = nullptr;
  QPushButton* find_ = nullptr;
  QLabel* utm_ = nullptr;
  QComboBox* list_ = nullptr;
};

}  // namespace parvell::gui
