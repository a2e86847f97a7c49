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

// The thinning of the dialog's "Points:" row: its choice (0 every point, 1 a point every METRES,
// 2 every Nth, 3 the first N) and the number typed beside it. A number that does not read raises
// RunError Fault::Export ("The number of points to import needs a whole number above 0, ...").
Thinning importThinningOf(int modeIndex, const std::string& value);

// Asks through importFileChooser(), or with the open dialog over parent in the working folder
// (c:\temp\ mapped to its native place, or workFolder when set); nothing when the user cancels.
std::optional<ImportChoice> askImportFile(QWidget* parent, const std::string& workFolder);

}  // namespace parvell::gui
