/*
 * One table serves both directions: importNameFilters turns its rows into the dialog's filters,
 * and importSourceOf matches the chosen filter back to its row. askImportFile works out the start
 * folder, then asks the installed chooser if there is one, else runs the Qt dialog.
 */
#include "import_dialog.h"

#include <QDir>
#include <QFileDialog>

#include "platform/files.h"
#include "qt_glue.h"
#include "shell/program_state.h"

namespace parvell::gui {

namespace {

struct ImportFilter {
  const char* text;
  GpxPointKind gpx;
  bool needsGdal;
};

constexpr ImportFilter kFilters[] = {
    {"GPX waypoints (*.gpx)", GpxPointKind::Waypoints, true},
    {"GPX track points (*.gpx)", GpxPointKind::Tracks, true},
    {"GPX route points (*.gpx)", GpxPointKind::Routes, true},
    {"KML (*.kml *.kmz)", GpxPointKind::Waypoints, true},
    {"GeoJSON (*.geojson *.json)", GpxPointKind::Waypoints, true},
    {"GeoPackage (*.gpkg)", GpxPointKind::Waypoints, true},
    {"Shapefile (*.shp)", GpxPointKind::Waypoints, true},
    {"CSV with latitude and longitude (*.csv *.txt)", GpxPointKind::Waypoints, false},
    {"All files (*)", GpxPointKind::Waypoints, false},
};

}  // namespace

ImportFileChooser& importFileChooser() {
  static ImportFileChooser chooser;
  return chooser;
}

QStringList importNameFilters() {
  QStringList filters;
  for (const ImportFilter& f : kFilters) {
    if (!f.needsGdal || gisExportsBuiltIn()) filters << QString::fromLatin1(f.text);
  }
  return filters;
}

PointSource importSourceOf(const QString& filter) {
  PointSource source;
  // The match is on the exact text, so "GPX track points (*.gpx)" gives Tracks; a text from no row
  // leaves the default source.
  for (const ImportFilter& f : kFilters) {
    if (filter == QLatin1String(f.text)) source.gpx = f.gpx;
  }
  return source;
}

std::optional<ImportChoice> askImportFile(QWidget* parent, const std::string& workFolder) {
  // u8string() holds char8_t, which std::string does not accept directly, so the UTF-8 bytes are
  // copied across unchanged.
  const std::u8string native = files::resolve(workFolder.empty() ? kWorkFolder : workFolder).u8string();
  const std::string folder(native.begin(), native.end());
  // Returning here means a scripted chooser gets the same folder but no dialog is ever built.
  if (const ImportFileChooser& chooser = importFileChooser()) return chooser(folder);
  QFileDialog dialog(parent, QStringLiteral("Import GPS file"), fileNameToQt(folder));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(importNameFilters());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // Qt gives paths with forward slashes; ImportChoice promises a native one.
  return ImportChoice{fileNameFromQt(QDir::toNativeSeparators(dialog.selectedFiles().constFirst())),
                      importSourceOf(dialog.selectedNameFilter())};
}

}  // namespace parvell::gui
