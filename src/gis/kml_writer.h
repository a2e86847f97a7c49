#pragma once
// KML written by the program itself, as it goes, a placemark at a time.
//
// KML is the format the field hands to every phone and web map, and the index layers are the
// biggest the program makes (479,232 cells at 2.5'). GDAL's LIBKML writer builds the whole
// document in memory and serialises it when the file is closed, in time that grows far faster
// than the features (72 s for the 15' index), and GDAL's plain KML writer is the only one some
// builds have, with other names and fields; written here, a file is the same on every system and
// costs a pass over its features.
//
// The document is what GDAL's KML readers (LIBKML and the plain KML driver) read back as layers:
// each layer's schema declared up front (<Schema> with a <SimpleField> per field), then a
// <Document> per layer holding its placemarks, each with its <name> (and <description>), a shared
// style, its fields as <SimpleData>, and its geometry in WGS 84 longitude, latitude.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace parvell::kml {

struct Field {
  std::string name;
  bool integer = false;  // "int", else "string"
};

struct LayerSchema {
  std::string name;  // also the schema's id: "NAME.schema"
  std::vector<Field> fields;
};

// A style the placemarks refer to by its id: an outline colour and width, and for polygons a
// fill. Colours are KML's aabbggrr.
struct Style {
  std::string id;
  std::string lineColour;
  int lineWidth = 1;
  std::string fillColour;  // empty: no PolyStyle
};

// The document. Texts (names, descriptions, field values) are UTF-8 without control characters
// (gis_text.h makes them so); the markup characters in them are escaped here. Numbers are
// written with 15 significant digits, trailing zeros dropped (76, 76.0833333333333). Every piece of the document
// goes to `out` as it is made, in pieces of some tens of kilobytes; out raises on a failed write,
// and a failure leaves the document unfinished. A coordinate that is not a finite number raises
// std::invalid_argument before anything of its placemark is written.
class Writer {
 public:
  using Out = std::function<void(std::string_view)>;
  Writer(Out out, const std::vector<LayerSchema>& layers, const std::vector<Style>& styles);
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Begins the layer of that schema (by its index in the layers given); layers follow each other,
  // and one begun ends before the next begins (or at finish).
  void beginLayer(std::size_t layer);

  // A placemark of the current layer: its name and description (none when empty), style, one value
  // a field of its layer's schema in the schema's order (an integer field's value as its digits),
  // and its geometry.
  struct Placemark {
    std::string_view name;
    std::string_view description;
    std::string_view style;
    const std::vector<std::string_view>& values;
  };
  void box(const Placemark& p, double west, double north, double east, double south);
  void point(const Placemark& p, double x, double y);
  void line(const Placemark& p, const std::vector<std::pair<double, double>>& xy);

  // Ends the current layer and the document, and hands over what is left of it.
  void finish();

 private:
  void beginPlacemark(const Placemark& p);
  void endPlacemark();
  void endLayer();
  void coordinate(double x, double y);
  void flushIfFull();

  Out out_;
  std::vector<LayerSchema> layers_;
  std::string buffer_;
  std::size_t layer_ = 0;
  bool inLayer_ = false;
  std::size_t placemarks_ = 0;  // of the current layer, for their ids
};

// A sheet of a sheets layer: its code (the placemark's name and the field "code"), the values of
// the layer's further fields, and its box in degrees.
struct Sheet {
  std::string_view code;
  std::vector<std::string_view> values;
  double west, north, east, south;
};

// The layer "sheets" of count sheets, the i-th given by sheet(i), as a whole document: a polygon
// a sheet, named by its code, outlined in green over a faint green fill, with the fields "code"
// and then those named in fields (an index layer's "osm" and "level"). As Writer, to out.
void writeSheets(const Writer::Out& out, const std::vector<std::string>& fields, std::size_t count,
                 const std::function<Sheet(std::size_t)>& sheet);

// A station of a traverse: its sequence number, position, Ser and Detail.
struct Station {
  int seq;
  double x, y;
  std::string_view ser, detail;
};

// A traverse as a whole document: the layer "stations", a point a station named by its Ser and
// described by its Detail, with the fields "seq", "ser" and "detail"; and the layer "traverse",
// the line through the stations in blue with the field "stations" (their count), when there are
// two or more. As Writer, to out.
void writeTraverse(const Writer::Out& out, const std::vector<Station>& stations);

// Text with "&", "<", ">" and the double quote escaped, for element content and attributes.
std::string escaped(std::string_view text);

}  // namespace parvell::kml
