// KML written by the program itself. See kml_writer.h.

#include "kml_writer.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace parvell::kml {

namespace {

// Pieces handed over once the buffer holds this much.
constexpr std::size_t kFlushBytes = 64 * 1024;

// An apostrophe passes unchanged, which is enough because the attributes written here stand in
// double quotes.
void appendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
}

// The callers check their coordinates before they begin a placemark; the test here keeps "nan" or
// "inf" out of the text in any case.
void appendNumber(std::string& out, double v) {
  if (!std::isfinite(v)) throw std::invalid_argument("a coordinate is not a number");
  char buf[40];
  // 15 significant digits, as GDAL's text writers give them: far below a millimetre, and the
  // noise of a traverse's sums (76.01100000000001) stays out of the file. + 0.0: no "-0".
  // Near the largest double the 15 digits would round beyond it and read back as no number: there
  // the shortest exact form.
  const auto r = std::fabs(v) < 1e300 ? std::to_chars(buf, buf + sizeof buf, v + 0.0, std::chars_format::general, 15)
                                      : std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no closing null, so the end it returns sets the length. The 40 characters hold
  // either form with room to spare.
  out.append(buf, r.ptr);
}

}  // namespace

std::string escaped(std::string_view text) {
  std::string out;
  appendEscaped(out, text);
  return out;
}

// Only fills the buffer: out is first called when a placemark fills it or at finish. The schemas
// are copied, as beginLayer and beginPlacemark look them up later.
Writer::Writer(Out out, const std::vector<LayerSchema>& layers, const std::vector<Style>& styles)
    : out_(std::move(out)), layers_(layers) {
  // The buffer is tested only after a whole placemark, so it runs past the limit by part of one;
  // the extra 4096 bytes leave room for that.
  buffer_.reserve(kFlushBytes + 4096);
  buffer_ +=
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
      "<Document id=\"root_doc\">\n";
  for (const Style& s : styles) {
    buffer_ += "<Style id=\"";
    appendEscaped(buffer_, s.id);
    buffer_ += "\"><LineStyle><color>";
    appendEscaped(buffer_, s.lineColour);
    buffer_ += "</color><width>" + std::to_string(s.lineWidth) + "</width></LineStyle>";
    if (!s.fillColour.empty()) {
      buffer_ += "<PolyStyle><color>";
      appendEscaped(buffer_, s.fillColour);
      buffer_ += "</color></PolyStyle>";
    }
    buffer_ += "</Style>\n";
  }
  for (const LayerSchema& l : layers_) {
    buffer_ += "<Schema name=\"";
    appendEscaped(buffer_, l.name);
    buffer_ += "\" id=\"";
    // The id takes ".schema" after the name, and beginPlacemark builds its schemaUrl the same way;
    // the two must stay alike for the fields to find their types.
    appendEscaped(buffer_, l.name);
    buffer_ += ".schema\">\n";
    for (const Field& f : l.fields) {
      buffer_ += "  <SimpleField name=\"";
      appendEscaped(buffer_, f.name);
      buffer_ += f.integer ? "\" type=\"int\"/>\n" : "\" type=\"string\"/>\n";
    }
    buffer_ += "</Schema>\n";
  }
}

void Writer::beginLayer(std::size_t layer) {
  if (inLayer_) endLayer();
  layer_ = layer;
  inLayer_ = true;
  // Ids count from 1 again in each layer, and the layer's name before the number keeps them apart:
  // "stations.1", "traverse.1".
  placemarks_ = 0;
  buffer_ += "<Document id=\"";
  // at raises std::out_of_range for an index beyond the schemas, so the plain index below is
  // within them.
  appendEscaped(buffer_, layers_.at(layer).name);
  buffer_ += "\">\n<name>";
  appendEscaped(buffer_, layers_[layer].name);
  buffer_ += "</name>\n";
}

void Writer::endLayer() {
  buffer_ += "</Document>\n";
  inLayer_ = false;
}

// Writes everything of a placemark up to its geometry, which the caller adds before endPlacemark.
// The values are matched to the fields by position alone, so their number is checked before a byte
// is written.
void Writer::beginPlacemark(const Placemark& p) {
  const LayerSchema& l = layers_.at(layer_);
  if (p.values.size() != l.fields.size()) throw std::invalid_argument("a placemark's values do not fit its schema");
  buffer_ += "<Placemark id=\"";
  appendEscaped(buffer_, l.name);
  buffer_ += '.' + std::to_string(++placemarks_) + "\">\n";
  if (!p.name.empty()) {
    buffer_ += "  <name>";
    appendEscaped(buffer_, p.name);
    buffer_ += "</name>\n";
  }
  if (!p.description.empty()) {
    buffer_ += "  <description>";
    appendEscaped(buffer_, p.description);
    buffer_ += "</description>\n";
  }
  if (!p.style.empty()) {
    buffer_ += "  <styleUrl>#";
    appendEscaped(buffer_, p.style);
    buffer_ += "</styleUrl>\n";
  }
  if (!l.fields.empty()) {
    buffer_ += "  <ExtendedData><SchemaData schemaUrl=\"#";
    appendEscaped(buffer_, l.name);
    buffer_ += ".schema\">\n";
    for (std::size_t i = 0; i < l.fields.size(); ++i) {
      buffer_ += "    <SimpleData name=\"";
      appendEscaped(buffer_, l.fields[i].name);
      buffer_ += "\">";
      appendEscaped(buffer_, p.values[i]);
      buffer_ += "</SimpleData>\n";
    }
    buffer_ += "  </SchemaData></ExtendedData>\n";
  }
}

void Writer::endPlacemark() {
  buffer_ += "</Placemark>\n";
  // The only place where a full buffer is handed over before finish, so such a piece always ends
  // with a whole placemark.
  flushIfFull();
}

void Writer::coordinate(double x, double y) {
  appendNumber(buffer_, x);
  buffer_ += ',';
  appendNumber(buffer_, y);
}

void Writer::box(const Placemark& p, double west, double north, double east, double south) {
  // All four are checked before beginPlacemark, or a bad one would leave half a placemark in the
  // buffer.
  for (const double v : {west, north, east, south}) {
    if (!std::isfinite(v)) throw std::invalid_argument("a coordinate is not a number");
  }
  beginPlacemark(p);
  // The ring as the other writers of the program give it: W N, E N, E S, W S, closed.
  buffer_ += "  <Polygon><outerBoundaryIs><LinearRing><coordinates>";
  coordinate(west, north);
  buffer_ += ' ';
  coordinate(east, north);
  buffer_ += ' ';
  coordinate(east, south);
  buffer_ += ' ';
  coordinate(west, south);
  buffer_ += ' ';
  // The first corner again: a KML ring must end where it starts, so four corners make five
  // positions.
  coordinate(west, north);
  buffer_ += "</coordinates></LinearRing></outerBoundaryIs></Polygon>\n";
  endPlacemark();
}

void Writer::point(const Placemark& p, double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) throw std::invalid_argument("a coordinate is not a number");
  beginPlacemark(p);
  buffer_ += "  <Point><coordinates>";
  coordinate(x, y);
  buffer_ += "</coordinates></Point>\n";
  endPlacemark();
}

void Writer::line(const Placemark& p, const std::vector<std::pair<double, double>>& xy) {
  // A pass of its own over the points, so that a bad last point is found before the first is
  // written.
  for (const auto& [x, y] : xy) {
    if (!std::isfinite(x) || !std::isfinite(y)) throw std::invalid_argument("a coordinate is not a number");
  }
  beginPlacemark(p);
  buffer_ += "  <LineString><coordinates>";
  for (std::size_t i = 0; i < xy.size(); ++i) {
    if (i > 0) buffer_ += ' ';
    coordinate(xy[i].first, xy[i].second);
  }
  buffer_ += "</coordinates></LineString>\n";
  endPlacemark();
}

// Has to be called once, after the last placemark: the destructor writes nothing, and without it
// the closing tags and the rest of the buffer never reach out.
void Writer::finish() {
  if (inLayer_) endLayer();
  buffer_ += "</Document>\n</kml>\n";
  out_(buffer_);
  buffer_.clear();
}

void Writer::flushIfFull() {
  if (buffer_.size() < kFlushBytes) return;
  out_(buffer_);
  // Reached only if out did not raise, so a failed piece is not dropped from the buffer.
  buffer_.clear();
}

// The fill's alpha of 33 in hexadecimal is 51 of 255, a fifth opaque. Each sheet needs as many
// values as there are names in fields, otherwise box raises std::invalid_argument.
void writeSheets(const Writer::Out& out, const std::vector<std::string>& fields, std::size_t count,
                 const std::function<Sheet(std::size_t)>& sheet) {
  LayerSchema layer{"sheets", {{"code"}}};
  for (const std::string& f : fields) layer.fields.push_back({f});
  // The outline in green over a faint green fill, so the map beneath shows through.
  Writer w(out, {layer}, {{"sheet", "ff00a000", 2, "3300ff00"}});
  w.beginLayer(0);
  std::vector<std::string_view> values;
  for (std::size_t i = 0; i < count; ++i) {
    // The texts the sheet points to need to last only until box returns, since box copies them
    // into the buffer.
    const Sheet s = sheet(i);
    // The code goes first because "code" is the schema's first field. The vector is used again for
    // each sheet, which saves an allocation per cell.
    values.assign(1, s.code);
    values.insert(values.end(), s.values.begin(), s.values.end());
    w.box({s.code, {}, "sheet", values}, s.west, s.north, s.east, s.south);
  }
  w.finish();
}

void writeTraverse(const Writer::Out& out, const std::vector<Station>& stations) {
  // The order of the schemas gives the indexes used below: 0 for the stations, 1 for the line. In
  // ffff0000 the second pair is blue, so the line is opaque blue.
  Writer w(out, {{"stations", {{"seq", true}, {"ser"}, {"detail"}}}, {"traverse", {{"stations", true}}}},
           {{"traverse", "ffff0000", 3, ""}});
  w.beginLayer(0);
  std::vector<std::string_view> values;
  for (const Station& s : stations) {
    // Kept in a variable because values holds only a view of it, which must last until point
    // returns.
    const std::string seq = std::to_string(s.seq);
    values = {seq, s.ser, s.detail};
    w.point({s.ser, s.detail, "", values}, s.x, s.y);
  }
  w.beginLayer(1);
  // A line needs two points: a set with no line of its own has only its layer.
  if (stations.size() >= 2) {
    std::vector<std::pair<double, double>> xy;
    xy.reserve(stations.size());
    for (const Station& s : stations) xy.emplace_back(s.x, s.y);
    // Named for the same reason as seq: the view in line points into it.
    const std::string count = std::to_string(stations.size());
    const std::vector<std::string_view> line = {count};
    w.line({"", "", "traverse", line}, xy);
  }
  w.finish();
}

}  // namespace parvell::kml
