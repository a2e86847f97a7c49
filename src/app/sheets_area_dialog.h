#pragma once
// "Sheets of an area...": which sheets a study area needs. The area is a box (four fields, W S E
// N, any angle text or UTM corners) or a boundary file; the list shows each sheet's code and Open
// Series Map number; "Save as..." writes them as a GIS layer. The work is the command line's
// sheets-in (sheetsOfArea, writeSheetIndexLayer).

#include <QDialog>
#include <vector>

#include "sheets/sheets_in_area.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace parvell::gui {

struct AppContext;

class SheetsAreaDialog : public QDialog {
 public:
  SheetsAreaDialog(AppContext& ctx, QWidget* parent);

  // Handlers, named after their controls.
  void ButareafindClick();
  void ButareabrowseClick();
  void ButareasaveClick();

 private:
  std::vector<std::string> areaWords() const;
  SheetLevel level() const;
  void showSheets();

  AppContext& ctx_;
  QRadioButton* byBox_;
  QRadioButton* byFile_;
  QLineEdit* west_;
  QLineEdit* south_;
  QLineEdit* east_;
  QLineEdit* north_;
  QLineEdit* file_;
  QPushButton* browse_;
  QComboBox* level_;
  QPushButton* find_;
  QTreeWidget* list_;
  QLabel* count_;
  QPushButton* save_;
  QPushButton* close_;
  std::vector<AreaSheet> sheets_;
  SheetLevel sheetsLevel_ = SheetLevel::Min15;
};

// The menu entry "Sheets of an area..." of the Mapinfo menu and its dialog.
void installSheetsAreaDialog(AppContext& ctx);

}  // namespace parvell::gui
