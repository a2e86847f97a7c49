// "Page7": the large-file viewer in BoxBIGF, the line extractor in Boxtoolf, the key-value
// listing, and the "Tab to Wld" menu entry.

#include "viewer_page.h"

#include <QAction>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

#include "app_context.h"
#include "platform/files.h"
#include "qt_glue.h"
#include "shared_names.h"
#include "tool_page_layout.h"
#include "tabwld/tab_to_wld.h"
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
  return fileNameFromQt(dialog.selectedFiles().constFirst());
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

void installViewerPage(AppContext& ctx) {
  QWidget* page7 = pageOfCaption(ctx.tnb, kPage7);
  if (!page7) return;
  // The viewer's box fills the page; the line extractor's box keeps its design place above the
  // display. Both are hidden until their buttons show them.
  QGroupBox* bigf = makeBox(nullptr, kBoxBIGF, kBoxBIGF);
  bigf->setStyleSheet(QStringLiteral("QGroupBox#BoxBIGF { background: silver; }"));
  fillPage(page7, bigf);
  QPushButton* bigfClose = makeButton(bigf, QStringLiteral("Butbigfclose"), QStringLiteral("Close"));
  bigfClose->setGeometry(600, 520, 75, 25);
  QGroupBox* toolf = makeBox(bigf, QStringLiteral("Boxtoolf"), QStringLiteral("File out"));
  toolf->setGeometry(460, 196, 297, 189);
  QPushButton* button12 = makeButton(toolf, QStringLiteral("Button12"), QStringLiteral("Close"));
  button12->setGeometry(140, 160, 75, 25);
  toolf->hide();
  bigf->hide();

  // The display: read-only, fixed pitch, no wrapping, so the rows' columns line up.
  auto* rebigf = new QPlainTextEdit(bigf);
  rebigf->setObjectName(QStringLiteral("rebigf"));
  QFont mono(QStringLiteral("Courier New"), 11);
  mono.setBold(true);
  mono.setStyleHint(QFont::TypeWriter);
  mono.setFixedPitch(true);
  rebigf->setFont(mono);
  rebigf->setStyleSheet(QStringLiteral("QPlainTextEdit#rebigf { color: black; background: white; }"));
  rebigf->setReadOnly(true);
  rebigf->setLineWrapMode(QPlainTextEdit::NoWrap);
  rebigf->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  rebigf->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  rebigf->setPlainText(textToQt(kViewerWelcome));
  // Design places until the tools window's start lays the page out.
  rebigf->setGeometry(0, 16, 700, 480);

  auto* help = makeButton(bigf, "Butbigfhelp", "Help");
  auto* fileout = makeButton(bigf, "Butfileout", "File out");
  auto* kv = makeButton(bigf, "ButKV", "Key Values");
  auto* load = makeButton(bigf, "Butbigfload", "LOAD");
  auto* top = makeButton(bigf, "Butbigftop", "TOP");
  auto* next = makeButton(bigf, "Butbigfnext", "NEXT");
  int left = 10;
  for (QPushButton* b : {help, fileout, kv, load, top, next}) {
    b->setGeometry(left, 520, 75, 25);
    left += 85;
  }
  // Moving backwards and jumping: a row number or "@" and a byte offset in the go-to field.
  auto* gotoField = makeField(bigf, QStringLiteral("EDGOTO"), QString());
  gotoField->setGeometry(265, 550, 75, 25);
  auto* gotoButton = makeButton(bigf, "BUTGOTO", "Go to");
  gotoButton->setGeometry(350, 550, 75, 25);
  auto* prev = makeButton(bigf, "BUTPREV", "PREV");
  prev->setGeometry(435, 550, 75, 25);
  // Under the display, left of the go-to field: which file, which rows, how far to its end.
  auto* where = makeLabel(bigf, QStringLiteral("Lblbigfwhere"), QString());
  where->setGeometry(10, 550, 250, 25);
  where->setStyleSheet(QStringLiteral("color: navy;"));

  toolf->setStyleSheet(QStringLiteral("QGroupBox#Boxtoolf { background: silver; }"));
  auto* edtfln = makeToolField(toolf, "edtfln", "File", "Lbltoolffile", "c:\\temp\\zfile.inp", 16, 209);
  edtfln->setStyleSheet(QStringLiteral("color: navy; background: aqua;"));
  auto* edth = makeToolField(toolf, "Edth", "Hdr remove", "Lbltoolfhdr", "0", 52, 157);
  auto* edtls = makeToolField(toolf, "edtls", "Line size", "Lbltoolfsize", "100", 88, 157);
  auto* edtnl = makeToolField(toolf, "edtnl", "Lines", "Lbltoolflines", "10000", 124, 157);
  auto* out = makeLabel(toolf, QStringLiteral("Lbltoolfout"), QStringLiteral("OUT:File.out"));
  out->setGeometry(6, 164, 130, 18);
  auto* run = makeButton(toolf, "Button11", "Run");
  run->setGeometry(216, 160, 75, 25);
  toolf->raise();

  auto viewer = std::make_shared<BigFileViewer>();
  // Shows a page or a listing; its last line end would add an empty line at the bottom.
  auto show = [rebigf](const std::string& lines) {
    std::string_view text = lines;
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    rebigf->setPlainText(displayText(text));
  };
  // Shows a page of the viewed file and says where it stands; a listing in the display leaves
  // the line as it is, as the viewer's place has not moved.
  // The name LOAD chose: CurrentFile moves on when a GPS export names its point set.
  auto viewedName = std::make_shared<std::string>();
  // The line names the file by its last component, so the rows stay in view whatever folder it
  // is in; its tip holds the whole name.
  auto showPage = [viewer, show, where, viewedName](const std::string& lines) {
    show(lines);
    const ViewerPlace place = viewer->place();
    const std::size_t slash = viewedName->find_last_of("/\\");
    const std::string shortName = slash == std::string::npos ? *viewedName : viewedName->substr(slash + 1);
    where->setText(textToQt(viewerPlaceText(shortName, place)));
    where->setToolTip(textToQt(viewerPlaceText(*viewedName, place)));
    fitCaption(where);
  };
  // NEXT and TOP clear the display and paint it before reading, as a page read can take a moment
  // on a slow disk; on an error the display stays empty.
  auto clearNow = [&ctx, rebigf] {
    rebigf->clear();
    ctx.host.repaint();
  };

  const auto ButbigfcloseClick = [&ctx] { ctx.closeTools(); };
  QObject::connect(bigfClose, &QPushButton::clicked, ButbigfcloseClick);
  const auto Button12Click = [&ctx, toolf] {
    toolf->hide();
    ctx.switchPage(ctx.tnb, kPage1);
  };
  QObject::connect(button12, &QPushButton::clicked, Button12Click);
  const auto ButbigfhelpClick = [&ctx] { ctx.showManual(QStringLiteral("viewer")); };
  QObject::connect(help, &QPushButton::clicked, ButbigfhelpClick);
  const auto ButbigfloadClick = [&ctx, viewer, showPage, clearNow, rebigf, viewedName] {
    ctx.run([&] {
      ViewerFileChooser chooser = viewerFileChooser();
      if (!chooser) chooser = [rebigf](const ViewerOpenDialog& d) { return chooseWithDialog(rebigf->window(), d); };
      const std::optional<std::string> page = viewer->load(ctx.state, chooser);
      if (!page) return;
      *viewedName = ctx.state.currentFile;
      clearNow();
      showPage(*page);
    });
  };
  QObject::connect(load, &QPushButton::clicked, ButbigfloadClick);
  const auto ButbigfnextClick = [&ctx, viewer, showPage, clearNow] {
    clearNow();
    ctx.run([&] { showPage(viewer->next()); });
  };
  QObject::connect(next, &QPushButton::clicked, ButbigfnextClick);
  const auto ButbigftopClick = [&ctx, viewer, showPage, clearNow] {
    clearNow();
    ctx.run([&] { showPage(viewer->top()); });
  };
  QObject::connect(top, &QPushButton::clicked, ButbigftopClick);
  const auto BUTPREVClick = [&ctx, viewer, showPage, clearNow] {
    clearNow();
    ctx.run([&] { showPage(viewer->previous()); });
  };
  QObject::connect(prev, &QPushButton::clicked, BUTPREVClick);
  // A text that is neither a row nor an offset is refused before anything is cleared, so the
  // page shown stays.
  const auto BUTGOTOClick = [&ctx, viewer, showPage, clearNow, gotoField] {
    ctx.run([&] {
      const ViewerTarget target = parseViewerTarget(textFromQt(gotoField->text()));
      clearNow();
      showPage(viewer->goTo(target));
    });
  };
  QObject::connect(gotoButton, &QPushButton::clicked, BUTGOTOClick);
  QObject::connect(gotoField, &QLineEdit::returnPressed, BUTGOTOClick);
  const auto ButfileoutClick = [&ctx, toolf, edtfln] {
    toolf->show();
    toolf->raise();
    edtfln->setText(fileNameToQt(ctx.state.currentFile));
  };
  QObject::connect(fileout, &QPushButton::clicked, ButfileoutClick);
  const auto Button11Click = [&ctx, edtfln, edth, edtls, edtnl] {
    ctx.run([&] {
      LineExtractorFields fields;
      fields.file = fileNameFromQt(edtfln->text());
      fields.header = textFromQt(edth->text());
      fields.lineSize = textFromQt(edtls->text());
      fields.lines = textFromQt(edtnl->text());
      runLineExtractor(ctx.host, fields);
    });
  };
  QObject::connect(run, &QPushButton::clicked, Button11Click);
  const auto ButKVClick = [&ctx, show] {
    ctx.run([&] {
      if (listKeyValues(ctx.host, ctx.state.currentFile)) show(files::readAll(kKeyValName));
    });
  };
  QObject::connect(kv, &QPushButton::clicked, ButKVClick);

  if (auto* entry = ctx.scr->findChild<QAction*>(kTest1)) entry->setEnabled(true);
  const auto TabtoWld1Click = [&ctx] { ctx.run([&] { tabToWld(ctx.host); }); };
  if (auto* entry = ctx.scr->findChild<QAction*>(kTabtoWld1)) {
    entry->setEnabled(true);
    QObject::connect(entry, &QAction::triggered, TabtoWld1Click);
  }
}

}  // namespace parvell::gui
