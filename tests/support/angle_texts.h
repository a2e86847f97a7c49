#pragma once
// Angles as people type and paste them, and what every reader of an angle makes of them: the
// coordinate fields, the DMS file, the sheet finder's arguments and the GPS records all read
// these rows alike. Marks stand in code page 1252 (the single bytes) and in UTF-8 (a file saved
// by a modern editor, a command line, a web page).
//
// A row that is not readable still has a value: what the file tools write for it, with each part
// they cannot read as 0 (a part that is no number, and the parts whose letters disagree), as
// they have always read such lines; the lookups and CONVERT refuse such a text instead.

#include <string>
#include <vector>

namespace parvell::testing {

struct AngleText {
  std::string text;
  double value;
  bool readable = true;
};

inline constexpr bool kUnreadable = false;

// 28°36'50" and 77°12'32": a point in New Delhi, in 53H/2 and H43X2.
inline constexpr double kDelhiLat = 28.0 + 36.0 / 60 + 50.0 / 3600;
inline constexpr double kDelhiLon = 77.0 + 12.0 / 60 + 32.0 / 3600;
inline constexpr double k12_30_15 = 12.0 + 30.0 / 60 + 15.0 / 3600;

inline const std::vector<AngleText>& angleTexts() {
  // clang-format off
  static const std::vector<AngleText> rows = {
      // Separators, empty and missing parts.
      {"12~30~36", 12.51}, {"12/30/36", 12.51}, {"12:30:36", 12.51}, {"12.5", 12.5},
      {"12~~36", 12.01}, {"", 0.0}, {"10:30", 10.5}, {"1~0~0~216", 1.001}, {"  76~30 ", 76.5},
      {"x~30", 0.5, kUnreadable},
      // The sign belongs to the whole angle.
      {"-12~30", -12.5}, {"-0~30", -0.5}, {" -76~30~0", -76.5},
      // A sign inside a later part still applies to that part alone.
      {"12~-30", 11.5},
      // A leading minus covers the whole angle, whatever signs the later parts repeat.
      {"-12~-30", -12.5}, {"-76/-15/-36", -76.26}, {"-12~30~-36", -12.51}, {"-0", 0.0},
      // The minus sign of typeset text is a minus.
      {"\xE2\x88\x92" "12~30", -12.5},
      // Hemisphere letters at either end of the text.
      {"12/30/15N", k12_30_15}, {"12/30/15n", k12_30_15}, {"S12~30", -12.5}, {"s12~30", -12.5},
      {"12~30 S", -12.5}, {"W0~30", -0.5}, {"E76~15", 76.25}, {"-12~30S", -12.5}, {"-12~30N", -12.5},
      {"S-12~-30", -12.5}, {"S", 0.0}, {"1~30x", 1.0, kUnreadable},
      // ... and at either end of any part: the letter signs the whole angle.
      {"12N~30", 12.5}, {"28.6139S", -28.6139}, {"28.6139N", 28.6139}, {"12S/30", -12.5},
      {"S12/30", -12.5}, {"12/30S", -12.5}, {"12/S30", -12.5}, {"12/30/15S", -k12_30_15},
      {"12/30/S15", -k12_30_15}, {"12/30/w15", -k12_30_15}, {"12N/30n", 12.5},
      // Letters that disagree, or a letter inside a number, are no angle.
      {"12N/30S", 0.0, kUnreadable}, {"N12S", 0.0, kUnreadable}, {"12E/30N", 0.0, kUnreadable},
      {"59S~N0.49", 0.0, kUnreadable}, {"12N~30~15S", 0.5, kUnreadable},
      {"1N2/30", 0.5, kUnreadable},
      // Degree marks: the degree sign, the ordinal sign, "d" after a number.
      {"12\xB0" "30'15\"", k12_30_15}, {"12\xC2\xB0" "30'15\"", k12_30_15},
      {"76\xC2\xB0" "15'36\"E", 76.26}, {"12\xB0" "30'", 12.5}, {"12\xC2\xB0" "30'", 12.5},
      {"S12\xC2\xB0" "30'", -12.5}, {"12\xB0", 12.0}, {"12'30\"", 12.5},
      {"28\xB0" "36'50\"S", -kDelhiLat}, {"28\xC2\xB0" "36'50\"S", -kDelhiLat},
      {"28\xBA" "36'50\"N", kDelhiLat}, {"28\xC2\xBA" "36'50\"N", kDelhiLat},
      {"28d36'50\"N", kDelhiLat}, {"28D36'50\"N", kDelhiLat}, {"12d", 12.0},
      {"d12", 0.0, kUnreadable},
      // Minute marks: prime, right and left single quotes, acute accent.
      {"28\xB0" "36\xE2\x80\xB2" "50\"N", kDelhiLat},
      {"28\xB0" "36\x92" "50\"N", kDelhiLat}, {"28\xB0" "36\xE2\x80\x99" "50\"N", kDelhiLat},
      {"28\xB0" "36\x91" "50\"N", kDelhiLat}, {"28\xB0" "36\xE2\x80\x98" "50\"N", kDelhiLat},
      {"28\xB0" "36\xB4" "50\"N", kDelhiLat}, {"28\xB0" "36\xC2\xB4" "50\"N", kDelhiLat},
      // Second marks: double prime, right and left double quotes, two apostrophes.
      {"28\xB0" "36'50\xE2\x80\xB3" "N", kDelhiLat},
      {"28\xB0" "36'50\x94" "N", kDelhiLat}, {"28\xB0" "36'50\xE2\x80\x9D" "N", kDelhiLat},
      {"28\xB0" "36'50\x93" "N", kDelhiLat}, {"28\xB0" "36'50\xE2\x80\x9C" "N", kDelhiLat},
      {"28\xB0" "36'50''N", kDelhiLat},
      // As a web page gives them.
      {"28\xC2\xB0" "36\xE2\x80\xB2" "50\xE2\x80\xB3" "N", kDelhiLat},
      {"77\xC2\xB0" "12\xE2\x80\xB2" "32\xE2\x80\xB3" "E", kDelhiLon},
      // Blanks between two numbers separate parts; beside a separator or a mark they add none.
      {"28 36 50 N", kDelhiLat}, {"28 36 50", kDelhiLat}, {"N 28 36 50", kDelhiLat},
      {"12 ~ 30", 12.5}, {"28\xC2\xB0 36\xE2\x80\xB2 50\xE2\x80\xB3 N", kDelhiLat},
      {"28\xB0 36' 50\" N", kDelhiLat}, {"28d 36' 50\" N", kDelhiLat}, {"12 30S", -12.5},
      {"S 12 30", -12.5}, {"12 -30", 11.5}, {"\t12\t30\t", 12.5},
      // Not numbers at all.
      {"28,6139", 0.0, kUnreadable}, {"abc", 0.0, kUnreadable}, {"1O/30", 0.5, kUnreadable},
      {"12 x", 0.0, kUnreadable}, {"12?36?50", 0.0, kUnreadable},
  };
  // clang-format on
  return rows;
}

}  // namespace parvell::testing
