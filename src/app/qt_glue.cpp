#include "qt_glue.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace parvell::gui {

QString textToQt(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

std::string textFromQt(const QString& text) { return text.toLatin1().toStdString(); }

QString fileNameToQt(std::string_view name) { return textToQt(name); }

std::string fileNameFromQt(const QString& name) { return textFromQt(name); }

void installFontSubstitutes() {
  QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
  QFont::insertSubstitution(QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow"));
  QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
  QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}

QFont pointFont(const QString& family, int points, bool bold) {
  QFont f(family, points);
  f.setBold(bold);
  return f;
}

QFont pixelFont(const QString& family, int pixels, bool bold) {
  QFont f(family);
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

}  // namespace parvell::gui
