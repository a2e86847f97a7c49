#include "qt_glue.h"

#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "util/text.h"

namespace parvell::gui {

QString textToQt(std::string_view text) {
  const std::u32string unicode = unicodeOfText(text);
  return QString::fromUcs4(unicode.data(), static_cast<qsizetype>(unicode.size()));
}

QString setTextToQt(std::string_view text) {
  const bool beyondAscii = std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
  if (beyondAscii && isUtf8(text)) return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return textToQt(text);
}

std::string textFromQt(const QString& text) { return textOfUnicode(text.toStdU32String()); }

// The core's file layer takes names as UTF-8 and opens them in the file system's own encoding
// (UTF-8 bytes on Linux, wide characters on Windows). A name the core holds that is not valid
// UTF-8 came from a single-byte text, which the file layer reads as Latin-1; so is it shown.
QString fileNameToQt(std::string_view name) {
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  const QString decoded = utf8(QByteArrayView(name.data(), static_cast<qsizetype>(name.size())));
  return utf8.hasError() ? QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())) : decoded;
}

std::string fileNameFromQt(const QString& name) {
#ifdef _WIN32
  // Qt spells names with forward slashes; Windows, its boxes and its users with back-slashes.
  return QDir::toNativeSeparators(name).toUtf8().toStdString();
#else
  return name.toUtf8().toStdString();
#endif
}

void installFontSubstitutes() {
  const std::pair<const char*, const char*> substitutes[] = {
      {"Arial", "Liberation Sans"},
      {"Arial Narrow", "Liberation Sans Narrow"},
      {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
      {"MS Sans Serif", "Liberation Sans"},
  };
  for (const auto& [family, substitute] : substitutes) {
#ifdef _WIN32
    // Windows has the fonts themselves: the stand-ins serve only where one is missing.
    if (QFontDatabase::hasFamily(QString::fromLatin1(family))) continue;
#endif
    QFont::insertSubstitution(QString::fromLatin1(family), QString::fromLatin1(substitute));
  }
}

namespace {

// The face a family of the design's names is drawn in. On Windows "MS Sans Serif" is a bitmap face
// of a few sizes that Qt does not draw: the system's TrueType "Microsoft Sans Serif", made to
// stand in for it, is taken (or a sans-serif face where even that is missing, as under Wine).
QString drawnFamily(const QString& family) {
#ifdef _WIN32
  if (family == QLatin1String("MS Sans Serif")) {
    for (const char* face : {"Microsoft Sans Serif", "Liberation Sans", "Tahoma"}) {
      if (QFontDatabase::hasFamily(QString::fromLatin1(face))) return QString::fromLatin1(face);
    }
  }
#endif
  return family;
}

}  // namespace

QFont pointFont(const QString& family, int points, bool bold) {
  QFont f(drawnFamily(family), points);
  f.setBold(bold);
  return f;
}

QFont pixelFont(const QString& family, int pixels, bool bold) {
  QFont f(drawnFamily(family));
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption) {
  return named(new QPushButton(caption, parent), name);
}

QLineEdit* makeField(QWidget* parent, const QString& name, const QString& text) {
  return named(new QLineEdit(text, parent), name);
}

QGroupBox* makeBox(QWidget* parent, const QString& name, const QString& caption) {
  return named(new QGroupBox(caption, parent), name);
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text) {
  return named(new QLabel(text, parent), name);
}

void fillPage(QWidget* page, QWidget* child) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(child);
}

QString currentPageCaption(const QTabWidget* notebook) { return notebook->tabText(notebook->currentIndex()); }

QWidget* pageOfCaption(const QTabWidget* notebook, const QString& caption) {
  if (notebook == nullptr) return nullptr;
  for (int i = 0; i < notebook->count(); ++i) {
    if (notebook->tabText(i) == caption) return notebook->widget(i);
  }
  return nullptr;
}

void missingControl(const QObject* root, const QString& name) {
  const QString where = root != nullptr && !root->objectName().isEmpty() ? root->objectName() : QStringLiteral("?");
  throw std::logic_error("the window has no control \"" + name.toStdString() + "\" under \"" + where.toStdString() +
                         "\"");
}

QWidget* requirePage(const QTabWidget* notebook, const QString& caption) {
  QWidget* page = pageOfCaption(notebook, caption);
  if (page == nullptr) missingControl(notebook, QStringLiteral("page ") + caption);
  return page;
}

void showAtStart(QLineEdit* field, const std::string& text) {
  field->setText(textToQt(text));
  field->setCursorPosition(0);
}

QComboBox* makeCombo(QWidget* parent, const QString& name, const QFont& font, const char* colour) {
  auto* c = named(new QComboBox(parent), name);
  c->setEditable(true);
  // Pressing Enter does not add the typed text to the list.
  c->setInsertPolicy(QComboBox::NoInsert);
  // The text is exactly what was typed: an editable box's default completer would fill in the
  // rest of a matching item ("100" becoming "1000") and the result would be for another number.
  c->setCompleter(nullptr);
  c->setFont(font);
  c->setStyleSheet(QStringLiteral("QComboBox, QComboBox QLineEdit { background: %1; }").arg(QLatin1String(colour)));
  return c;
}

}  // namespace parvell::gui
