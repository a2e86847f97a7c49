#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "sheets/sheet_lookup.h"

namespace parvell {
namespace {

using Four = std::array<std::string, 4>;

TEST(SheetFieldsOf, DesignCodeFillsDecimalDegreeAndMinuteFields) {
  const SheetFieldTexts f = sheetFieldsOf(" 58A/1/1");
  // Rows: west, east, south, north.
  EXPECT_EQ(f.dec, (Four{" 76.00000000", " 76.08333333", " 11.91666667", " 12.00000000"}));
  EXPECT_EQ(f.deg, (Four{" 76", " 76", " 11", " 12"}));
  EXPECT_EQ(f.min, (Four{"  0.0000", "  5.0000", " 55.0000", "  0.0000"}));
}

TEST(SheetFieldsOf, Cases) {
  struct Case {
    std::string code;
    Four dec, deg, min;
  };
  const std::vector<Case> cases = {
      {"58A/1",
       {" 76.00000000", " 76.25000000", " 11.75000000", " 12.00000000"},
       {" 76", " 76", " 11", " 12"},
       {"  0.0000", " 15.0000", " 45.0000", "  0.0000"}},
      // The field is trimmed before the lookup, blanks and tabs alike.
      {"  \t58a-1  ",
       {" 76.00000000", " 76.25000000", " 11.75000000", " 12.00000000"},
       {" 76", " 76", " 11", " 12"},
       {"  0.0000", " 15.0000", " 45.0000", "  0.0000"}},
      // Minutes keep their fraction: 2.5' cells.
      {"58A/1/NE2",
       {" 76.12500000", " 76.16666667", " 11.91666667", " 11.95833333"},
       {" 76", " 76", " 11", " 11"},
       {"  7.5000", " 10.0000", " 55.0000", " 57.5000"}},
      // The south edge is 15.999999999999998: the next degree and no minutes, never 15 and 60.
      {"47D/4/3",
       {" 72.00000000", " 72.08333333", " 16.00000000", " 16.08333333"},
       {" 72", " 72", " 16", " 16"},
       {"  0.0000", "  5.0000", "  0.0000", "  5.0000"}},
      {"58",
       {"  0.00000000", "  0.00000000", "  0.00000000", "  0.00000000"},
       {"  0", "  0", "  0", "  0"},
       {"  0.0000", "  0.0000", "  0.0000", "  0.0000"}},
  };
  for (const auto& c : cases) {
    const SheetFieldTexts f = sheetFieldsOf(c.code);
    EXPECT_EQ(f.dec, c.dec) << c.code;
    EXPECT_EQ(f.deg, c.deg) << c.code;
    EXPECT_EQ(f.min, c.min) << c.code;
  }
}

TEST(SheetDecimalsWhileTyping, KeyByKey) {
  const Four zeros{"  0.000000", "  0.000000", "  0.000000", "  0.000000"};
  EXPECT_EQ(sheetDecimalsWhileTyping("5"), zeros);
  EXPECT_EQ(sheetDecimalsWhileTyping("58"), zeros);
  EXPECT_EQ(sheetDecimalsWhileTyping("58A"), (Four{" 76.000000", " 77.000000", " 11.000000", " 12.000000"}));
  EXPECT_EQ(sheetDecimalsWhileTyping("58A/"), (Four{" 76.000000", " 77.000000", " 11.000000", " 12.000000"}));
  EXPECT_EQ(sheetDecimalsWhileTyping("58A/1"), (Four{" 76.000000", " 76.250000", " 11.750000", " 12.000000"}));
  // Typed behind the design text "!Nil": no series, so zeros.
  EXPECT_EQ(sheetDecimalsWhileTyping("!Nil58A/1"), zeros);
  // Not trimmed: two leading blanks leave series 5 after the one blank the parser drops.
  EXPECT_THROW(sheetDecimalsWhileTyping("  58A"), RunError);
}

TEST(SheetLookup, SeriesOutsideTheIndexIsARangeError) {
  for (const char* code : {"38A", "89A/1"}) {
    EXPECT_THROW(sheetFieldsOf(code), RunError) << code;
    EXPECT_THROW(sheetDecimalsWhileTyping(code), RunError) << code;
  }
}

}  // namespace
}  // namespace parvell
