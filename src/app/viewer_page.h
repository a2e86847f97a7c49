#pragma once
// "Page7": the large-file viewer in BoxBIGF, the line extractor in Boxtoolf and the key-value
// listing; and the seams of the page that tests use.

#include <QGroupBox>
#include <QString>
#include <memory>
#include <string>
#include <string_view>

#include "viewer/big_file_viewer.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace parvell::gui {

struct AppContext;

// The file-open dialog LOAD shows. Empty (the default): a QFileDialog set up as given. Tests put
// a scripted chooser here to simulate a choice or a cancel.
ViewerFileChooser& viewerFileChooser();

// Bytes of a page or a listing as the display shows them: one character per byte, so the
// columns stay aligned. Bytes are read as Latin-1, except 127 and 128, which have no glyph
// there and are shown as the users' code page shows them ("\u2302" and the euro sign); CR LF
// line ends become line feeds.
QString displayText(std::string_view bytes);

class ViewerPage : public QGroupBox {
 public:
  // The viewer's box, which fills the page; hidden, with the line extractor's box, until their
  // menu entry and button show them.
  explicit ViewerPage(AppContext& ctx, QWidget* parent = nullptr);

  QPlainTextEdit* display() const { return display_; }
  QLabel* placeLabel() const { return place_; }
  QLineEdit* goToField() const { return goToField_; }
  QPushButton* helpButton() const { return help_; }
  QPushButton* fileOutButton() const { return fileOut_; }
  QPushButton* keyValuesButton() const { return keyValues_; }
  QPushButton* loadButton() const { return load_; }
  QPushButton* topButton() const { return top_; }
  QPushButton* nextButton() const { return next_; }
  QPushButton* goToButton() const { return goTo_; }
  QPushButton* prevButton() const { return prev_; }
  QPushButton* closeButton() const { return close_; }
  // The line extractor's box and its controls.
  QGroupBox* fileOutBox() const { return fileOutBox_; }
  QLineEdit* extractFileField() const { return extractFile_; }
  QLineEdit* headerField() const { return header_; }
  QLineEdit* lineSizeField() const { return lineSize_; }
  QLineEdit* linesField() const { return lines_; }
  QPushButton* runButton() const { return run_; }
  QPushButton* fileOutCloseButton() const { return fileOutClose_; }

  void loadFile();
  void nextPage();
  void topPage();
  void previousPage();
  void goToTarget();
  void showFileOut();
  void closeFileOut();
  void runLineExtractor();
  void listKeyValues();

 private:
  void buildControls();
  void connectControls();
  void show(const std::string& lines);
  void showPage(const std::string& lines);
  void clearNow();

  AppContext& ctx_;
  BigFileViewer viewer_;
  // The name LOAD chose: CurrentFile moves on when a GPS export names its point set.
  std::string viewedName_;

  QPlainTextEdit* display_ = nullptr;
  QLabel* place_ = nullptr;
  QLineEdit* goToField_ = nullptr;
  QPushButton *help_ = nullptr, *fileOut_ = nullptr, *keyValues_ = nullptr, *load_ = nullptr, *top_ = nullptr,
              *next_ = nullptr, *goTo_ = nullptr, *prev_ = nullptr, *close_ = nullptr;
  QGroupBox* fileOutBox_ = nullptr;
  QLineEdit *extractFile_ = nullptr, *header_ = nullptr, *lineSize_ = nullptr, *lines_ = nullptr;
  QPushButton *run_ = nullptr, *fileOutClose_ = nullptr;
};

}  // namespace parvell::gui
