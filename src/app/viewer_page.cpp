#include "viewer_page.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app_context.h"
#include "platform/files.h"
#include "qt_glue.h"
#include "shared_names.h"
#include "tool_page_layout.h"
#include "util/status.h"
#include "viewer/key_values.h"
#include "viewer/line_extractor.h"

namespace parvell::gui {

namespace {

std::optional<std::string> chooseWithDialog(QWidget* parent, const ViewerOpenDialog& setup) {
  QFileDialog dialog(parent, textToQt(setup.title), fileNameToQt(setup.initialFolder));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // "*.*" means every file, as on the users' systems: names without a dot included.
  dialog.setNameFilter(textToQt(setup.filter) + QStringLiteral(" (*)"));
  // The default extension "*" is not applied: appending ".*" to a name typed without an
  // extension would only make an existing file unopenable.
  dialog.selectFile(fileNameToQt(setup.fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return fileNameFromQt(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}

QLineEdit* makeToolField(QGroupBox* box, const QString& name, const QString& label, const QString& labelName,
                         const QString& text, int top, int width) {
  QLabel* l = makeLabel(box, labelName, label);
  l->setFont(pointFont(QStringLiteral("Arial"), 10, true));
  l->setStyleSheet(QStringLiteral("color: navy;"));
  l->setGeometry(6, top + 6, 72, 20);

  QLineEdit* e = makeField(box, name, text);
  e->setFont(pointFont(QStringLiteral("Courier New"), 14, true));
  e->setGeometry(80, top, width, 30);
  e->setStyleSheet(QStringLiteral("color: navy;"));
  return e;
}

}  // namespace

ViewerFileChooser& viewerFileChooser() {
  static ViewerFileChooser chooser;
  return chooser;
}

QString displayText(std::string_view bytes) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    if (b == 127) {
      out += QChar(0x2302);
    } else if (b == 128) {
      out += QChar(0x20AC);
    } else {
      out += QChar(b);
    }
  }
  return out;
}

ViewerPage::ViewerPage(AppContext& ctx, QWidget* parent) : QGroupBox(kBoxBIGF, parent), ctx_(ctx) {
  setObjectName(kBoxBIGF);
  buildControls();
  connectControls();
}

void ViewerPage::buildControls() {
  // The viewer's box fills the page; the line extractor's box keeps its design place above the
  // display. Both are hidden until their buttons show them.
  setStyleSheet(QStringLiteral("QGroupBox#BoxBIGF { background: silver; }"));
  close_ = makeButton(this, QStringLiteral("Butbigfclose"), QStringLiteral("Close"));
  close_->setGeometry(600, 520, 75, 25);
  fileOutBox_ = makeBox(this, QStringLiteral("Boxtoolf"), QStringLiteral("File out"));
  fileOutBox_->setGeometry(460, 196, 297, 189);
  fileOutClose_ = makeButton(fileOutBox_, QStringLiteral("Button12"), QStringLiteral("Close"));
  fileOutClose_->setGeometry(140, 160, 75, 25);
  fileOutBox_->hide();
  hide();

  // The display: read-only, fixed pitch, no wrapping, so the rows' columns line up.
  display_ = new QPlainTextEdit(this);
  display_->setObjectName(QStringLiteral("rebigf"));
  QFont mono(QStringLiteral("Courier New"), 11);
  mono.setBold(true);
  mono.setStyleHint(QFont::TypeWriter);
  mono.setFixedPitch(true);
  display_->setFont(mono);
  display_->setStyleSheet(QStringLiteral("QPlainTextEdit#rebigf { color: black; background: white; }"));
  display_->setReadOnly(true);
  display_->setLineWrapMode(QPlainTextEdit::NoWrap);
  display_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  display_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  display_->setPlainText(textToQt(kViewerWelcome));
  // Design places until the tools window's start lays the page out.
  display_->setGeometry(0, 16, 700, 480);

  help_ = makeButton(this, "Butbigfhelp", "Help");
  fileOut_ = makeButton(this, "Butfileout", "File out");
  keyValues_ = makeButton(this, "ButKV", "Key Values");
  load_ = makeButton(this, "Butbigfload", "LOAD");
  top_ = makeButton(this, "Butbigftop", "TOP");
  next_ = makeButton(this, "Butbigfnext", "NEXT");
  int left = 10;
  for (QPushButton* b : {help_, fileOut_, keyValues_, load_, top_, next_}) {
    b->setGeometry(left, 520, 75, 25);
    left += 85;
  }
  // Moving backwards and jumping: a row number or "@" and a byte offset in the go-to field.
  goToField_ = makeField(this, QStringLiteral("EDGOTO"), QString());
  goToField_->setGeometry(265, 550, 75, 25);
  goTo_ = makeButton(this, "BUTGOTO", "Go to");
  goTo_->setGeometry(350, 550, 75, 25);
  prev_ = makeButton(this, "BUTPREV", "PREV");
  prev_->setGeometry(435, 550, 75, 25);
  // Under the display, left of the go-to field: which file, which rows, how far to its end.
  place_ = makeLabel(this, QStringLiteral("Lblbigfwhere"), QString());
  place_->setGeometry(10, 550, 250, 25);
  place_->setStyleSheet(QStringLiteral("color: navy;"));

  fileOutBox_->setStyleSheet(QStringLiteral("QGroupBox#Boxtoolf { background: silver; }"));
  extractFile_ = makeToolField(fileOutBox_, "edtfln", "File", "Lbltoolffile", "c:\\temp\\zfile.inp", 16, 209);
  extractFile_->setStyleSheet(QStringLiteral("color: navy; background: aqua;"));
  header_ = makeToolField(fileOutBox_, "Edth", "Hdr remove", "Lbltoolfhdr", "0", 52, 157);
  lineSize_ = makeToolField(fileOutBox_, "edtls", "Line size", "Lbltoolfsize", "100", 88, 157);
  lines_ = makeToolField(fileOutBox_, "edtnl", "Lines", "Lbltoolflines", "10000", 124, 157);
  auto* out = makeLabel(fileOutBox_, QStringLiteral("Lbltoolfout"), QStringLiteral("OUT:File.out"));
  out->setGeometry(6, 164, 130, 18);
  run_ = makeButton(fileOutBox_, "Button11", "Run");
  run_->setGeometry(216, 160, 75, 25);
  fileOutBox_->raise();
}

void ViewerPage::connectControls() {
  connect(close_, &QPushButton::clicked, this, [this] { ctx_.closeTools(); });
  connect(fileOutClose_, &QPushButton::clicked, this, &ViewerPage::closeFileOut);
  connect(help_, &QPushButton::clicked, this, [this] { ctx_.showManual(QStringLiteral("viewer")); });
  connect(load_, &QPushButton::clicked, this, &ViewerPage::loadFile);
  connect(next_, &QPushButton::clicked, this, &ViewerPage::nextPage);
  connect(top_, &QPushButton::clicked, this, &ViewerPage::topPage);
  connect(prev_, &QPushButton::clicked, this, &ViewerPage::previousPage);
  connect(goTo_, &QPushButton::clicked, this, &ViewerPage::goToTarget);
  connect(goToField_, &QLineEdit::returnPressed, this, &ViewerPage::goToTarget);
  connect(fileOut_, &QPushButton::clicked, this, &ViewerPage::showFileOut);
  connect(run_, &QPushButton::clicked, this, &ViewerPage::runLineExtractor);
  connect(keyValues_, &QPushButton::clicked, this, &ViewerPage::listKeyValues);
}

// Shows a page or a listing; its last line end would add an empty line at the bottom.
void ViewerPage::show(const std::string& lines) {
  std::string_view text = lines;
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  display_->setPlainText(displayText(text));
}

// Shows a page of the viewed file and says where it stands; a listing in the display leaves the
// line as it is, as the viewer's place has not moved. The line names the file by its last
// component, so the rows stay in view whatever folder it is in; its tip holds the whole name.
void ViewerPage::showPage(const std::string& lines) {
  show(lines);
  const ViewerPlace place = viewer_.place();
  const std::size_t slash = viewedName_.find_last_of("/\\");
  const std::string shortName = slash == std::string::npos ? viewedName_ : viewedName_.substr(slash + 1);
  place_->setText(textToQt(viewerPlaceText(shortName, place)));
  place_->setToolTip(textToQt(viewerPlaceText(viewedName_, place)));
  fitCaption(place_);
}

// NEXT and TOP clear the display and paint it before reading, as a page read can take a moment on
// a slow disk; on an error the display stays empty.
void ViewerPage::clearNow() {
  display_->clear();
  ctx_.host.repaint();
}

void ViewerPage::loadFile() {
  ctx_.run([&] {
    ViewerFileChooser chooser = viewerFileChooser();
    if (!chooser) chooser = [this](const ViewerOpenDialog& d) { return chooseWithDialog(display_->window(), d); };
    const std::optional<std::string> page = viewer_.load(ctx_.state, chooser);
    if (!page) return;
    viewedName_ = ctx_.state.currentFile;
    clearNow();
    showPage(*page);
  });
}

void ViewerPage::nextPage() {
  clearNow();
  ctx_.run([&] { showPage(viewer_.next()); });
}

void ViewerPage::topPage() {
  clearNow();
  ctx_.run([&] { showPage(viewer_.top()); });
}

void ViewerPage::previousPage() {
  clearNow();
  ctx_.run([&] { showPage(viewer_.previous()); });
}

// A text that is neither a row nor an offset is refused before anything is cleared, so the page
// shown stays.
void ViewerPage::goToTarget() {
  ctx_.run([&] {
    const ViewerTarget target = parseViewerTarget(textFromQt(goToField_->text()));
    clearNow();
    showPage(viewer_.goTo(target));
  });
}

void ViewerPage::showFileOut() {
  fileOutBox_->show();
  fileOutBox_->raise();
  extractFile_->setText(fileNameToQt(ctx_.state.currentFile));
}

void ViewerPage::closeFileOut() {
  fileOutBox_->hide();
  ctx_.switchPage(ctx_.tnb, kPage1);
}

// Run: what the command `fileout` runs on the fields as typed.
void ViewerPage::runLineExtractor() {
  ctx_.run([&] {
    LineExtractorFields fields;
    fields.file = fileNameFromQt(extractFile_->text());
    fields.header = textFromQt(header_->text());
    fields.lineSize = textFromQt(lineSize_->text());
    fields.lines = textFromQt(lines_->text());
    parvell::runLineExtractor(ctx_.host, fields);
  });
}

void ViewerPage::listKeyValues() {
  ctx_.run([&] {
    if (parvell::listKeyValues(ctx_.host, ctx_.state.currentFile)) show(files::readAll(kKeyValName));
  });
}

void installViewerPage(AppContext& ctx) {
  auto* page = new ViewerPage(ctx);
  fillPage(requirePage(ctx.tnb, kPage7), page);
  requireChild<QAction>(ctx.scr, kTest1)->setEnabled(true);
}

}  // namespace parvell::gui
