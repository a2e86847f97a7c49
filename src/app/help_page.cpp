/*
 * Builds the help page from one stored text and lets its CLOSE button return to where the user
 * came from. The text is reshaped once, in the constructor, into headed topics for the visible
 * memo, while the raw form goes into a hidden one. A handler on the notebook's page changes writes
 * the return page into the shared state, and goBack reads it from there.
 */
#include "help_page.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <memory>

#include "app_context.h"
#include "qt_glue.h"
#include "shared_names.h"

namespace parvell::gui {

namespace {

// The stored help text; topics begin with a line that starts with "$".
const char* const kHelpText =
    "$HELP Parvell\n"
    "Input and output files of the tools must be in the folder c:\\temp\\ (c/temp in the drives folder).\n"
    "Tools are chosen from the menu only; the program then jumps to the tabbed page of the tool.\n"
    "Common errors: the folder c:\\temp does not exist, or data files copied from a CD are still\n"
    "marked read-only.\n"
    "$FILE Display\n"
    "The file viewer shows files of 100 MB and more in character mode, 100 bytes a row.\n"
    "It loads text only as it is needed, marks line numbers and character positions,\n"
    "and never saves changes to the file.\n"
    "$DEM\n"
    "Regions of ASCII elevation files can be cut out by latitude-longitude or by map-sheet code\n"
    "with a separate tool; this toolbox does not include it.\n"
    "$GPS\n"
    "1\n2\n3\n4\n5\n"
    "$END\n";

// The help topics as the visible memo shows them: each marker line becomes a heading.
QString helpTopics() {
  QString out;
  const QStringList lines = QString::fromLatin1(kHelpText).split('\n');
  for (const QString& line : lines) {
    if (line.startsWith('$')) {
      // The end marker must be tested before the heading is built, or it would show as a topic
      // called END.
      if (line == QLatin1String("$END")) break;
      if (!out.isEmpty()) out += '\n';
      // The underline is as long as the title without its "$": "$GPS" gives "GPS" over three
      // dashes.
      out += line.mid(1).toUpper() + '\n' + QString(line.size() - 1, '-') + '\n';
    } else if (!line.isEmpty()) {
      out += line + '\n';
    }
  }
  return out;
}

}  // namespace

HelpPage::HelpPage(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  setObjectName(QStringLiteral("HelpPage"));
  topics_ = named(new QPlainTextEdit(this), QStringLiteral("Memhelp"));
  topics_->setGeometry(40, 20, 537, 309);
  topics_->setFont(pointFont(QStringLiteral("MS Sans Serif"), 12, true));
  topics_->setStyleSheet(QStringLiteral("background: aqua;"));
  topics_->setReadOnly(true);
  topics_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  topics_->setPlainText(helpTopics());
  storedText_ = named(new QPlainTextEdit(this), QStringLiteral("memhelpall"));
  storedText_->setGeometry(16, 120, 569, 317);
  storedText_->setStyleSheet(QStringLiteral("background: yellow;"));
  storedText_->setPlainText(QString::fromLatin1(kHelpText));
  // The two memos overlap, so this one would cover part of the topics if it were shown.
  storedText_->hide();
  close_ = makeButton(this, QStringLiteral("Buthelpclose"), QStringLiteral("CLOSE"));
  close_->setGeometry(460, 448, 65, 25);
  connect(close_, &QPushButton::clicked, this, &HelpPage::goBack);
}

void HelpPage::goBack() {
  // With no page remembered yet, CLOSE does nothing.
  if (!ctx_.state.returnPage.empty()) ctx_.switchPage(ctx_.tnb, textToQt(ctx_.state.returnPage));
}

void installHelpPage(AppContext& ctx) {
  fillPage(requirePage(ctx.tnb, kPage0), new HelpPage(ctx));
  // TNB's page change: reaching the help page remembers the page it was reached from.
  auto lastPage = std::make_shared<QString>(currentPageCaption(ctx.tnb));
  const auto TNBChange = [&ctx, lastPage](int index) {
    const QString caption = ctx.tnb->tabText(index);
    // Only arriving from a different, named page counts, so the help page never becomes its own
    // return page. Leaving help keeps the remembered page.
    if (caption == kPage0 && !lastPage->isEmpty() && *lastPage != caption) {
      ctx.state.returnPage = textFromQt(*lastPage);
    }
    *lastPage = caption;
  };
  // The handler holds ctx by reference and is connected without a context object, so ctx must
  // outlive the notebook's signals.
  QObject::connect(ctx.tnb, &QTabWidget::currentChanged, TNBChange);
}

}  // namespace parvell::gui
