#pragma once
// Input files as users bring them from the field, and what the tools make of them. The core,
// command-line and window tests all run on these same bytes, so the three give one answer.
//
// Each input is saved the way Notepad saves "UTF-8": a byte-order mark first, lines ended by
// CR LF, degree signs in UTF-8, coordinates with hemisphere letters or signed on every part.

#include <string>

namespace parvell::testing::field {

inline const std::string kBom = "\xEF\xBB\xBF";

// c:\temp\dms.txt and the c:\temp\dec.txt it gives.
inline const std::string kDmsInput = kBom +
                                     "12/30/15N,76/15/36E\r\n"
                                     "S12~30,W0~30\r\n"
                                     "-12~-30,-76/-15/-36\r\n"
                                     "12\xC2\xB0"
                                     "30'15\"N,76\xC2\xB0"
                                     "15'36\"e\r\n"
                                     "-0,0\r\n";
inline const std::string kDmsOutput =
    "    12.50416667,    76.26000000\r\n"
    "   -12.50000000,    -0.50000000\r\n"
    "   -12.50000000,   -76.26000000\r\n"
    "    12.50416667,    76.26000000\r\n"
    "     0.00000000,     0.00000000\r\n";

// c:\temp\soi.txt with gaps and trailing blank lines, and the c:\temp\soi.MIF it gives.
inline const std::string kSoiInput = kBom + "58A/1\r\n\r\n  \t\r\n58A\r\n\r\n";
inline const std::string kSoiOutput =
    "Version 300\r\n"
    "Charset \"WindowsLatin1\"\r\n"
    "Delimiter \",\" \r\n"
    "CoordSys Earth Projection 1, 0\r\n"
    "Columns 1\r\n"
    "    Detail Char(30)\r\n"
    "Data\r\n"
    "   \r\n"
    "Rect 76 12 76.25 11.75\r\nPen (1,2,0)\r\nBrush (2,65280,16777215)\r\n"
    "Rect 76 12 77 11\r\nPen (1,2,0)\r\nBrush (2,65280,16777215)\r\n"
    " \r\n";
// A list with a line that names no sheet: "Range check error", the earlier soi.MIF stays.
inline const std::string kSoiNoSheetInput = kBom + "58A\r\nA58/1\r\n58B\r\n";

// c:\temp\gps1.csv: two fixes written with marks and letters; and the station list and MID file
// that "Save as MIF" writes for it.
inline const std::string kGpsInput = kBom +
                                     "SET-1, 12\xC2\xB0"
                                     "0'0\"N, 76\xC2\xB0"
                                     "0'0\"E, A,0,0\r\n"
                                     "SET-2, N12/0/36, E76/0/36, B,0,0\r\n";
inline const std::string kGpsStationList =
    "1   SET-1\",\"A\"      ,76.00000000,12.00000000\r\n"
    "2   SET-2\",\"B\"      ,76.01000000,12.01000000\r\n"
    "3   \",\"\"            ,76.01000000,12.01000000\r\n";
inline const std::string kGpsMid = "\"SET-1\",\"A\"\r\n\"SET-2\",\"B\"\r\n\"\",\"\"\r\n";

// A GeoJSON FeatureCollection of n points, the i-th at 76.i E 12.5 N: at 900,000 points, within
// the readers' limits and seconds of GDAL's work.
inline std::string manyPointsGeoJson(int n) {
  std::string json = "{\"type\":\"FeatureCollection\",\"features\":[";
  for (int i = 0; i < n; ++i) {
    if (i) json += ',';
    json += "{\"type\":\"Feature\",\"properties\":{},\"geometry\":{\"type\":\"Point\",\"coordinates\":[76." +
            std::to_string(i) + ",12.5]}}";
  }
  json += "]}";
  return json;
}

}  // namespace parvell::testing::field
