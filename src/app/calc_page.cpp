// The calculator page: the display CalcEdit, the hidden keyboard field Edit1 and the keypad.
// Every button and key goes to the calculator engine through the bindings of calc/calc_keys.h;
// this file only creates the controls, turns Qt's key events into the virtual-key codes the
// bindings know, and shows the display after each key.

#include "calc_page.h"

#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <iterator>
#include <string_view>

#include "app_context.h"
#include "calc/calc_keys.h"
#include "calc/calculator.h"
#include "qt_glue.h"
#include "shared_names.h"

namespace parvell::gui {
namespace {

// The locale's decimal separator as the engine takes it: one single-byte character. A locale
// whose separator is anything else (a few use a non-Latin sign) falls back to the point, which
// the engine then reads and writes consistently.
char localeSeparator() {
  const QString point = QLocale::system().decimalPoint();
  if (point.size() == 1 && point.at(0).unicode() > 32 && point.at(0).unicode() < 127) {
    return static_cast<char>(point.at(0).unicode());
  }
  return '.';
}

// The virtual-key code of a key event, or 0 for a key without one here. Qt reports the numeric
// keypad's keys with the keypad modifier, which is what tells keypad 5 (101) from the main
// keyboard's 5 (53) and keypad "+" (107) from the main keyboard's plus (no code: the page hands
// its character to the calculator instead, since the key that types it differs by layout).
int virtualKeyOf(const QKeyEvent& event) {
  const int key = event.key();
  const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    return (keypad ? vk::Numpad0 : vk::Digit0) + (key - Qt::Key_0);
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return vk::Return;
  switch (key) {
    case Qt::Key_Backspace: return vk::Back;
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_Delete: return vk::Delete;
    default: break;
  }
  if (!keypad) return 0;
  switch (key) {
    case Qt::Key_Asterisk: return vk::Multiply;
    case Qt::Key_Plus: return vk::Add;
    case Qt::Key_Minus: return vk::Subtract;
    case Qt::Key_Slash: return vk::Divide;
    // The keypad's decimal key reports the character of the layout: "." or ",".
    case Qt::Key_Period:
    case Qt::Key_Comma: return vk::Decimal;
    default: return 0;
  }
}

struct ButtonLook {
  const char* name;
  int left, top, width;
  const char* colour;  // nullptr: the window text colour
  int points;
};

// Where each keypad button sits on Panel2 and how its caption looks.
constexpr ButtonLook kLooks[] = {
    {"ClearAllButton", 22, 8, 71, "red", 11},    {"ClearButton", 100, 8, 72, nullptr, 11},
    {"BackButton", 180, 8, 72, nullptr, 11},     {"MemClearBtn", 23, 48, 33, "blue", 9},
    {"SevenButton", 60, 48, 33, "maroon", 14},   {"EightButton", 100, 48, 33, "maroon", 14},
    {"NineButton", 140, 48, 33, "maroon", 14},   {"DivideButton", 180, 48, 33, "blue", 14},
    {"RootButton", 220, 48, 33, "blue", 9},      {"MemButton", 23, 80, 33, "blue", 9},
    {"FourButton", 60, 80, 33, "maroon", 14},    {"FiveButton", 100, 80, 33, "maroon", 14},
    {"SixButton", 140, 80, 33, "maroon", 14},    {"MultiplyButton", 180, 80, 33, "blue", 14},
    {"PercentButton", 220, 80, 33, "blue", 9},   {"SpeedButton22", 23, 112, 33, "blue", 9},
    {"OneButton", 60, 112, 33, "maroon", 14},    {"TwoButton", 100, 112, 33, "maroon", 14},
    {"ThreeButton", 140, 112, 33, "maroon", 14}, {"MinusButton", 180, 112, 33, "blue", 14},
    {"AdverseButton", 220, 112, 33, "blue", 9},  {"MemPlusBtn", 23, 144, 33, "blue", 9},
    {"ZeroButton", 60, 144, 33, "maroon", 14},   {"SignButton", 100, 144, 33, "blue", 14},
    {"CommaButton", 140, 144, 33, "red", 14},    {"PlusButton", 180, 144, 33, "blue", 14},
    {"EqualButton", 220, 144, 33, "red", 14},
};
static_assert(std::size(kLooks) == kCalcButtons.size());

QFont boldFont(int points) { return pointFont(QStringLiteral("MS Sans Serif"), points, true); }

}  // namespace

CalcPage::CalcPage(AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), calc_(std::make_unique<Calculator>(ctx.host, localeSeparator())) {
  setObjectName(QStringLiteral("CalcPage"));
  buildControls();
}

CalcPage::~CalcPage() = default;

// Showing the page hands the keyboard to Edit1, since the keypad's buttons never take the focus.
void CalcPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  edit1_->setFocus();
}

// Edit1's key events go to Edit1KeyDown and Edit1KeyPress.
bool CalcPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched != edit1_ || event->type() != QEvent::KeyPress) return false;
  const auto& key = static_cast<const QKeyEvent&>(*event);
  Edit1KeyDown(key);
  return !Edit1KeyPress(key);  // a refused key never reaches the field
}

// The key drives the calculator. A main-keyboard key without a code of its own (point, comma,
// plus, minus, asterisk, slash) goes by the character it types.
void CalcPage::Edit1KeyDown(const QKeyEvent& key) {
  if (const int code = virtualKeyOf(key); code != 0) {
    ctx_.run([&] { calcKeyDown(*calc_, code); });
    showDisplay();
    return;
  }
  const QString text = key.text();
  if (key.modifiers().testFlag(Qt::KeypadModifier) || text.size() != 1) return;
  const char16_t c = text.at(0).unicode();
  if (c > 127) return;
  ctx_.run([&] { calcKeyChar(*calc_, static_cast<char>(c)); });
  showDisplay();
}

// Only digits, separators and editing keys reach the field: false for a key that is refused.
bool CalcPage::Edit1KeyPress(const QKeyEvent& key) {
  const QString text = key.text();
  if (text.size() == 1) {
    const char16_t c = text.at(0).unicode();
    if (c > 255 || !calcKeyPressAccepted(static_cast<char>(c))) return false;
  }
  return true;
}

// Every keypad button's click: ZeroButtonClick (shared by the digits), CommaButtonClick,
// PlusButtonClick (shared by the operators), RootButtonClick (shared by Root and Adverse),
// PercentButtonClick, ClearButtonClick, ClearAllButtonClick, BackButtonClick, SignButtonClick,
// MemButtonClick, MemClearBtnClick and MemPlusBtnClick. The bindings of calc/calc_keys.h tell
// them apart by the button's kind, so one handler serves them all.
void CalcPage::keypadButtonClick(const CalcButton& b) {
  ctx_.run([&] { clickCalcButton(*calc_, b); });
  showDisplay();
}

void CalcPage::showDisplay() { calcEdit_->setText(textToQt(calc_->display())); }

void CalcPage::buildControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* panel1 = new QFrame(this);
  panel1->setObjectName(QStringLiteral("Panel1"));
  panel1->setFixedHeight(41);
  panel1->setFrameShape(QFrame::Panel);
  panel1->setFrameShadow(QFrame::Raised);
  layout->addWidget(panel1);

  calcEdit_ = makeLabel(panel1, QStringLiteral("CalcEdit"), QStringLiteral("0"));
  calcEdit_->setGeometry(16, 4, 241, 24);
  calcEdit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  calcEdit_->setFont(boldFont(12));
  calcEdit_->setStyleSheet(QStringLiteral("QLabel { background: yellow; color: navy; }"));

  // Below the panel's 41 pixels, so it is never seen; it only takes the keyboard.
  edit1_ = makeField(panel1, QStringLiteral("Edit1"), QStringLiteral("0"));
  edit1_->setGeometry(16, 48, 177, 28);
  edit1_->setFont(boldFont(12));
  edit1_->setStyleSheet(QStringLiteral("QLineEdit { background: aqua; }"));
  edit1_->installEventFilter(this);

  auto* panel2 = new QFrame(this);
  panel2->setObjectName(QStringLiteral("Panel2"));
  panel2->setFrameShape(QFrame::Panel);
  panel2->setFrameShadow(QFrame::Raised);
  layout->addWidget(panel2, 1);

  for (const ButtonLook& look : kLooks) {
    const CalcButton& b = calcButton(look.name);
    auto* button = makeButton(panel2, textToQt(b.name), textToQt(b.caption));
    button->setGeometry(look.left, look.top, look.width, 25);
    button->setFlat(true);
    // Like the speed buttons they stand for, the keys never take the focus from Edit1.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(boldFont(look.points));
    if (look.colour != nullptr) {
      button->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(QLatin1String(look.colour)));
    }
    if (b.kind == CalcKeyKind::None) continue;  // "MS" has no handler
    connect(button, &QPushButton::clicked, this, [this, &b] { keypadButtonClick(b); });
  }
}

void installCalculatorPage(AppContext& ctx) {
  QPointer<CalcPage> calcPage = new CalcPage(ctx);
  fillPage(requirePage(ctx.tnbc, kCalculatorPage), calcPage);

  ctx.mainCreate = [calcPage] {
    if (calcPage) calcPage->calc().mainWindowCreated();
  };
  ctx.mainClose = [calcPage] {
    if (calcPage) calcPage->calc().mainWindowClosed();
  };
}

}  // namespace parvell::gui
