/*
 * Asks the user where to save an export and returns the chosen name, or nothing if the user
 * cancels. exportQuestion gathers the title, folder, proposed name and formats; askExportFile
 * passes them to a preset chooser if there is one, otherwise to a file dialog prepared by
 * setUpExportDialog. A name picked in the dialog then goes through replaceQuestion, and a refusal
 * brings the dialog back.
 */
#include "export_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include "platform/errors.h"
#include "platform/files.h"
#include "qt_glue.h"
#include "shell/program_state.h"

namespace parvell::gui {

namespace {

// The extension carries its leading dot: filters put a bare * before it, and the default suffix
// drops it with mid(1), so .kml becomes kml.
QString extensionOf(const GisFormatInfo& format) { return QString::fromLatin1(format.extension); }

// The format a filter stands for: the filter as given, or one that names its pattern (some
// platforms' dialogs report a filter in their own spelling).
const GisFormatInfo* formatOfFilter(const std::vector<GisFormatInfo>& formats, const QString& filter) {
  const QStringList filters = exportNameFilters(formats);
  const qsizetype at = filters.indexOf(filter);
  // exportNameFilters makes one filter per format in the same order, so a filter's position is
  // also its format's index.
  if (at >= 0) return &formats[static_cast<std::size_t>(at)];
  for (const GisFormatInfo& f : formats) {
    if (filter.contains(QLatin1Char('*') + extensionOf(f), Qt::CaseInsensitive)) return &f;
  }
  return nullptr;
}

}  // namespace

// While a chooser is set here, askExportFile returns its answer directly, with neither the dialog
// nor the replace question.
ExportFileChooser& exportFileChooser() {
  static ExportFileChooser chooser;
  return chooser;
}

QStringList exportNameFilters(const std::vector<GisFormatInfo>& formats) {
  QStringList filters;
  for (const GisFormatInfo& f : formats) {
    filters << QStringLiteral("%1 (*%2)").arg(QString::fromLatin1(f.name), extensionOf(f));
  }
  return filters;
}

void setUpExportDialog(QFileDialog& dialog, const ExportFileQuestion& question) {
  dialog.setWindowTitle(question.title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDirectory(fileNameToQt(question.folder));
  const QStringList filters = exportNameFilters(question.formats);
  dialog.setNameFilters(filters);
  // Without formats there is no filter to select, and formats[first] below would read past the
  // end.
  if (question.formats.empty()) return;

  // The proposed name's format is the filter selected first.
  const QString proposed = fileNameToQt(question.fileName);
  // Stays 0, the first format, when the proposed name ends in none of the extensions.
  std::size_t first = 0;
  for (std::size_t i = 0; i < question.formats.size(); ++i) {
    if (proposed.endsWith(extensionOf(question.formats[i]), Qt::CaseInsensitive)) {
      first = i;
      break;
    }
  }
  dialog.selectNameFilter(filters[static_cast<qsizetype>(first)]);
  // The dialog keeps one default suffix whatever filter is chosen: follow the choice, so that a
  // bare "track" typed with KML selected becomes track.kml, not a GeoPackage's name.
  dialog.setDefaultSuffix(extensionOf(question.formats[first]).mid(1));
  QFileDialog* d = &dialog;
  // The handler keeps its own copy of the formats, since it lives as long as the dialog and
  // question is only a reference.
  const std::vector<GisFormatInfo> formats = question.formats;
  QObject::connect(d, &QFileDialog::filterSelected, d, [d, formats](const QString& filter) {
    // A filter that matches no format leaves the previous suffix in place.
    if (const GisFormatInfo* f = formatOfFilter(formats, filter)) d->setDefaultSuffix(extensionOf(*f).mid(1));
  });
  dialog.selectFile(proposed);
}

// An empty result means there is nothing to ask, and askExportFile then accepts the name at once.
QString replaceQuestion(GisOutput output, const std::string& fileName) {
  std::vector<std::filesystem::path> existing;
  try {
    existing = existingGisTargets(output, fileName);
  } catch (const RunError&) {
    return {};
  }
  if (existing.empty()) return {};
  QString text = existing.size() == 1 ? QStringLiteral("This file exists and will be replaced:\n")
                                      : QStringLiteral("These files exist and will be replaced:\n");
  for (const std::filesystem::path& p : existing) {
    // u8string gives char8_t characters, so the bytes are copied into a plain string for
    // fileNameToQt. Only the file name is listed, without its folder.
    const std::u8string name = p.filename().u8string();
    text += QStringLiteral("\n") + fileNameToQt(std::string(name.begin(), name.end()));
  }
  return text + (existing.size() == 1 ? QStringLiteral("\n\nReplace it?") : QStringLiteral("\n\nReplace them?"));
}

std::optional<std::string> askExportFile(QWidget* parent, const ExportFileQuestion& question) {
  if (const ExportFileChooser& chooser = exportFileChooser()) return chooser(question);
  QFileDialog dialog(parent);
  setUpExportDialog(dialog, question);
  // The dialog's own question names only the file chosen; ours names every file replaced.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  // Answering anything but Yes shows the same dialog object again; only a confirmed name, a name
  // with nothing to replace, or a cancel leaves the loop.
  for (;;) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    std::string name = fileNameFromQt(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
    const QString ask = replaceQuestion(question.output, name);
    if (ask.isEmpty() || QMessageBox::question(parent, question.title, ask) == QMessageBox::Yes) return name;
  }
}

ExportFileQuestion exportQuestion(const QString& title, const std::string& workFolder, const std::string& fileName,
                                  GisOutput output) {
  ExportFileQuestion q;
  q.title = title;
  // An empty work folder falls back to kWorkFolder.
  const std::u8string folder = files::resolve(workFolder.empty() ? kWorkFolder : workFolder).u8string();
  q.folder.assign(folder.begin(), folder.end());
  q.fileName = fileName;
  q.formats = gisFormatsFor(output);
  // The same output picks the formats offered and, later, the existing files that replaceQuestion
  // looks for, so the two must agree.
  q.output = output;
  return q;
}

}  // namespace parvell::gui
