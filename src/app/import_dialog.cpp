/*
 * Offers the import's file formats and turns the user's answer into a path, a kind of GPX point
 * and a thinning. One table drives both directions: its texts become the dialog's filters, and the
 * filter chosen is looked up by the same text. The format row itself is not passed on, so a caller
 * learns only the path and the point source. A scripted chooser replaces the whole dialog,
 * thinning row included.
 */
#include "import_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "gpx_reader.h"
#include "platform/errors.h"

#include "platform/files.h"
#include "qt_glue.h"
#include "shell/program_state.h"

namespace parvell::gui {

namespace {

struct ImportFilter {
  const char* text;
  GpxPointKind gpx;
  bool needsGdal;
  bool ownReader = false;  // read by the program's own GPX reader where it is built
};

// Rows appear in the dialog in this order. Each text is also the lookup key, so it must stay
// unique; where gpx does not apply, it holds Waypoints.
constexpr ImportFilter kFilters[] = {
    {"GPX waypoints (*.gpx)", GpxPointKind::Waypoints, true, true},
    {"GPX track points (*.gpx)", GpxPointKind::Tracks, true, true},
    {"GPX route points (*.gpx)", GpxPointKind::Routes, true, true},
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
    // With neither GDAL nor the GPX reader built in, two rows remain, CSV and all files; the GPX
    // reader alone adds its three, making five.
    if (!f.needsGdal || gisExportsBuiltIn() || (f.ownReader && gpxReaderBuiltIn()))
      filters << QString::fromLatin1(f.text);
  }
  return filters;
}

// A text that matches no row leaves the source at its defaults.
PointSource importSourceOf(const QString& filter) {
  PointSource source;
  for (const ImportFilter& f : kFilters) {
    if (filter == QLatin1String(f.text)) source.gpx = f.gpx;
  }
  return source;
}

Thinning importThinningOf(int modeIndex, const std::string& value) {
  constexpr Thinning::Mode kModes[] = {Thinning::Mode::All, Thinning::Mode::Thin, Thinning::Mode::Every,
                                       Thinning::Mode::First};
  // Index 2 gives Every; an index outside 0 to 3, such as a combo box's -1 for no selection, falls
  // back to All.
  const Thinning::Mode mode = modeIndex >= 0 && modeIndex < 4 ? kModes[modeIndex] : Thinning::Mode::All;
  Thinning thinning;
  std::string problem;
  if (!thinningOf(mode, value, thinning, problem)) {
    throw RunError(Fault::Export, 0, "The number of points to import " + problem);
  }
  return thinning;
}

std::optional<ImportChoice> askImportFile(QWidget* parent, const std::string& workFolder) {
  // u8string yields char8_t, so the bytes are copied unchanged into a plain string on the next
  // line.
  const std::u8string native = files::resolve(workFolder.empty() ? kWorkFolder : workFolder).u8string();
  const std::string folder(native.begin(), native.end());
  if (const ImportFileChooser& chooser = importFileChooser()) return chooser(folder);
  QFileDialog dialog(parent, QStringLiteral("Import GPS file"), fileNameToQt(folder));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(importNameFilters());
  // A long track in fewer points, as --thin, --every and --first take it: a row of the dialog's
  // own (the platform's dialog has no room for one).
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  // The entries must keep the order of kModes in importThinningOf, since only the index is passed
  // on.
  auto* mode = new QComboBox(&dialog);
  mode->setObjectName(QStringLiteral("CBThin"));
  mode->addItems({QStringLiteral("Every point"), QStringLiteral("A point every ... metres"),
                  QStringLiteral("Every ...th point"), QStringLiteral("The first ... points")});
  auto* value = new QLineEdit(&dialog);
  value->setObjectName(QStringLiteral("EdThin"));
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(QStringLiteral("Points:"), &dialog), row, 0);
    grid->addWidget(mode, row, 1);
    grid->addWidget(value, row, 2);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  ImportChoice choice{fileNameFromQt(QDir::toNativeSeparators(dialog.selectedFiles().constFirst())),
                      importSourceOf(dialog.selectedNameFilter())};
  // A bad number throws here, after the dialog has closed, so the caller gets an error and no
  // choice.
  choice.source.thinning = importThinningOf(mode->currentIndex(), textFromQt(value->text()));
  return choice;
}

}  // namespace parvell::gui
