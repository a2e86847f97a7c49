#pragma once
// The open dialog of the GPS page's "Import..." (and the GPS menu's "Import GPS file..."), and
// its seam for tests.

#include <QStringList>
#include <functional>
#include <optional>
#include <string>

#include "gis_export.h"

class QWidget;

namespace parvell::gui {

// A file the user chose, and which of its points: the filter chosen tells a GPX file's
// waypoints from its track and route points.
struct ImportChoice {
  std::string fileName;  // a native path in UTF-8
  PointSource source;
};

// Where the dialog opens: a native path in UTF-8.
using ImportFileChooser = std::function<std::optional<ImportChoice>(const std::string& folder)>;

// The chooser the import asks. Empty (the default): the open dialog. Tests put a scripted
// chooser here to simulate a choice or a cancel.
ImportFileChooser& importFileChooser();

// One filter per format ("GeoPackage (*.gpkg)"), GPX three times (waypoints, track points,
// route points), then all files. A build without GDAL offers CSV only, and all files.
QStringList importNameFilters();

// The source a filter of importNameFilters stands for.
PointSource importSourceOf(const QString& filter);

// Asks through importFileChooser(), or with the open dialog over parent in the working folder
// (c:\temp\ mapped to its native place, or workFolder when set); nothing when the user cancels.
std::optional<ImportChoice> askImportFile(QWidget* parent, const std::string& workFolder);

}  // namespace parvell::gui
