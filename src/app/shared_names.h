#pragma once
// Page captions and objectNames that more than one file of the windows uses: the frame makes or
// switches to them and a page fills, enables or finds them (or the other way round). Names that
// only one file uses stay as literals there.

#include <QLatin1StringView>

namespace parvell::gui {

// Pages of the main window's notebook TNBC.
inline constexpr QLatin1StringView kCalculatorPage("____Calculator____");
inline constexpr QLatin1StringView kCoordsPage("Coords");
inline constexpr QLatin1StringView kNumericsPage("Numerics");

// Pages of the tools window's notebook TNB.
inline constexpr QLatin1StringView kPage1("Page1");  // where several tools return when done
inline constexpr QLatin1StringView kPage4("Page4");  // LISS-II and LISS-III imports
inline constexpr QLatin1StringView kPage6("Page6");  // GPS
inline constexpr QLatin1StringView kPage7("Page7");  // large-file viewer
inline constexpr QLatin1StringView kPage0("Page0");  // help

// Controls.
inline constexpr QLatin1StringView kIMGTit("IMGTit");    // the title card
inline constexpr QLatin1StringView kButexit("Butexit");  // EXIT on the title card
inline constexpr QLatin1StringView kButton5("Button5");  // "File DMS"
inline constexpr QLatin1StringView kPanel3("Panel3");    // the "Coords" page's panel
inline constexpr QLatin1StringView kBoxirs2("Boxirs2");
inline constexpr QLatin1StringView kBoxirs3("Boxirs3");
inline constexpr QLatin1StringView kBoxgps("Boxgps");
inline constexpr QLatin1StringView kIMG("IMG");  // the GPS page's image, which LISS-III also draws on
inline constexpr QLatin1StringView kBoxBIGF("BoxBIGF");

// Main menu entries that the frame makes and a tool enables.
inline constexpr QLatin1StringView kTest1("Test1");  // "File Viewer"
inline constexpr QLatin1StringView kLis2Idri321("Lis2Idri321");
inline constexpr QLatin1StringView kLis3idri321("Lis3idri321");
inline constexpr QLatin1StringView kGpstocsv1("Gpstocsv1");
inline constexpr QLatin1StringView kImportgps1("Importgps1");
inline constexpr QLatin1StringView kSOItoMIF1("SOItoMIF1");
inline constexpr QLatin1StringView kSOItoAny1("SOItoAny1");      // "SOI to GIS file..."
inline constexpr QLatin1StringView kSheetsArea1("SheetsArea1");  // "Sheets of an area..."
inline constexpr QLatin1StringView kGeoref1("Georef1");          // "Georeference a scan..."
inline constexpr QLatin1StringView kTabtoWld1("TabtoWld1");
inline constexpr QLatin1StringView kCORforRDC1("CORforRDC1");

}  // namespace parvell::gui
