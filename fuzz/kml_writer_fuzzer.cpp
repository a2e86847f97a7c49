// The program's own KML writer on any placemarks: texts of any bytes (markup characters, quotes,
// "]]>", NULs, broken UTF-8 as the writer's callers never give it but a bug might), coordinates
// of any doubles, layers and fields of any number, points, lines and boxes in any order.
//
// A coordinate that is not a finite number stops the document (std::invalid_argument) before its
// placemark; otherwise the document, read back by expat, is well-formed XML wherever the texts
// were, holds every placemark once with its name and field values as given (escaped, read back
// whole), and each coordinate reads back within its 15 significant digits.
//
// Input: byte 0 the number of layers (1-4), then for each its field count (0-3); then placemarks,
// each a kind byte (its layer, and point, line or box), a name and a description (a length byte,
// 0-15, then the bytes), one text a field, and its coordinates as raw doubles (a line: a count
// byte, 0-7, then that many pairs).

#include <expat.h>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "kml_writer.h"

namespace {

using parvell::fuzzing::check;
namespace kml = parvell::kml;

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool more() const { return at_ < size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string text() {
    const std::size_t n = byte() % 16;
    std::string t;
    for (std::size_t i = 0; i < n && at_ < size_; ++i) t.push_back(static_cast<char>(data_[at_++]));
    return t;
  }
  double number() {
    // Half of them small steps from 76 E, so that most documents complete.
    if (byte() % 2 == 0) return 76.0 + (static_cast<int>(byte()) - 128) / 7.0;
    unsigned char b[8] = {};
    for (unsigned char& c : b) c = byte();
    double v;
    std::memcpy(&v, b, sizeof v);
    return v;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// XML holds no control characters but tab, line feed and carriage return, and no broken UTF-8:
// the callers make every text so (gis_text.h); here they are made so as well, the same way.
std::string xmlText(const std::string& raw) {
  std::string out;
  for (const char c : raw) {
    const auto u = static_cast<unsigned char>(c);
    out += (u < 0x20 || u >= 0x80) ? ' ' : c;
  }
  return out;
}

struct Expected {
  std::string name, description;
  std::vector<std::string> values;
  std::vector<double> coordinates;
};

// What expat reads back: the text of every name, description, SimpleData and coordinates element.
struct ReadBack {
  std::vector<std::string> names, descriptions, data, coordinates;
  std::string* current = nullptr;
  int placemarks = 0;
  int depth = 0;
};

void XMLCALL start(void* user, const XML_Char* element, const XML_Char**) {
  auto* r = static_cast<ReadBack*>(user);
  ++r->depth;
  const std::string e = element;
  if (e == "Placemark") ++r->placemarks;
  std::vector<std::string>* into = nullptr;
  if (e == "name") into = &r->names;
  if (e == "description") into = &r->descriptions;
  if (e == "SimpleData") into = &r->data;
  if (e == "coordinates") into = &r->coordinates;
  if (into) {
    into->emplace_back();
    r->current = &into->back();
  }
}

void XMLCALL end(void* user, const XML_Char*) {
  auto* r = static_cast<ReadBack*>(user);
  --r->depth;
  r->current = nullptr;
}

void XMLCALL characters(void* user, const XML_Char* s, int len) {
  auto* r = static_cast<ReadBack*>(user);
  if (r->current) r->current->append(s, static_cast<std::size_t>(len));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in(data, size);
  const std::size_t layerCount = 1 + in.byte() % 4;
  std::vector<kml::LayerSchema> layers;
  for (std::size_t l = 0; l < layerCount; ++l) {
    kml::LayerSchema schema{"layer" + std::to_string(l), {}};
    const std::size_t fields = in.byte() % 4;
    for (std::size_t f = 0; f < fields; ++f) schema.fields.push_back({"f" + std::to_string(f), f == 2});
    layers.push_back(schema);
  }
  std::string doc;
  std::vector<Expected> expected;
  std::vector<std::string> names;  // every <name> in order: each layer's, then its placemarks'.
  bool finished = false;
  try {
    kml::Writer w([&](std::string_view piece) { doc += piece; }, layers, {{"s", "ff00a000", 2, "3300ff00"}});
    std::size_t current = layerCount;  // none begun
    while (in.more() && expected.size() < 64) {
      const std::uint8_t kind = in.byte();
      const std::size_t layer = kind % layerCount;
      // Layers only follow each other: a placemark of an earlier layer goes to the current one.
      if (current == layerCount || layer > current) {
        w.beginLayer(layer);
        current = layer;
        names.push_back(layers[layer].name);
      }
      Expected e{xmlText(in.text()), xmlText(in.text()), {}, {}};
      for (std::size_t f = 0; f < layers[current].fields.size(); ++f) e.values.push_back(xmlText(in.text()));
      if (!e.name.empty()) names.push_back(e.name);  // a placemark without a name has no <name>
      const std::vector<std::string_view> values(e.values.begin(), e.values.end());
      const kml::Writer::Placemark p{e.name, e.description, kind & 0x80 ? "s" : "", values};
      switch ((kind >> 4) % 3) {
        case 0: {
          const double x = in.number(), y = in.number();
          e.coordinates = {x, y};
          w.point(p, x, y);
          break;
        }
        case 1: {
          std::vector<std::pair<double, double>> xy(in.byte() % 8);
          for (auto& [x, y] : xy) {
            x = in.number(), y = in.number();
            e.coordinates.push_back(x), e.coordinates.push_back(y);
          }
          w.line(p, xy);
          break;
        }
        default: {
          const double west = in.number(), north = in.number(), east = in.number(), south = in.number();
          e.coordinates = {west, north, east, north, east, south, west, south, west, north};
          w.box(p, west, north, east, south);
        }
      }
      expected.push_back(std::move(e));
    }
    w.finish();
    finished = true;
  } catch (const std::invalid_argument&) {
    // A coordinate that is not a number: the document stops before that placemark.
    check(doc.find("</kml>") == std::string::npos);
    return 0;
  }
  check(finished);

  ReadBack back;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &back);
  XML_SetElementHandler(parser, start, end);
  XML_SetCharacterDataHandler(parser, characters);
  const bool wellFormed = XML_Parse(parser, doc.data(), static_cast<int>(doc.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  check(wellFormed);
  check(back.depth == 0);
  check(back.placemarks == static_cast<int>(expected.size()));
  check(back.names == names);
  std::size_t description = 0, datum = 0;
  for (const Expected& e : expected) {
    if (!e.description.empty()) check(back.descriptions.at(description++) == e.description);
    for (const std::string& v : e.values) check(back.data.at(datum++) == v);
  }
  check(description == back.descriptions.size() && datum == back.data.size());
  check(back.coordinates.size() == expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    std::vector<double> read;
    const std::string& text = back.coordinates[i];
    for (std::size_t at = 0; at < text.size();) {
      std::size_t stop = text.find_first_of(", ", at);
      if (stop == std::string::npos) stop = text.size();
      double v = 0;
      const auto r = std::from_chars(text.data() + at, text.data() + stop, v);
      // A denormal may read as out of range: its place in the text is what counts here.
      check((r.ec == std::errc() || r.ec == std::errc::result_out_of_range) && r.ptr == text.data() + stop);
      if (r.ec != std::errc()) v = 0;
      read.push_back(v);
      at = stop + 1;
    }
    check(read.size() == expected[i].coordinates.size());
    // 15 significant digits: within a few parts in 10^15 of the double given.
    for (std::size_t k = 0; k < read.size(); ++k) {
      const double want = expected[i].coordinates[k];
      check(std::fabs(read[k] - want) <= 1e-14 * std::fabs(want) || std::fabs(want) < 1e-300);
    }
  }
  return 0;
}
