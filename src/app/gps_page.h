#pragma once
// "Page6": the GPS page. GroupBox1 fills the page; in it the panel Boxgps holds the instructions,
// the memo Memgps that holds the point set, the entry box Boxinp and the button box Boxbut1; the
// image IMG beside it shows the preview of the MapInfo export.
//
// The controls are placed at start by the tools window's layout (tool_layout.h), which finds them
// by name; the places given here are only where they stand before that.

#include <QGroupBox>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "gps/mapinfo_export.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace parvell::gui {

struct AppContext;
class PictureBox;

class GpsPage : public QGroupBox {
 public:
  // Builds the page's controls and connects them; the page is placed by its owner (the notebook's
  // "Page6" page at start), and its menu entries are the owner's to enable.
  explicit GpsPage(AppContext& ctx, QWidget* parent = nullptr);

  // The panel the menu entry shows, hidden until then.
  QGroupBox* panel() const { return panel_; }
  // The preview image, on which the LISS-III import also draws its picture.
  PictureBox* image() const { return image_; }
  QPlainTextEdit* memo() const { return memo_; }
  QCheckBox* labelsBox() const { return labels_; }
  QLabel* countLabel() const { return count_; }

  // The entry fields, as the entry box shows them from left to right and top to bottom.
  QLineEdit* setField() const { return setField_; }
  QLineEdit* serialField() const { return serialField_; }
  QLineEdit* detailField() const { return detailField_; }
  QLineEdit* northDegField() const { return northDeg_; }
  QLineEdit* northMinField() const { return northMin_; }
  QLineEdit* northSecField() const { return northSec_; }
  QLineEdit* eastDegField() const { return eastDeg_; }
  QLineEdit* eastMinField() const { return eastMin_; }
  QLineEdit* eastSecField() const { return eastSec_; }
  QLineEdit* angleField() const { return angle_; }
  QLineEdit* distanceField() const { return distance_; }

  // The buttons, named for their captions.
  QPushButton* addButton() const { return add_; }
  QPushButton* newSetButton() const { return newSet_; }
  QPushButton* saveCsvButton() const { return saveCsv_; }
  QPushButton* openFileButton() const { return openFile_; }
  QPushButton* saveXyButton() const { return saveXy_; }
  QPushButton* loadCsvButton() const { return loadCsv_; }
  QPushButton* saveMifButton() const { return saveMif_; }
  QPushButton* loadFileButton() const { return loadFile_; }
  QPushButton* saveAsMifButton() const { return saveAsMif_; }
  QPushButton* exportButton() const { return export_; }
  QPushButton* importButton() const { return import_; }
  QPushButton* helpButton() const { return help_; }
  QPushButton* closeButton() const { return close_; }

  // What the buttons do; each runs as a tool body (an error ends it with the error box).
  void addStation();
  void saveCsv();
  void loadCsv();
  void importPoints();
  void saveXy();
  void saveAsMif();
  void exportToGisFile();

  // True when the memo holds stations added or edited (typed, imported, changed by hand) since
  // the last Save CSV, Save as MIF, Export or Load CSV.
  bool hasUnsavedStations() const;
  // Asked before the page's window closes or the program ends: with unsaved stations, asks
  // Save / Discard / Cancel. Save runs Save CSV; true when closing may go on (nothing unsaved,
  // saved, or discarded), false on Cancel or when the save failed.
  bool mayClose();

 private:
  void buildControls();
  void connectControls();
  std::vector<std::string> memoLines() const;
  // utf8: the records are UTF-8, else code page 1252.
  void appendRecords(const std::vector<std::string>& records, bool utf8);
  void showNextSerial(const std::string& serial);
  // The memo as it now stands counts as saved.
  void markSaved();
  // The preview of an export on IMG, with the count label and the Labels choice.
  void drawPreviewWhile(const std::function<void(GpsPreview&)>& exportWithPreview);

  AppContext& ctx_;
  // The extent and the traverse's position carry over from one export to the next, whichever
  // button made it.
  GpsState gps_;
  // The memo's text as last saved or loaded.
  QString savedText_;

  QGroupBox* panel_ = nullptr;
  PictureBox* image_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  QCheckBox* labels_ = nullptr;
  QLabel* count_ = nullptr;
  QLineEdit *setField_ = nullptr, *serialField_ = nullptr, *detailField_ = nullptr;
  QLineEdit *northDeg_ = nullptr, *northMin_ = nullptr, *northSec_ = nullptr;
  QLineEdit *eastDeg_ = nullptr, *eastMin_ = nullptr, *eastSec_ = nullptr;
  QLineEdit *angle_ = nullptr, *distance_ = nullptr;
  QPushButton *add_ = nullptr, *newSet_ = nullptr, *saveCsv_ = nullptr, *openFile_ = nullptr, *saveXy_ = nullptr,
              *loadCsv_ = nullptr, *saveMif_ = nullptr, *loadFile_ = nullptr, *saveAsMif_ = nullptr, *export_ = nullptr,
              *import_ = nullptr, *help_ = nullptr, *close_ = nullptr;
};

}  // namespace parvell::gui
