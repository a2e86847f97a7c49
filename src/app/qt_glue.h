#pragma once
// The Qt glue that every page file shares: texts and file names between the core's byte strings
// and QString, fonts, the small factories that make a control with its objectName, and the
// notebook page of a caption.

#include <QFont>
#include <QObject>
#include <QString>
#include <string>
#include <string_view>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QTabWidget;
class QWidget;

namespace parvell::gui {

// Debian's Liberation fonts stand in for the fonts the layouts were made for (metric-compatible).
void installFontSubstitutes();

// Texts are single-byte in code page 1252, as the files hold them: "€", "’" or "é" typed in a
// field reach the files as the same letters, and every byte shows as a character of its own and
// reads back as itself. The primes and the minus sign of typeset text, which 1252 lacks, arrive
// as ', " and -; any other character outside 1252 (typed or pasted) becomes "?".
QString textToQt(std::string_view text);
// A text of a point set's line (a station's label): UTF-8 where it is well-formed UTF-8 beyond
// ASCII (a set beyond code page 1252), else code page 1252 as textToQt.
QString setTextToQt(std::string_view text);
std::string textFromQt(const QString& text);

// File names as the core takes them: a name typed in a field or chosen in a dialog, and a name
// the core holds shown in a field or handed to a dialog. In UTF-8, so that accented and
// non-Latin names ("Données", "अ") reach the file system as they are; a held name that is not
// UTF-8 is shown as Latin-1.
QString fileNameToQt(std::string_view name);
std::string fileNameFromQt(const QString& name);

// A font of that family at a size in points (pixels), bold or not.
QFont pointFont(const QString& family, int points, bool bold);
QFont pixelFont(const QString& family, int pixels, bool bold);

// Gives the widget its objectName and returns it.
template <typename T>
T* named(T* widget, const QString& name) {
  widget->setObjectName(name);
  return widget;
}

// Controls with their objectName, at their parent's top left until placed.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption);
QLineEdit* makeField(QWidget* parent, const QString& name, const QString& text);
QGroupBox* makeBox(QWidget* parent, const QString& name, const QString& caption = QString());
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text);

// A page that one widget fills, without margins.
void fillPage(QWidget* page, QWidget* child);

// The page of a notebook with that caption, or nullptr (also for a null notebook).
QWidget* pageOfCaption(const QTabWidget* notebook, const QString& caption);
// The caption of the page a notebook shows.
QString currentPageCaption(const QTabWidget* notebook);

// A control or menu entry that must be there: the code that looks one up by name (the layout
// table, the menu entries a tool enables) would otherwise go on without it in silence or crash on
// it later. A missing one is a fault of the program: it fails at once, naming the control.
[[noreturn]] void missingControl(const QObject* root, const QString& name);
template <typename T>
T* requireChild(const QObject* root, const QString& name) {
  T* child = root != nullptr ? root->findChild<T*>(name) : nullptr;
  if (child == nullptr) missingControl(root, name);
  return child;
}
// The page of a notebook with that caption, failing as requireChild does when there is none.
QWidget* requirePage(const QTabWidget* notebook, const QString& caption);

// Shows a text in a field from its start, where a long value's digits that matter are.
void showAtStart(QLineEdit* field, const std::string& text);

// An editable list that takes exactly what is typed, in that font on that background colour.
QComboBox* makeCombo(QWidget* parent, const QString& name, const QFont& font, const char* colour);

}  // namespace parvell::gui
