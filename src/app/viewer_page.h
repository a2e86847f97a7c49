#pragma once
// Seams of the viewer page that tests use.

#include <QString>
#include <string_view>

#include "viewer/big_file_viewer.h"

class QWidget;

namespace parvell::gui {

// The file-open dialog LOAD shows. Empty (the default): a QFileDialog set up as given. Tests put
// a scripted chooser here to simulate a choice or a cancel.
ViewerFileChooser& viewerFileChooser();

// Bytes of a page or a listing as the display shows them: one character per byte, so the
// columns stay aligned. Bytes are read as Latin-1, except 127 and 128, which have no glyph
// there and are shown as the users' code page shows them ("\u2302" and the euro sign); CR LF
// line ends become line feeds.
QString displayText(std::string_view bytes);

}  // namespace parvell::gui
