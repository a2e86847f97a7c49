/*
 * Feeds the bytes of a GPX file to expat in pieces and turns its callbacks into points and notes.
 * readGpxPoints and readGpxText differ only in where the bytes come from: both go through
 * readPieces, which ties a Reader, a parser and a PointThinner together. In the Reader, start
 * opens a point, text gathers its name, and end closes it, handing it to the thinner or noting why
 * it is left out. Once the last, empty piece is parsed, the thinner gives the points and
 * closeNotes adds the totals. Built without PARVELL_GPX_READER, both entry points only raise an
 * error.
 */
#include "gpx_reader.h"

#include <charconv>
#include <cstddef>
#include <functional>

#include "platform/errors.h"
#include "platform/files.h"
#include "util/text.h"

#ifdef PARVELL_GPX_READER
#include <expat.h>

#include "gpx_encodings.h"
#endif

namespace parvell {

#ifdef PARVELL_GPX_READER

namespace {

// The bytes read at a time: a track of hundreds of megabytes never sits in memory whole.
constexpr std::size_t kPiece = 1 << 16;

// The most points left out for their positions that are named one by one.
constexpr std::size_t kBadPositionsNamed = 1000;

// The four characters XML itself counts as white space, whatever the locale.
bool isXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A GPX position is an xsd:decimal: an optional sign, digits with at most one point between or
// around them, and blanks about it; nothing else ("28,6", "28.6S", "1e3", "nan", "") is one.
bool strictDecimal(std::string_view text, double& value) {
  while (!text.empty() && isXmlBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isXmlBlank(text.back())) text.remove_suffix(1);
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0, points = 0;
  // The scan runs before from_chars because from_chars alone would accept "1e3" and "nan", and
  // would read "28,6" as 28 and stop at the comma.
  for (std::size_t k = i; k < text.size(); ++k) {
    if (text[k] >= '0' && text[k] <= '9') {
      ++digits;
    } else if (text[k] == '.') {
      ++points;
    } else {
      return false;
    }
  }
  // ".5" and "5." pass with one digit and one point; "." has no digit and "1.2.3" two points.
  // Empty text ends here too, so text[0] below exists.
  if (digits == 0 || points > 1) return false;
  // from_chars takes no "+".
  const std::string_view number = text[0] == '+' ? text.substr(1) : text;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // The error part catches a run of digits too large for a double, the end part a number not read
  // to its last character.
  return error == std::errc() && end == number.data() + number.size();
}

// None means that no point is open, or that an element is not a point.
enum class Kind { None, Waypoint, RoutePoint, TrackPoint };

const char* kindName(Kind k) {
  switch (k) {
    case Kind::Waypoint: return "waypoint";
    case Kind::RoutePoint: return "route point";
    case Kind::TrackPoint: return "track point";
    case Kind::None: break;
  }
  return "point";
}

// The words may carry a verb along: 1 with "point is" gives "1 point is", 2 with "points are"
// gives "2 points are".
std::string plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The state the expat callbacks share during one read. start looks at path before pushing its own
// element, so path then holds exactly the ancestors; end pops first and sees the same path again.
struct Reader {
  XML_Parser parser = nullptr;
  Kind wanted = Kind::Waypoint;
  std::string fileName;
  GpxPoints result;
  std::vector<std::string> path;  // local names of the open elements
  bool rootSeen = false;
  std::string badRoot;
  std::string unknownEncoding;
  int extensions = 0;  // depth inside <extensions>, whose content is the writer's own

  // The point being read.
  Kind kind = Kind::None;
  // The size of path while the point itself is the innermost open element: 2 for a wpt, 3 for a
  // rtept, 4 for a trkpt.
  std::size_t pointDepth = 0;
  unsigned long line = 0;
  // Empty while the position is good; otherwise the first thing found wrong with it.
  std::string problem;
  double lat = 0, lon = 0;
  bool inName = false;
  std::string name;
  bool elevationOrTime = false, description = false;

  // Counted for points of each kind, not just the wanted one, so that closeNotes can say what else
  // the file holds.
  std::size_t waypoints = 0, routePoints = 0, trackPoints = 0, routes = 0, tracks = 0, segments = 0;
  // Not owned: it is a local of readPieces and outlives the parsing.
  PointThinner* thinner = nullptr;
  std::size_t notKeptExtras = 0, notKeptDescriptions = 0;
  std::size_t badPositions = 0;  // points left out for their positions

  // The local name of an element ("uri name" with a namespace, as the parser gives it).
  static std::string_view localName(const XML_Char* full) {
    const std::string_view n(full);
    const std::size_t space = n.rfind(' ');
    return space == std::string_view::npos ? n : n.substr(space + 1);
  }

  // A point counts only at its proper place under the root, so a wpt nested elsewhere is no
  // waypoint. path[0] needs no test, since start has already refused a root other than gpx.
  Kind pointKindAt(std::string_view local) const {
    const std::size_t d = path.size();  // the parent's depth
    if (local == "wpt" && d == 1) return Kind::Waypoint;
    if (local == "rtept" && d == 2 && path[1] == "rte") return Kind::RoutePoint;
    if (local == "trkpt" && d == 3 && path[1] == "trk" && path[2] == "trkseg") return Kind::TrackPoint;
    return Kind::None;
  }

  // Attributes come as name, value, name, value and a closing null, hence the step of two. The
  // limit itself is allowed: a latitude of 90 passes, 90.1 is out of range. When the latitude
  // already has a problem, the longitude does not replace it.
  void readPosition(const char* attribute, const XML_Char** attributes, double limit, double& value) {
    for (const XML_Char** a = attributes; *a; a += 2) {
      if (localName(a[0]) != attribute) continue;
      // Shown in a box and on a terminal: no control character of the file reaches either.
      const std::string text = withControlsShown(a[1]);
      if (!problem.empty()) return;
      if (!strictDecimal(text, value)) {
        problem = std::string(attribute) + " \"" + text + "\" is not a number";
      } else if (value < -limit || value > limit) {
        problem = std::string(attribute) + " " + text + " is out of range";
      }
      return;
    }
    if (problem.empty()) problem = std::string(attribute) + " is missing";
  }

  void start(const XML_Char* full, const XML_Char** attributes) {
    const std::string_view local = localName(full);
    if (!rootSeen) {
      rootSeen = true;
      if (local != "gpx") {
        badRoot = std::string(local);
        // The handler records the root and stops the parser; the error is raised in parse, after
        // XML_Parse has returned, not from inside a callback.
        XML_StopParser(parser, XML_FALSE);
        return;
      }
    }
    // Counts the extensions element and everything below it, so the counter is back at 0 just when
    // that element closes. path grows as well, because end pops it for every element.
    if (extensions > 0 || local == "extensions") {
      ++extensions;
      path.emplace_back(local);
      return;
    }
    if (kind == Kind::None) {
      if (path.size() == 1 && local == "rte") ++routes;
      if (path.size() == 1 && local == "trk") ++tracks;
      if (path.size() == 2 && path[1] == "trk" && local == "trkseg") ++segments;
      const Kind k = pointKindAt(local);
      // The counter goes up before the point is read, so the number in a note starts at 1 and
      // includes points left out.
      if (k != Kind::None) {
        std::size_t& count = k == Kind::Waypoint ? waypoints : k == Kind::RoutePoint ? routePoints : trackPoints;
        ++count;
        kind = k;
        pointDepth = path.size() + 1;
        // Taken at the opening tag, as by the time finishPoint runs the parser is already further
        // on.
        line = XML_GetCurrentLineNumber(parser);
        problem.clear();
        name.clear();
        elevationOrTime = description = false;
        if (k == wanted) {
          readPosition("lat", attributes, 90, lat);
          readPosition("lon", attributes, 180, lon);
        }
      }
    } else if (path.size() == pointDepth) {
      // A child of the point.
      inName = local == "name";
      // Only direct children reach this branch, so a time or desc nested deeper in the point
      // changes nothing.
      if (local == "ele" || local == "time") elevationOrTime = true;
      // The comment is where the program's own export keeps a station's Ser, which the set makes
      // anew; a description is the writer's text about the point.
      if (local == "desc") description = true;
    }
    path.emplace_back(local);
  }

  void end() {
    // After a stop in start, expat may still report the end of an empty root element, which was
    // never pushed.
    if (path.empty()) return;
    path.pop_back();
    if (extensions > 0) {
      --extensions;
      return;
    }
    inName = false;
    // path is already popped: closing a wpt leaves 1, and 1 + 1 equals its pointDepth of 2.
    // Closing a child of the point leaves 2 and the point stays open.
    if (kind != Kind::None && path.size() + 1 == pointDepth) {
      if (kind == wanted) finishPoint();
      kind = Kind::None;
    }
  }

  // Runs once for each wanted point, at its closing tag, when its name and other children are
  // known.
  void finishPoint() {
    const std::size_t number = kind == Kind::Waypoint     ? waypoints
                               : kind == Kind::RoutePoint ? routePoints
                                                          : trackPoints;
    if (!problem.empty()) {
      // A receiver that wrote no fix writes it at every point: the first are named, the rest
      // counted, so a day of them never fills memory with lines that say the same.
      if (++badPositions > kBadPositionsNamed) return;
      // The 1000th bad position still gets its line here, the 1001st is only counted.
      result.notes.push_back(std::string(kindName(kind)) + " " + std::to_string(number) + " (line " +
                             std::to_string(line) + "): " + problem);
      return;
    }
    // Blanks are trimmed only now, because the name may have arrived in several pieces and a blank
    // at the end of one can lie inside the name.
    std::string trimmed = name;
    while (!trimmed.empty() && isXmlBlank(trimmed.back())) trimmed.pop_back();
    std::size_t lead = 0;
    while (lead < trimmed.size() && isXmlBlank(trimmed[lead])) ++lead;
    // A route is a segment of its own, as a track's segment is.
    thinner->add({lon, lat, trimmed.substr(lead), elevationOrTime, description},
                 kind == Kind::TrackPoint ? segments : routes);
  }

  // Expat may split one text over several calls and does not end it with a null, so the name is
  // appended to, by length.
  void text(const XML_Char* s, int length) {
    if (inName && extensions == 0 && kind == wanted) name.append(s, static_cast<std::size_t>(length));
  }

  [[noreturn]] void fail(const std::string& what) const {
    throw RunError(Fault::Export, 0, "Cannot read " + fileName + ": " + what);
  }

  // Raises whatever stopped the parser. The root and the encoding are tested first, since expat's
  // own message for them would name neither.
  void parse(const char* bytes, std::size_t size, bool last) {
    if (XML_Parse(parser, bytes, static_cast<int>(size), last ? XML_TRUE : XML_FALSE) != XML_STATUS_ERROR) return;
    if (!badRoot.empty()) fail("it is no GPX file (its root element is " + badRoot + ")");
    if (!unknownEncoding.empty()) {
      fail("its encoding " + unknownEncoding +
           " is not one the GPX reader knows (UTF-8, UTF-16, ISO-8859-1, US-ASCII, windows-1250 to windows-1258)");
    }
    fail("line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ": " + XML_ErrorString(XML_GetErrorCode(parser)));
  }

  void closeNotes() {
    if (!rootSeen) fail("it is no GPX file (it holds no element)");
    if (badPositions > kBadPositionsNamed) {
      // With 1005 bad positions, 1000 have their lines and this one says 5 more.
      result.notes.push_back("Left out " + plural(badPositions - kBadPositionsNamed, "more point", "more points") +
                             " for their positions, not named one by one");
    }
    const std::size_t wantedCount = wanted == Kind::Waypoint     ? waypoints
                                    : wanted == Kind::RoutePoint ? routePoints
                                                                 : trackPoints;
    // The hints at other kinds appear only when the file has no element of the wanted kind, not
    // when its points were all left out.
    if (wantedCount == 0) {
      if (trackPoints > 0 && wanted != Kind::TrackPoint) {
        result.notes.push_back(fileName + " holds " + plural(trackPoints, "track point", "track points") + " in " +
                               plural(tracks, "track", "tracks") + ": add --tracks");
      }
      if (routePoints > 0 && wanted != Kind::RoutePoint) {
        result.notes.push_back(fileName + " holds " + plural(routePoints, "route point", "route points") + " in " +
                               plural(routes, "route", "routes") + ": add --routes");
      }
    }
    if (notKeptExtras > 0) {
      result.notes.push_back("elevation and time of " + plural(notKeptExtras, "point is", "points are") + " not kept");
    }
    if (notKeptDescriptions > 0) {
      result.notes.push_back("descriptions of " + plural(notKeptDescriptions, "point are", "points are") + " not kept");
    }
  }
};

// Expat calls this for an encoding it does not know itself. Returning an error makes XML_Parse
// fail, and parse then uses the name kept here.
int unknownEncodingHandler(void* data, const XML_Char* name, XML_Encoding* info) {
  auto& r = *static_cast<Reader*>(data);
  const char16_t* high = singleByteHighHalf(name);
  if (!high) {
    r.unknownEncoding = name;
    return XML_STATUS_ERROR;
  }
  for (int i = 0; i < 128; ++i) info->map[i] = i;
  // The table starts at byte 0x80, so high[0] fills map[128]. An entry of -1 makes expat refuse
  // the byte as malformed.
  for (int i = 0; i < 128; ++i) info->map[128 + i] = high[i] != 0 ? static_cast<int>(high[i]) : -1;
  info->data = nullptr;
  // With no entry below -1 in the map there are no multi-byte sequences, so no converter is
  // needed.
  info->convert = nullptr;
  info->release = nullptr;
  return XML_STATUS_OK;
}

Kind kindOf(GpxPointKind kind) {
  switch (kind) {
    case GpxPointKind::Tracks: return Kind::TrackPoint;
    case GpxPointKind::Routes: return Kind::RoutePoint;
    case GpxPointKind::Waypoints: break;
  }
  return Kind::Waypoint;
}

// nextPiece fills the buffer it is given and returns how many bytes it wrote; 0 means the end of
// the input.
GpxPoints readPieces(std::string_view fileName, GpxPointKind kind, const Thinning& thinning,
                     const std::function<std::size_t(char*, std::size_t)>& nextPiece) {
  Reader r;
  PointThinner thinner(thinning);
  r.thinner = &thinner;
  r.wanted = kindOf(kind);
  r.fileName = std::string(fileName);
  struct ParserFree {
    XML_Parser p;
    ~ParserFree() { XML_ParserFree(p); }
  };
  r.parser = XML_ParserCreateNS(nullptr, ' ');
  if (!r.parser) throw RunError(Fault::Export, 0, "Cannot read " + r.fileName + ": out of memory");
  // Frees the parser on every way out, including the errors parse raises.
  const ParserFree owner{r.parser};
  XML_SetUserData(r.parser, &r);
  XML_SetElementHandler(
      r.parser, [](void* d, const XML_Char* n, const XML_Char** a) { static_cast<Reader*>(d)->start(n, a); },
      [](void* d, const XML_Char*) { static_cast<Reader*>(d)->end(); });
  XML_SetCharacterDataHandler(r.parser,
                              [](void* d, const XML_Char* s, int len) { static_cast<Reader*>(d)->text(s, len); });
  XML_SetUnknownEncodingHandler(r.parser, unknownEncodingHandler, &r);
  std::string piece(kPiece, '\0');
  for (;;) {
    const std::size_t got = nextPiece(piece.data(), piece.size());
    // The empty last piece tells expat that the document is over, which is when it reports
    // elements left open.
    r.parse(piece.data(), got, got == 0);
    if (got == 0) break;
  }
  r.result.points = thinner.finish();
  if (thinner.overflowed()) r.result.tooMany = thinner.placed();
  r.result.unnamed = thinner.unnamed();
  // Said of the points kept only: what the thinning dropped is not lost from the set.
  for (const ImportedPoint& p : r.result.points) {
    r.notKeptExtras += p.elevationOrTime ? 1 : 0;
    r.notKeptDescriptions += p.description ? 1 : 0;
  }
  // Must follow the loop above, as it writes the two counts made there.
  r.closeNotes();
  // A member of a local is not moved by a plain return, so the points would be copied without the
  // move.
  return std::move(r.result);
}

}  // namespace

bool gpxReaderBuiltIn() { return true; }

GpxPoints readGpxPoints(std::string_view fileName, GpxPointKind kind, const Thinning& thinning) {
  // Opened outside the try, so an error from opening the file passes on without setPlace.
  files::ByteReader in(fileName);
  try {
    return readPieces(fileName, kind, thinning, [&in](char* buffer, std::size_t n) { return in.readSome(buffer, n); });
  } catch (RunError& e) {
    // The command line names the file it could not read, as for every other input.
    e.setPlace({std::string(fileName), in.path().string(), 0});
    throw;
  }
}

GpxPoints readGpxText(std::string_view bytes, GpxPointKind kind, std::string_view fileName, const Thinning& thinning) {
  std::size_t at = 0;
  return readPieces(fileName, kind, thinning, [&](char* buffer, std::size_t n) {
    // Once at reaches the end this gives 0, which ends the loop in readPieces.
    const std::size_t got = std::min(n, bytes.size() - at);
    std::copy_n(bytes.data() + at, got, buffer);
    at += got;
    return got;
  });
}

#else

bool gpxReaderBuiltIn() { return false; }

GpxPoints readGpxPoints(std::string_view fileName, GpxPointKind, const Thinning&) {
  throw RunError(Fault::Export, 0, "Cannot read " + std::string(fileName) + ": this build has no GPX reader");
}

GpxPoints readGpxText(std::string_view, GpxPointKind kind, std::string_view fileName, const Thinning& thinning) {
  return readGpxPoints(fileName, kind, thinning);
}

#endif

}  // namespace parvell
