/*
 * Reads UTM texts, converts positions to and from longitude and latitude through GeographicLib,
 * and writes positions as text. A typed text goes first through parseUtm, which returns empty when
 * the shape is wrong, and then through utmToLonLat, which throws when the zone, range or band is
 * wrong. The letter S has two meanings, so the parser only flags it and the conversion settles it
 * from the northing. Without GeographicLib the conversions throw kNoUtmMessage.
 */
#include "coords/utm.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/errors.h"
#include "util/dms.h"

#if PARVELL_HAVE_GEOGRAPHICLIB
#include <GeographicLib/Config.h>
#include <GeographicLib/UTMUPS.hpp>
#endif

namespace parvell {

namespace {

// The MGRS latitude bands, 8 degrees each from 80 S (C) to 72 N (X, which reaches 84 N).
constexpr std::string_view kBands = "CDEFGHJKLMNPQRSTUVWX";

// The words are views into text, so text must outlive them.
std::vector<std::string_view> wordsOf(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == ',')) ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != ',') ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

std::optional<double> metres(std::string_view word) {
  // from_chars does not accept a leading plus sign.
  if (!word.empty() && word.front() == '+') word.remove_prefix(1);
  double value = 0.0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The number must use up the whole word, so "712345m" is refused; the isfinite test is needed
  // because from_chars also reads "inf" and "nan".
  if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool allDigits(std::string_view s) {
  // The limit of two digits also means that std::stoi in parseUtm cannot overflow.
  if (s.empty() || s.size() > 2) return false;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

std::optional<UtmPosition> parseUtm(std::string_view text) {
  std::vector<std::string_view> words = wordsOf(text);
  // "43 N 712345 3170000": the zone's letter as a word of its own.
  std::string zoneWord;
  if (words.size() == 4 && words[1].size() == 1) {
    zoneWord = std::string(words[0]) + std::string(words[1]);
    words.erase(words.begin() + 1);
  } else if (words.size() == 3) {
    zoneWord = std::string(words[0]);
  } else {
    return std::nullopt;
  }
  if (zoneWord.size() < 2) return std::nullopt;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(zoneWord.back())));
  const std::string_view digits = std::string_view(zoneWord).substr(0, zoneWord.size() - 1);
  if (!allDigits(digits) || kBands.find(letter) == std::string_view::npos) return std::nullopt;
  const std::optional<double> easting = metres(words[1]);
  const std::optional<double> northing = metres(words[2]);
  if (!easting || !northing) return std::nullopt;
  UtmPosition p;
  p.zone = std::stoi(std::string(digits));
  // N and S are band letters too, so they must be picked out before the band branch. Their band
  // stays 0, which skips the band check in utmToLonLat.
  if (letter == 'N' || letter == 'S') {
    p.north = letter == 'N';
    p.southOrBandS = letter == 'S';
  } else {
    p.band = letter;
    p.north = letter > 'M';  // bands N..X lie north of the equator
  }
  p.easting = *easting;
  p.northing = *northing;
  return p;
}

// Writes the hemisphere, not the band: a position read from "43R 712345 3170000" comes out as "43N
// 712345.0 3170000.0".
std::string formatUtm(const UtmPosition& position) {
  char text[96];
  std::snprintf(text, sizeof text, "%d%c %.1f %.1f", position.zone, position.north ? 'N' : 'S', position.easting,
                position.northing);
  return text;
}

std::optional<LonLat> utmPointOf(std::string_view text) {
  const std::optional<UtmPosition> p = parseUtm(text);
  if (!p) return std::nullopt;
  return utmToLonLat(*p, text);
}

#if PARVELL_HAVE_GEOGRAPHICLIB

namespace {

[[noreturn]] void notPosition(std::string_view typed, const std::string& why) {
  throw RunError(Fault::Convert, 0, unreadableAngleMessage(typed, "UTM position") + " (" + why + ")");
}

}  // namespace

bool utmBuiltIn() { return true; }

std::string utmLibraryVersion() { return GEOGRAPHICLIB_VERSION_STRING; }

LonLat utmToLonLat(const UtmPosition& position, std::string_view typed) {
  // Must come before the library call, since GeographicLib takes zone 0 to mean the polar UPS
  // projection rather than an error.
  if (position.zone < 1 || position.zone > 60) notPosition(typed, "no zone " + std::to_string(position.zone));
  // A point on a band's edge may come back a hair to either side of it: the letter of either
  // neighbour within a millimetre is the receiver's rounding, not a contradiction.
  const auto bandAt = [](double latitude) {
    // Latitude 28.6 gives 108.6 / 8 = 13.575, index 13, band R. The clamp serves band X, which is
    // 12 degrees high: 82 gives index 20, cut to 19.
    const int i = std::clamp(static_cast<int>(std::floor((latitude + 80.0) / 8.0)), 0, 19);
    return kBands[static_cast<std::size_t>(i)];
  };
  constexpr double kHair = 1e-8;  // degrees, about a millimetre
  const auto inBand = [&](double latitude, char band) {
    return bandAt(latitude) == band || bandAt(latitude - kHair) == band || bandAt(latitude + kHair) == band;
  };
  // Turns a library exception into the Convert fault that quotes the typed text.
  const auto reverse = [&](bool north, double& lat, double& lon) {
    try {
      GeographicLib::UTMUPS::Reverse(position.zone, north, position.easting, position.northing, lat, lon);
    } catch (const std::exception& e) {
      notPosition(typed, e.what());
    }
  };
  double lat = 0.0, lon = 0.0;
  if (position.southOrBandS) {
    // Band S lies north of the equator: a northing that falls in it there is read as band S.
    double northLat = 0.0, northLon = 0.0;
    // Calls the library directly because the reverse helper would throw before the southern
    // reading had its turn.
    try {
      GeographicLib::UTMUPS::Reverse(position.zone, true, position.easting, position.northing, northLat, northLon);
      if (inBand(northLat, 'S')) return {northLon, northLat};
    } catch (const std::exception&) {
      // Not a northern position at all: the southern reading below says what is wrong.
    }
  }
  // For a typed S, north is false, so this is the southern reading.
  reverse(position.north, lat, lon);
  if (position.band) {
    if (!inBand(lat, position.band)) {
      char why[96];
      std::snprintf(why, sizeof why, "band %c does not hold the northing %.1f, which lies in band %c", position.band,
                    position.northing, bandAt(lat));
      notPosition(typed, why);
    }
  }
  return {lon, lat};
}

UtmPosition utmOf(LonLat point) {
  // Written as a negated "in range" test so that a NaN latitude or longitude, for which every
  // comparison is false, is refused as well.
  if (!(point.lat >= -80.0 && point.lat <= 84.0 && std::fabs(point.lon) <= 540.0)) {
    throw RunError(Fault::RangeCheck, 0, "Point outside the UTM zones");
  }
  UtmPosition p;
  // Asking for UTM explicitly matters at 84 N, where the library's standard choice would be UPS.
  GeographicLib::UTMUPS::Forward(point.lat, point.lon, p.zone, p.north, p.easting, p.northing,
                                 GeographicLib::UTMUPS::UTM);
  return p;
}

#else

// In this build parseUtm and formatUtm still work, but utmPointOf throws for a text that has the
// UTM shape.
bool utmBuiltIn() { return false; }

std::string utmLibraryVersion() { return {}; }

LonLat utmToLonLat(const UtmPosition&, std::string_view) { throw RunError(Fault::Convert, 0, kNoUtmMessage); }

UtmPosition utmOf(LonLat) { throw RunError(Fault::Convert, 0, kNoUtmMessage); }

#endif

}  // namespace parvell
