#pragma once
// Points read from a GIS file (a receiver's GPX, a KML, a CSV...) as records of the point set,
// written exactly as ADD writes a station typed by hand, so the imported set is read, exported
// and edited as any other.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace parvell {

// A point of a file, in WGS 84 degrees, with its name as UTF-8 (a name that is not UTF-8 is read
// as code page 1252, the tools' own texts).
struct ImportedPoint {
  double lon = 0, lat = 0;
  std::string name;
  // The file gave the point an elevation or a time, which a point set does not keep.
  bool elevationOrTime = false;
  // The file gave the point a description, which a point set does not keep either.
  bool description = false;
  bool operator==(const ImportedPoint&) const = default;
};

// The fields a point's name is taken from, in this order, whatever their letter case: the
// detail field of the point layers Parvell itself writes, then the names other programs use.
inline constexpr const char* kPointNameFields[] = {"detail", "name", "label", "id"};

// An angle as the three texts ADD joins with "~": whole degrees, whole minutes and the seconds
// with three decimals (about 3 cm on the ground), rounded as a whole so the seconds never read
// 60. A negative angle carries its "-" on the degrees, which the record readers apply to the
// whole angle ("-0~30~0.000" is -0.5).
struct DmsTexts {
  std::string degrees, minutes, seconds;
};
DmsTexts dmsTexts(double degrees);

// A point's name as the Detail of a record: read as UTF-8 (or code page 1252 when it is not
// UTF-8) and composed (composedText: a "u" and its combining diaeresis become one letter), commas
// and control characters (CR, LF, tab...) as blanks so the record keeps its six fields and its one
// line, trimmed, then cut to room bytes. Written in code page 1252 ("?" for a letter it lacks)
// or, with utf8, as UTF-8, cut between characters.
std::string detailOfName(std::string_view name, std::size_t room, bool utf8 = false);
// True when the name, composed, fits code page 1252.
bool nameFitsCodePage(std::string_view name);

struct PointImport {
  std::vector<std::string> records;  // the new lines of the set, in the file's order
  std::string nextSerial;            // the serial after the last record, as Edsl shows it
  std::vector<std::string> leftOut;  // one message per point not imported, in the file's order
  bool utf8 = false;                 // the records are UTF-8: a name does not fit code page 1252
};

// The records of the points: Ser is set followed by the serial (serial as Edsl holds it, each
// next one as ADD advances it), Y and X as dmsTexts, Detail as detailOfName in the room the
// 255 characters of a record leave, Ang and Dist empty. A point whose longitude is 0 or less
// once written (the record would carry no fix), or that lies off the globe, is left out and
// named in leftOut. Raises RunError Fault::Export, with nothing made, when linesHeld and the
// records together would exceed the 999 lines an export takes ("FILE holds N points ...") or
// when the set name leaves no room for a record.
// The records are in code page 1252 while every name fits it and the set is not UTF-8 already
// (utf8Set); otherwise they are UTF-8 (utf8 set), the set name too.
PointImport importPoints(const std::vector<ImportedPoint>& points, std::string_view fileName, std::string_view set,
                         std::string_view serial, std::size_t linesHeld, bool utf8Set = false);

// Why a point has no place in a set ("its position is not on the globe", "its longitude -3.000000
// is 0 or less, which a record cannot hold as a fix"), empty when it has one: importPoints leaves
// such a point out.
std::string whyPointHasNoPlace(const ImportedPoint& point);

// What is said of count points without a place that were left out but not named one by one
// ("Left out 3000 more points without a fix (...)").
std::string unnamedLeftOut(std::size_t count);

// Raises the RunError importPoints raises when count points after the linesHeld of a set are more
// than it holds ("FILE holds N points; with the L lines of the set ...").
[[noreturn]] void refuseTooManyPoints(std::size_t count, std::size_t linesHeld, std::string_view fileName);

// The serial that follows a set's lines: the number at the end of the Ser field of the last
// line that has one, plus one; "1" when none has.
std::string serialAfter(const std::vector<std::string>& lines);

// "Imported N points from FILE" (1 point).
std::string importedMessage(std::size_t count, std::string_view fileName);

}  // namespace parvell
