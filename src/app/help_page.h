#pragma once
// "Page0": the help page. The hidden memo memhelpall holds the stored help text; the visible
// memo Memhelp shows its topics, each marker line turned into a heading. The tools window
// remembers the page from which the help page was reached, so that its CLOSE goes back there.

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace parvell::gui {

struct AppContext;

class HelpPage : public QWidget {
 public:
  explicit HelpPage(AppContext& ctx, QWidget* parent = nullptr);

  QPlainTextEdit* topics() const { return topics_; }
  QPlainTextEdit* storedText() const { return storedText_; }
  QPushButton* closeButton() const { return close_; }

  // CLOSE: back to the page the help page was reached from.
  void goBack();

 private:
  AppContext& ctx_;
  QPlainTextEdit* topics_ = nullptr;
  QPlainTextEdit* storedText_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace parvell::gui
