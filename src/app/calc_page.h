#pragma once
// The calculator page "____Calculator____": the display CalcEdit, the hidden keyboard field Edit1
// and the keypad. It owns the calculator engine and routes the page's keys and clicks into it.

#include <QWidget>
#include <memory>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QShowEvent;

namespace parvell {
class Calculator;
struct CalcButton;
}  // namespace parvell

namespace parvell::gui {

struct AppContext;

class CalcPage : public QWidget {
 public:
  explicit CalcPage(AppContext& ctx, QWidget* parent = nullptr);
  ~CalcPage() override;

  Calculator& calc() { return *calc_; }
  QLabel* display() const { return calcEdit_; }
  QLineEdit* keyboardField() const { return edit1_; }

  // The key drives the calculator; a key Edit1KeyPress refuses never reaches the field.
  void Edit1KeyDown(const QKeyEvent& key);
  static bool Edit1KeyPress(const QKeyEvent& key);
  void keypadButtonClick(const CalcButton& b);
  void showDisplay();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildControls();

  AppContext& ctx_;
  std::unique_ptr<Calculator> calc_;
  QLabel* calcEdit_ = nullptr;
  QLineEdit* edit1_ = nullptr;
};

}  // namespace parvell::gui
