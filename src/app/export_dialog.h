#pragma once
// The save dialog of the tools that also write a GIS file ("SOI to GIS file...", the GPS page's
// "Export..."), and its seam for tests.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gis_export.h"

class QFileDialog;
class QWidget;

namespace parvell::gui {

// What the dialog asks.
struct ExportFileQuestion {
  QString title;
  std::string folder;                      // where it opens, a native path in UTF-8
  std::string fileName;                    // the name it proposes, in that folder
  std::vector<GisFormatInfo> formats;      // one name filter each, in this order
  GisOutput output = GisOutput::Traverse;  // what is exported: which files a name stands for
};

// Returns the chosen name (a native path in UTF-8), or nothing when the user cancels.
using ExportFileChooser = std::function<std::optional<std::string>(const ExportFileQuestion&)>;

// The chooser the export tools ask. Empty (the default): the save dialog below. Tests put a
// scripted chooser here to simulate a choice or a cancel.
ExportFileChooser& exportFileChooser();

// "GeoPackage (*.gpkg)": one filter per format, in the formats' order.
QStringList exportNameFilters(const std::vector<GisFormatInfo>& formats);

// Sets up a save dialog for the question: its folder, proposed name and filters. A name typed
// without an extension gets the extension of the filter selected when the dialog is accepted.
void setUpExportDialog(QFileDialog& dialog, const ExportFileQuestion& question);

// The question the save dialog asks before an export to fileName replaces files: it names every
// existing file the export would write over or remove (a traverse's NAME_stations.shp and its
// .dbf, a scene's stale NAME.tif.ovr), not only the name chosen, which a traverse in a format of
// one layer a file never writes. Empty when there is nothing to replace, or when the name fits no
// format (the export then says why).
QString replaceQuestion(GisOutput output, const std::string& fileName);

// Asks through exportFileChooser(), or with the save dialog over parent when none is set (which
// asks replaceQuestion before it returns a name, and asks again for another name on a No).
std::optional<std::string> askExportFile(QWidget* parent, const ExportFileQuestion& question);

// The question of a tool: the working folder (c:\temp\ mapped to its native place), the proposed
// name in it and the formats the output takes.
ExportFileQuestion exportQuestion(const QString& title, const std::string& workFolder, const std::string& fileName,
                                  GisOutput output);

}  // namespace parvell::gui
