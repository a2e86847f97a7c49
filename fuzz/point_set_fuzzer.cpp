// Point sets reach the memo three ways: typed, loaded from c:\temp\gps1.csv (written by any
// program, so its lines may end in CR LF, LF or CR, or not at all) and built by ADD from the
// entry fields. Each input is a file's text and one set of entry fields:
// - the file, loaded, gives the lines the memo's own splitting gives its text, and saving those
//   lines and loading them again gives them back;
// - the record ADD builds from the fields is one memo line of at most 255 characters that the
//   memo takes as its new last line; its decimal XY line stays within 255 characters too;
// - the next serial is at least four characters, right-aligned, one above the serial read.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "gps/point_record.h"
#include "gps/point_set_file.h"
#include "scripted_host.h"
#include "util/numbers.h"
#include "util/text.h"

namespace {

using namespace parvell;
using fuzzing::check;

bool startsWithBom(const std::string& s) { return s.rfind("\xEF\xBB\xBF", 0) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::scratchRoot();
  const fuzzing::ScratchRun scratch;
  fuzzing::InputReader in(data, size);

  PointEntry e;
  for (std::string* field : {&e.set, &e.serial, &e.northDeg, &e.northMin, &e.northSec, &e.eastDeg, &e.eastMin,
                             &e.eastSec, &e.detail, &e.angle, &e.distance}) {
    *field = in.shortText(40);
  }
  const std::string text = in.rest();

  // Loading: the file's lines are the memo's lines of the same text.
  fuzzing::writeBytes(fuzzing::tempFile("gps1.csv"), text);
  ScriptedHost host;
  const std::vector<std::string> loaded = loadPointSet(host);
  const std::vector<std::string> split = memoLines(text);
  // A byte-order mark may be taken off a loaded file's start; nothing else may differ.
  check(loaded == split || (startsWithBom(text) && loaded == memoLines(text.substr(3))));
  for (const std::string& line : split) check(line.find_first_of("\r\n") == std::string::npos);
  check(memoLines(memoText(split)) == split);

  // Saving and loading again gives the lines back.
  savePointSet(host, split);
  if (!(split.empty() == false && startsWithBom(split.front()))) check(loadPointSet(host) == split);

  // ADD: one line, appended as the memo's new last line.
  const AddedPoint added = addPointRecord(e);
  check(added.record.size() <= 255);
  check(added.record.rfind(str255(withoutCommas(e.set)), 0) == 0 || e.set.size() > 255);
  // Whatever was typed, the record keeps its six fields: no typed comma adds a seventh.
  check(std::count(added.record.begin(), added.record.end(), ',') <= 5);
  const bool oneLine = added.record.find_first_of("\r\n") == std::string::npos;
  if (oneLine && !added.record.empty()) {
    std::vector<std::string> grown = split;
    grown.push_back(added.record);
    check(memoLines(text + memoAppendText(text, added.record)) == grown);
  }
  check(decimalXYLine(added.record).size() <= 255);
  for (const std::string& line : split) check(decimalXYLine(line).size() <= 255);

  // The next serial: right-aligned in four characters, one above the serial as a whole number.
  check(added.nextSerial.size() >= 4);
  const std::string digits = trimBlanks(added.nextSerial);
  check(added.nextSerial.size() == 4 || digits.size() == added.nextSerial.size());
  check(std::stoll(digits) == static_cast<long long>(textToInt(str32(e.serial))) + 1);
  check(fuzzing::noPartFiles());
  return 0;
}
