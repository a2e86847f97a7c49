#pragma once
// UTM positions on WGS 84, as GPS receivers show them and as the Open Series Map sheets carry
// their grid: "43N 712345 3170000" (zone and hemisphere) or "43R 712345 3170000" (zone and
// latitude band). The conversions are GeographicLib's (Krueger's series, accurate to a few
// nanometres); a build made without it has the reading of the texts but no conversions.

#include <optional>
#include <string>
#include <string_view>

#include "coords/lon_lat.h"

namespace parvell {

// What a build without GeographicLib says when a conversion is asked of it.
inline constexpr const char* kNoUtmMessage = "This build of Parvell has no UTM (it was made without GeographicLib)";

// False in a build made without GeographicLib.
bool utmBuiltIn();

// The version of GeographicLib this build converts with ("2.1.2"); empty without it.
std::string utmLibraryVersion();

struct UtmPosition {
  int zone = 0;       // 1..60
  bool north = true;  // hemisphere
  double easting = 0.0;
  double northing = 0.0;
  char band = 0;  // the latitude band letter typed (C..X without I and O), 0 when a hemisphere was
  // "S" typed: the southern hemisphere, or band S (32 to 40 N: Kashmir, Ladakh, Himachal, where
  // receivers show "43S 481548 3771044") when the northing lies in that band.
  bool southOrBandS = false;
};

// Reads the text of a UTM position: a zone of one or two digits, then N or S for the hemisphere
// or a latitude band letter C..X (without I, O; N is the northern hemisphere, as in "43N", and S
// is the southern one unless the northing lies in band S, see southOrBandS), then the easting
// and the northing in metres; blanks (or commas)
// between them, a blank between the zone and its letter allowed, letters in either case.
// Empty when the text does not have that shape, so that the caller can read it otherwise.
// Never fails: the numbers are checked by utmToLonLat.
std::optional<UtmPosition> parseUtm(std::string_view text);

// The point a position stands for. Raises RunError Fault::Convert naming the text when the zone
// is not 1..60, the easting or northing lies outside the zone's range, or the band letter
// disagrees with the latitude the northing gives; kNoUtmMessage in a build without
// GeographicLib.
LonLat utmToLonLat(const UtmPosition& position, std::string_view typed);

// The point's position in its standard UTM zone (kNoUtmMessage without GeographicLib; a
// range fault beyond the UTM latitudes, 80 S to 84 N).
UtmPosition utmOf(LonLat point);

// "43N 712345.0 3170000.0": zone, hemisphere, easting and northing to a tenth of a metre.
std::string formatUtm(const UtmPosition& position);

// A text that is a UTM position, read and converted; empty when the text has not the shape of
// one (see parseUtm), a fault when it has but is not a position (see utmToLonLat).
std::optional<LonLat> utmPointOf(std::string_view text);

}  // namespace parvell
