#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "angle_texts.h"
#include "cli_run.h"
#include "coords/utm.h"
#include "field_files.h"
#include "temp_drives.h"
#include "util/numbers.h"
#include "util/text.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace parvell::cli {
namespace {

using testing::CliRun;
using testing::runCli;
using testing::TempDrives;

std::vector<std::string> withDrives(const TempDrives& d, std::vector<std::string> args) {
  args.insert(args.begin(), {"--drives", d.root().string()});
  return args;
}

TEST(CliSheetAt, EveryLevelThenTheOpenSeriesSheets) {
  const std::string expected =
      "58A 76 12 77 11\n"
      "58A/5 76.25 12 76.5 11.75\n"
      "58A/5/2 76.25 11.916666667 76.333333333 11.833333333\n"
      "58A/5/NW 76.25 12 76.375 11.875\n"
      "58A/5/NW6 76.291666667 11.916666667 76.333333333 11.875\n"
      "C43E 76 12 77 11\n"
      "C43E5 76.25 12 76.5 11.75\n" +
      // The point's UTM position last (GeoConvert -u -p 1 gives the same), when this build has UTM.
      std::string(utmBuiltIn() ? "UTM 43N 641580.0 1315827.1\n" : "");
  // The same point in decimal degrees and as DMS texts, with and without hemisphere letters.
  // clang-format off
  for (const auto& [lat, lon] : std::vector<std::pair<std::string, std::string>>{
           {"11.9", "76.3"}, {"11~54", "76/18"}, {"11:54:00N", "E76/18"}, {"11\xc2\xb0" "54'", "76\xb0" "18'E"}}) {
    // clang-format on
    SCOPED_TRACE(lat + " " + lon);
    const CliRun r = runCli({"sheet-at", lat, lon});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, expected);
  }
}

// A text that is not an angle is said, naming it, with the usage status; nothing is looked up.
TEST(CliSheetAt, TextsThatAreNotAngles) {
  struct Case {
    std::string lat, lon, err;
  };
  const std::vector<Case> cases = {
      {"28,6139", "77,2090",
       "parvell-cli: \"28,6139\" is not a latitude\nparvell-cli: \"77,2090\" is not a longitude\n"},
      {"abc", "def", "parvell-cli: \"abc\" is not a latitude\nparvell-cli: \"def\" is not a longitude\n"},
      {"28.6", "77/l2", "parvell-cli: \"77/l2\" is not a longitude\n"},
      {"12N/30S", "77", "parvell-cli: \"12N/30S\" is not a latitude\n"},
      {"1\x1b[2J", "77", "parvell-cli: \"1?[2J\" is not a latitude\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lat + " " + c.lon);
    const CliRun r = runCli({"sheet-at", c.lat, c.lon});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

// The forms of 28 36 50 N, 77 12 32 E: primes from a web page, the blanks of a GPS
// screen, "d" for the degree sign; all in 53H/2 and H43X2.
TEST(CliSheetAt, PointsAsPeoplePasteThem) {
  // clang-format off
  for (const auto& [lat, lon] : std::vector<std::pair<std::string, std::string>>{
           {"28\xC2\xB0" "36\xE2\x80\xB2" "50\xE2\x80\xB3" "N", "77\xC2\xB0" "12\xE2\x80\xB2" "32\xE2\x80\xB3" "E"},
           {"28 36 50 N", "77 12 32 E"},
           {"28d36'50\"N", "77d12'32\"E"},
           {"28\xC2\xBA" "36'50\"N", "77\xC2\xBA" "12'32\"E"},
           {"N28\xC2\xB0 36\xE2\x80\x99 50\xE2\x80\x9D", "E 77 12 32"}}) {
    // clang-format on
    SCOPED_TRACE(lat + " " + lon);
    const CliRun r = runCli({"sheet-at", lat, lon});
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_NE(r.out.find('\n'), std::string::npos);
    EXPECT_EQ(r.out.substr(0, r.out.find(' ')), "53H");
    EXPECT_NE(r.out.find("\n53H/2 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nH43X2 "), std::string::npos) << r.out;
  }
}

// Every row of the one table of angles as the latitude: a readable row answers exactly as its
// value in decimal degrees does (the sheets, or "outside the sheet index"); an unreadable one is
// refused by name.
TEST(CliSheetAt, TheTableOfAngles) {
  for (const testing::AngleText& row : testing::angleTexts()) {
    SCOPED_TRACE("'" + row.text + "'");
    const CliRun r = runCli({"sheet-at", row.text, "77.5"});
    if (!row.readable) {
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "parvell-cli: \"" + row.text + "\" is not a latitude\n");
      continue;
    }
    char decimal[40];
    const auto end = std::to_chars(decimal, decimal + sizeof decimal, row.value).ptr;
    const CliRun same = runCli({"sheet-at", std::string(decimal, end), "77.5"});
    EXPECT_EQ(r.status, same.status);
    EXPECT_EQ(r.out, same.out);
    EXPECT_EQ(r.err, same.err);
  }
  // The table holds points inside the index, not only far outside it.
  EXPECT_EQ(runCli({"sheet-at", "28 36 50 N", "77.5"}).status, 0);
}

TEST(CliSheetAt, OutsideTheIndexAndUsage) {
  const CliRun outside = runCli({"sheet-at", "10", "70"});
  EXPECT_EQ(outside.status, 1);
  EXPECT_EQ(outside.out, "");
  EXPECT_NE(outside.err.find("outside the sheet index"), std::string::npos) << outside.err;
  EXPECT_EQ(runCli({"sheet-at", "12"}).status, 2);
}

TEST(CliSheet, OpenSeriesNumbersInEverySpelling) {
  const CliRun r = runCli({"sheet", "C43X15", "c 43 x 15", "58H/15", "C43E", "C43E1", "C43"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "77.75 8.5 78 8.25\n"
            "77.75 8.5 78 8.25\n"
            "77.75 8.5 78 8.25\n"
            "76 12 77 11\n"
            "76 12 76.25 11.75\n"
            "72 12 78 8\n");
}

// West Rajasthan: series 39 and its Open Series Map numbers, both ways.
TEST(CliSheet, SeriesThirtyNineBothWays) {
  const CliRun r = runCli({"sheet", "39L/8", "39L/12", "39P/16", "H42W8", "H42W12", "H42X16", "C 44B/10", "G 45V/16"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "70.25 28.25 70.5 28\n"
            "70.5 28.25 70.75 28\n"
            "71.75 28.25 72 28\n"
            "70.25 28.25 70.5 28\n"
            "70.5 28.25 70.75 28\n"
            "71.75 28.25 72 28\n"
            "79.5 11.75 79.75 11.5\n"
            "87.75 24.25 88 24\n");
  struct Case {
    std::string lat, lon, sheet15, osm15;
  };
  const std::vector<Case> cases = {
      {"28.125", "70.375", "39L/8", "H42W8"},
      {"28.125", "70.625", "39L/12", "H42W12"},
      {"28.125", "71.875", "39P/16", "H42X16"},
      // The OSM numbers the index writes with a slash are printed compact.
      {"11.625", "79.625", "58M/10", "C44B10"},
      {"24.125", "87.875", "72P/16", "G45V16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet15);
    const CliRun at = runCli({"sheet-at", c.lat, c.lon});
    ASSERT_EQ(at.status, 0) << at.err;
    EXPECT_NE(at.out.find("\n" + c.sheet15 + " "), std::string::npos) << at.out;
    EXPECT_NE(at.out.find("\n" + c.osm15 + " "), std::string::npos) << at.out;
  }
}

// A code past its grid names no sheet: the count would run on into a neighbouring sheet.
TEST(CliSheet, CodesPastTheirGrid) {
  const std::vector<std::string> codes = {"58Z/99", "58Q", "58A/17", "58A/0", "58A/1/10", "58A/1/NE10", "58A/1/XX1"};
  std::vector<std::string> args = {"sheet", "58A/1"};
  args.insert(args.end(), codes.begin(), codes.end());
  args.push_back("58A/1/NE2");
  const CliRun r = runCli(args);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "76 12 76.25 11.75\n76.125 11.958333333 76.166666667 11.916666667\n");
  std::string err;
  for (const std::string& code : codes) err += "parvell-cli: \"" + code + "\": Range check error\n";
  EXPECT_EQ(r.err, err);
}

TEST(CliSheet, OneLinePerCode) {
  const CliRun r = runCli({"sheet", "58A/1", "58a", " 58", "58A/1/1", "87H/3"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "76 12 76.25 11.75\n"
            "76 12 77 11\n"
            "76 12 80 8\n"
            "76 12 76.083333333 11.916666667\n"
            "93 8.5 93.25 8.25\n");
  EXPECT_EQ(r.err, "");
}

// A code that names no sheet fails as soi2mif fails on the same line, naming the code; the
// other codes are still answered, in order, and the run ends with status 1.
TEST(CliSheet, CodesThatNameNoSheet) {
  struct Case {
    std::vector<std::string> codes;
    std::string out, err;
  };
  const std::string range = ": Range check error\n";
  const std::vector<Case> cases = {
      {{"58"}, "", "parvell-cli: \"58\"" + range},
      {{"A58/1"}, "", "parvell-cli: \"A58/1\"" + range},
      {{"!Nil"}, "", "parvell-cli: \"!Nil\"" + range},
      {{"58A", "58", "58B"}, "76 12 77 11\n76 11 77 10\n", "parvell-cli: \"58\"" + range},
      // A series outside the index likewise.
      {{"58A", "38A", "58B"}, "76 12 77 11\n76 11 77 10\n", "parvell-cli: \"38A\"" + range},
      // Open Series Map numbers outside the series' bands (B-J) and zones (42-47): a letter O
      // typed for the zero of 058A, and numbers far from India.
      {{"O58A"}, "", "parvell-cli: \"O58A\"" + range},
      {{"S8A1", "A1", "V60", "K43", "A43E", "C41", "C48X1"},
       "",
       "parvell-cli: \"S8A1\"" + range + "parvell-cli: \"A1\"" + range + "parvell-cli: \"V60\"" + range +
           "parvell-cli: \"K43\"" + range + "parvell-cli: \"A43E\"" + range + "parvell-cli: \"C41\"" + range +
           "parvell-cli: \"C48X1\"" + range},
      // The corners of the series.
      {{"B42", "J47", "b 42 a 1", "J47X16"}, "66 8 72 4\n96 40 102 36\n66 8 66.25 7.75\n101.75 36.25 102 36\n", ""},
      {{"", "5", "a\x1b[2J"},
       "",
       "parvell-cli: \"\"" + range + "parvell-cli: \"5\"" + range + "parvell-cli: \"a?[2J\"" + range},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"sheet"};
    args.insert(args.end(), c.codes.begin(), c.codes.end());
    const CliRun r = runCli(args);
    SCOPED_TRACE(c.codes.front());
    EXPECT_EQ(r.status, c.err.empty() ? 0 : 1);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

TEST(CliSheet, RangeErrorAndUsage) {
  const CliRun bad = runCli({"sheet", "58A", "38A"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.out, "76 12 77 11\n");
  EXPECT_EQ(bad.err, "parvell-cli: \"38A\": Range check error\n");

  const CliRun none = runCli({"sheet"});
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("usage: parvell-cli [--drives DIR] sheet CODE..."), std::string::npos);
}

TEST(CliSoi2mif, WritesTheFileAndReports) {
  TempDrives d;
  d.put("c/temp/soi.txt", "58A/1\r\n");
  const CliRun r = runCli(withDrives(d, {"soi2mif"}));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Done SOI to MIF ...\n");
  const std::string mif = d.get("c/temp/soi.MIF");
  EXPECT_NE(mif.find("Data\r\n   \r\nRect 76 12 76.25 11.75\r\nPen (1,2,0)\r\nBrush (2,65280,16777215)\r\n \r\n"),
            std::string::npos);
}

TEST(CliSoi2mif, Failures) {
  TempDrives d;
  const std::string soi = testing::fileAtFault(d.root(), "c:\\temp\\soi.txt", "c/temp/soi.txt");
  const CliRun missing = runCli(withDrives(d, {"soi2mif"}));
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, soi + ": File not found\n");
  EXPECT_EQ(missing.out, "");

  // The line at fault is the third: 58A and 86A are sheets.
  d.put("c/temp/soi.txt", "58A\r\n86A\r\n90A\r\n");
  const CliRun range = runCli(withDrives(d, {"soi2mif"}));
  EXPECT_EQ(range.status, 1);
  EXPECT_EQ(range.err, soi + " line 3: Range check error\n");
  EXPECT_EQ(range.out, "");
  EXPECT_FALSE(d.exists("c/temp/soi.MIF"));

  // An Open Series Map number outside the series (a letter O for the zero of 058A) is no sheet.
  d.put("c/temp/soi.txt", "58A\r\nO58A\r\n");
  const CliRun osm = runCli(withDrives(d, {"soi2mif"}));
  EXPECT_EQ(osm.status, 1);
  EXPECT_EQ(osm.err, soi + " line 2: Range check error\n");
  EXPECT_FALSE(d.exists("c/temp/soi.MIF"));

  // Codes past their grid stop it on their line, as a series outside the index does.
  for (const char* code : {"58Z/99", "58Q", "58A/17", "58A/0", "58A/1/10", "58A/1/NE10", "58A/1/XX1"}) {
    SCOPED_TRACE(code);
    d.put("c/temp/soi.txt", std::string("58A/1\r\n39P/16\r\n") + code + "\r\n58B\r\n");
    const CliRun past = runCli(withDrives(d, {"soi2mif"}));
    EXPECT_EQ(past.status, 1);
    EXPECT_EQ(past.err, soi + " line 3: Range check error\n");
    EXPECT_FALSE(d.exists("c/temp/soi.MIF"));
  }

  EXPECT_EQ(runCli(withDrives(d, {"soi2mif", "extra"})).status, 2);
}

TEST(CliDms, ConvertsAndReports) {
  TempDrives d;
  d.put("c/temp/dms.txt", "10/30/0,76/15/0\r\n-12/30/0,76/15/0\r\n");
  const CliRun r = runCli(withDrives(d, {"dms"}));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "Converts yd/ym/ys,xd/xm/xs file c:\\temp\\dms.txt to  c:\\temp\\dec.txt...\n"
            " Done conversion...\n");
  EXPECT_EQ(d.get("c/temp/dec.txt"),
            "    10.50000000,    76.25000000\r\n"
            "   -12.50000000,    76.25000000\r\n");
}

// The same Notepad files as the pages' tests: the same bytes out.
TEST(CliDms, NotepadFileWithAByteOrderMarkAndLetters) {
  TempDrives d;
  d.put("c/temp/dms.txt", testing::field::kDmsInput);
  const CliRun r = runCli(withDrives(d, {"dms"}));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(d.get("c/temp/dec.txt"), testing::field::kDmsOutput);
}

TEST(CliSoi2mif, NotepadFileWithBlankLines) {
  TempDrives d;
  d.put("c/temp/soi.txt", testing::field::kSoiInput);
  const CliRun r = runCli(withDrives(d, {"soi2mif"}));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Done SOI to MIF ...\n");
  EXPECT_EQ(d.get("c/temp/soi.MIF"), testing::field::kSoiOutput);

  d.put("c/temp/soi.txt", testing::field::kSoiNoSheetInput);
  const CliRun bad = runCli(withDrives(d, {"soi2mif"}));
  EXPECT_EQ(bad.status, 1);
  // A line that names no sheet, counted after the byte-order mark as the editor shows it.
  EXPECT_EQ(bad.err,
            testing::fileAtFault(d.root(), "c:\\temp\\soi.txt", "c/temp/soi.txt") + " line 2: Range check error\n");
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(d.get("c/temp/soi.MIF"), testing::field::kSoiOutput);  // the earlier file stays
}

// Every row of the one table of angles as the Y of a dms.txt line (a row with a comma would be
// two fields, one longer than a field's 32 characters would be cut): dec.txt holds each row's
// value, and the unreadable rows are warned of by line.
TEST(CliDms, TheTableOfAngles) {
  TempDrives d;
  std::string input, output, warnings;
  int line = 0;
  for (const testing::AngleText& row : testing::angleTexts()) {
    if (row.text.find(',') != std::string::npos || row.text.size() > 32) continue;
    ++line;
    input += row.text + ",77\r\n";
    output += formatReal(15, 8, row.value) + ",    77.00000000\r\n";
    if (!row.readable) {
      warnings += "parvell-cli: warning: c:\\temp\\dms.txt line " + std::to_string(line) +
                  ": not a number in Y: " + withControlsShown(row.text) + ",77\n";
    }
  }
  ASSERT_LE(line, 100);
  d.put("c/temp/dms.txt", input);
  const CliRun r = runCli(withDrives(d, {"dms"}));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(d.get("c/temp/dec.txt"), output);
  // At most 20 lines are named; the table's unreadable rows are fewer.
  EXPECT_EQ(r.err, warnings);
}

TEST(CliDms, MissingInput) {
  TempDrives d;
  const CliRun r = runCli(withDrives(d, {"dms"}));
  EXPECT_EQ(r.status, 1);
  // The announcement comes first, as in the window; then the error.
  EXPECT_EQ(r.out, "Converts yd/ym/ys,xd/xm/xs file c:\\temp\\dms.txt to  c:\\temp\\dec.txt...\n");
  EXPECT_EQ(r.err, testing::fileAtFault(d.root(), "c:\\temp\\dms.txt", "c/temp/dms.txt") + ": File not found\n");
  EXPECT_FALSE(d.exists("c/temp/dec.txt"));
}

// Fields that are not numbers count 0 and the conversion goes on; afterwards one warning a line
// names the line and its fields, at most 20, then how many more.
TEST(CliDms, WarnsOfFieldsThatAreNotNumbers) {
  TempDrives d;
  d.put("c/temp/dms.txt",
        "10/30/0,76/15/0\r\n"     // good
        "1O/30/0,76/15/0\r\n"     // a letter O in Y
        "\r\n"                    // empty: both 0, as an empty field reads
        "10/30,abc\r\n"           // X
        "10/30\r\n"               // no X at all: 0, no warning
        "x,y\x1b[2J\r\n"          // both; the escape is shown as "?"
        "12/30/15N,E76/15\r\n");  // hemisphere letters read
  const CliRun r = runCli(withDrives(d, {"dms"}));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "Converts yd/ym/ys,xd/xm/xs file c:\\temp\\dms.txt to  c:\\temp\\dec.txt...\n"
            " Done conversion...\n");
  EXPECT_EQ(r.err,
            "parvell-cli: warning: c:\\temp\\dms.txt line 2: not a number in Y: 1O/30/0,76/15/0\n"
            "parvell-cli: warning: c:\\temp\\dms.txt line 4: not a number in X: 10/30,abc\n"
            "parvell-cli: warning: c:\\temp\\dms.txt line 6: not a number in Y, X: x,y?[2J\n");
  // The output is what it always was: every line converted, unreadable parts as 0.
  const std::string dec = d.get("c/temp/dec.txt");
  EXPECT_EQ(std::count(dec.begin(), dec.end(), '\n'), 7);
  EXPECT_NE(dec.find("     0.50000000,    76.25000000\r\n"), std::string::npos);

  // Lines with warnings, each written with its unreadable parts as 0, as these lines were always
  // written: the warning and the value agree.
  struct Warned {
    std::string line, written, field;
  };
  const std::vector<Warned> warned = {
      {"59S~N0.49,77", "     0.00000000,    77.00000000", "Y"},  // letters that disagree: each part counts 0
      {"12N/30S,77", "     0.00000000,    77.00000000", "Y"},
      {"12N/30/15S,77", "     0.50000000,    77.00000000", "Y"},  // the part without a letter counts
      {"10/3O,77", "    10.00000000,    77.00000000", "Y"},       // a letter O for a zero
      {"10/30,76/l5", "    10.50000000,    76.00000000", "X"},    // a letter l for a one
      {"28,6139", "    28.00000000,  6139.00000000", ""},         // a decimal comma: two fields, no warning
      {"1N2/30,77", "     0.50000000,    77.00000000", "Y"},
  };
  for (const Warned& w : warned) {
    SCOPED_TRACE(w.line);
    d.put("c/temp/dms.txt", w.line + "\r\n");
    const CliRun one = runCli(withDrives(d, {"dms"}));
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(d.get("c/temp/dec.txt"), w.written + "\r\n");
    EXPECT_EQ(one.err, w.field.empty() ? std::string()
                                       : "parvell-cli: warning: c:\\temp\\dms.txt line 1: not a number in " + w.field +
                                             ": " + w.line + "\n");
  }

  std::string many;
  for (int i = 0; i < 25; ++i) many += "bad" + std::to_string(i) + ",76\r\n";
  many += "10,76\r\n";
  d.put("c/temp/dms.txt", many);
  const CliRun m = runCli(withDrives(d, {"dms"}));
  EXPECT_EQ(m.status, 0);
  std::vector<std::string> lines;
  for (std::size_t at = 0, nl; (nl = m.err.find('\n', at)) != std::string::npos; at = nl + 1) {
    lines.push_back(m.err.substr(at, nl - at));
  }
  ASSERT_EQ(lines.size(), 21u) << m.err;
  EXPECT_EQ(lines[0], "parvell-cli: warning: c:\\temp\\dms.txt line 1: not a number in Y: bad0,76");
  EXPECT_EQ(lines[19], "parvell-cli: warning: c:\\temp\\dms.txt line 20: not a number in Y: bad19,76");
  EXPECT_EQ(lines[20], "parvell-cli: warning: c:\\temp\\dms.txt: 5 more lines with fields that are not numbers");
}

TEST(CliCellsize, Cases) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
  };
  const std::vector<Case> cases = {
      {{"cellsize", "1.00", "4000"}, 0, "0.00025000\n"},
      {{"cellsize", "100", "4"}, 0, "25.00000000\n"},
      {{"cellsize", "", ""}, 0, "  0\n"},
      {{"cellsize", "1.00", "abc"}, 0, "0\n"},  // the field's start text stays
      {{"cellsize", "1.00"}, 2, ""},
      {{"cellsize", "1", "2", "3"}, 2, ""},
  };
  for (const auto& c : cases) {
    const CliRun r = runCli(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.size();
    EXPECT_EQ(r.out, c.out) << c.args.size();
  }
}

#if !defined(_WIN32) && defined(PARVELL_CLI_EXE)
// The real executable: exit status and streams as a shell script sees them.
TEST(CliExecutable, RangeErrorExitsOneWithTheMessageOnStderr) {
  TempDrives d;
  const auto out = d.root() / "out.txt";
  const auto err = d.root() / "err.txt";
  const std::string command = std::string("'") + PARVELL_CLI_EXE + "' sheet 58A 93A >'" + out.string() + "' 2>'" +
                              err.string() + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const auto slurp = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(slurp(out), "76 12 77 11\n");
  EXPECT_EQ(slurp(err), "parvell-cli: \"93A\": Range check error\n");
}
#endif

}  // namespace
}  // namespace parvell::cli
