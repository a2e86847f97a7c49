// The program's own KML writer: the document's structure, texts escaped as XML needs, numbers
// that read back as the same doubles, pieces handed over as the document grows, and the faults
// (a coordinate that is not a number, a failed write) that stop it.

#include "kml_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace parvell::kml {
namespace {

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(KmlWriter, SheetsLayerWithNamesFieldsAndBoxes) {
  std::string doc;
  const std::vector<Sheet> sheets = {{"58A/1", {"C43E1", "15min"}, 76, 12, 76.25, 11.75},
                                     {"58A/1/1", {"", "5min"}, 76, 12, 76.083333333333329, 11.916666666666666}};
  writeSheets([&](std::string_view piece) { doc += piece; }, {"osm", "level"}, sheets.size(),
              [&](std::size_t i) { return sheets[i]; });
  EXPECT_EQ(doc.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">", 0),
            0u);
  EXPECT_NE(
      doc.find("<Schema name=\"sheets\" id=\"sheets.schema\">\n  <SimpleField name=\"code\" type=\"string\"/>\n"
               "  <SimpleField name=\"osm\" type=\"string\"/>\n  <SimpleField name=\"level\" type=\"string\"/>\n"),
      std::string::npos);
  EXPECT_NE(doc.find("<Placemark id=\"sheets.1\">\n  <name>58A/1</name>\n  <styleUrl>#sheet</styleUrl>\n"),
            std::string::npos);
  EXPECT_NE(doc.find("<SimpleData name=\"code\">58A/1/1</SimpleData>\n    <SimpleData name=\"osm\"></SimpleData>\n"
                     "    <SimpleData name=\"level\">5min</SimpleData>"),
            std::string::npos);
  // The ring W N, E N, E S, W S, closed; each number with 15 significant digits.
  EXPECT_NE(doc.find("<coordinates>76,12 76.25,12 76.25,11.75 76,11.75 76,12</coordinates>"), std::string::npos);
  EXPECT_NE(doc.find("76.0833333333333,12 76.0833333333333,11.9166666666667"), std::string::npos);
  EXPECT_EQ(count(doc, "<Placemark "), 2u);
  EXPECT_EQ(count(doc, "</Placemark>"), 2u);
  EXPECT_TRUE(doc.ends_with("</Placemark>\n</Document>\n</Document>\n</kml>\n"));
}

TEST(KmlWriter, TextsAreEscaped) {
  std::string doc;
  Writer w([&](std::string_view piece) { doc += piece; }, {{"a<b", {{"x&y"}, {"n", true}}}}, {});
  w.beginLayer(0);
  const std::vector<std::string_view> values = {"]]> \"q\" <tag> & caf\xC3\xA9", "12"};
  w.point({"A<&> B", "d\"e", "", values}, 76.5, -0.0);
  w.finish();
  EXPECT_NE(doc.find("<name>A&lt;&amp;&gt; B</name>"), std::string::npos) << doc;
  EXPECT_NE(doc.find("<description>d&quot;e</description>"), std::string::npos);
  EXPECT_NE(doc.find(">]]&gt; &quot;q&quot; &lt;tag&gt; &amp; caf\xC3\xA9</SimpleData>"), std::string::npos);
  EXPECT_NE(doc.find("<SimpleField name=\"n\" type=\"int\"/>"), std::string::npos);
  EXPECT_NE(doc.find("<Schema name=\"a&lt;b\" id=\"a&lt;b.schema\">"), std::string::npos);
  EXPECT_NE(doc.find("<Point><coordinates>76.5,0</coordinates></Point>"), std::string::npos);  // no "-0"
  EXPECT_EQ(doc.find("<styleUrl>"), std::string::npos);                                        // no style asked
}

TEST(KmlWriter, NumbersWithFifteenDigits) {
  struct Case {
    double value;
    const char* text;
  };
  const std::vector<Case> cases = {{0.1, "0.1"},
                                   {1.0 / 3, "0.333333333333333"},
                                   {76 + 1.0 / 24, "76.0416666666667"},
                                   {76.011 + 1e-14, "76.011"},  // a traverse's sum, without its noise
                                   {-179.99999999999997, "-180"},
                                   {1e-300, "1e-300"},
                                   // Near the largest double, exact: 15 digits would round past it.
                                   {-1.7976931348623157e308, "-1.7976931348623157e+308"},
                                   {-0.0, "0"}};
  for (const Case& c : cases) {
    std::string doc;
    Writer w([&](std::string_view piece) { doc += piece; }, {{"p", {}}}, {});
    w.beginLayer(0);
    w.point({"p", "", "", {}}, c.value, 12);
    w.finish();
    EXPECT_NE(doc.find(std::string("<coordinates>") + c.text + ",12</coordinates>"), std::string::npos)
        << c.text << " in " << doc;
  }
}

TEST(KmlWriter, LinesAndLayersOneAfterAnother) {
  std::string doc;
  Writer w([&](std::string_view piece) { doc += piece; }, {{"stations", {{"ser"}}}, {"traverse", {}}},
           {{"line", "ffff0000", 3, ""}});
  w.beginLayer(0);
  const std::vector<std::string_view> ser = {"S1"};
  w.point({"S1", "", "", ser}, 76, 12);
  w.beginLayer(1);
  w.line({"traverse", "", "line", {}}, {{76, 12}, {76.5, 12.25}});
  w.finish();
  EXPECT_NE(doc.find("</Placemark>\n</Document>\n<Document id=\"traverse\">"), std::string::npos);
  EXPECT_NE(doc.find("<Placemark id=\"traverse.1\">"), std::string::npos);
  EXPECT_NE(doc.find("<LineString><coordinates>76,12 76.5,12.25</coordinates></LineString>"), std::string::npos);
  EXPECT_NE(doc.find("<Style id=\"line\"><LineStyle><color>ffff0000</color><width>3</width></LineStyle></Style>"),
            std::string::npos);
  EXPECT_EQ(doc.find("ExtendedData><SchemaData schemaUrl=\"#traverse"), std::string::npos);  // no fields, none
}

// A big layer goes out in pieces as it grows, never as one document at the end: the memory it
// takes stays that of a piece.
TEST(KmlWriter, PiecesAsItGrows) {
  std::vector<std::size_t> pieces;
  std::size_t total = 0;
  writeSheets(
      [&](std::string_view piece) {
        pieces.push_back(piece.size());
        total += piece.size();
      },
      {}, 20000, [](std::size_t i) { return Sheet{"58A/1", {}, 76.0 + i * 1e-5, 12, 76.25, 11.75}; });
  ASSERT_GT(pieces.size(), 10u);
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i) EXPECT_LT(pieces[i], 70u * 1024) << i;
  EXPECT_GT(total, 20000u * 200);
}

// The faults: a corner that is not a number stops the document before its placemark (the
// program's file is then discarded, the earlier one stays); a failed write passes through.
TEST(KmlWriter, FaultsStopTheDocument) {
  for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    std::string doc;
    EXPECT_THROW(writeSheets([&](std::string_view piece) { doc += piece; }, {}, 3,
                             [&](std::size_t i) { return Sheet{"58A/1", {}, i == 1 ? bad : 76.0, 12, 76.25, 11.75}; }),
                 std::invalid_argument);
    EXPECT_EQ(doc.find("</kml>"), std::string::npos);
  }
  int calls = 0;
  EXPECT_THROW(writeSheets(
                   [&](std::string_view) {
                     if (++calls == 2) throw std::runtime_error("disk full");
                   },
                   {}, 5000, [](std::size_t) { return Sheet{"58A/1", {}, 76, 12, 76.25, 11.75}; }),
               std::runtime_error);
  EXPECT_EQ(calls, 2);
  // Values that do not fit the schema are refused, not written under the wrong fields.
  Writer w([](std::string_view) {}, {{"l", {{"a"}, {"b"}}}}, {});
  w.beginLayer(0);
  const std::vector<std::string_view> one = {"x"};
  EXPECT_THROW(w.point({"p", "", "", one}, 1, 2), std::invalid_argument);
}

}  // namespace
}  // namespace parvell::kml
