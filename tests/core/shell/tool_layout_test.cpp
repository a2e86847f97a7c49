/*
 * Checks how the tool pages are laid out for a given client area. scaleRounded multiplies a pixel
 * count by a fraction and rounds it, placeControl and placeLabel apply that to one control, and
 * layOutToolPages yields the whole list of placements. The tests go up in the same order, so a
 * rounding error shows first in the ScaleRounded tests and then again in the layouts. The rounding
 * matters to the last bit: products are held to 64 bits of mantissa and ties go to the even
 * integer.
 */
#include "shell/tool_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/errors.h"

namespace parvell {
namespace {

// One product: n pixels times the fraction f, and the integer it must round to.
struct ScaleCase {
  std::int32_t n;
  double f;
  std::int32_t expected;
};

// Ties are tried on both sides of zero and with even and odd lower neighbours, so rounding halves
// up or away from zero would fail: 2.5 gives 2 and 1.5 gives 2.
TEST(ScaleRounded, HalvesGoToTheEvenNeighbourAndExtendedPrecisionDecides) {
  const std::vector<ScaleCase> cases = {
      {1026, 0.25, 256},  // 256.5
      {1026, 0.75, 770},  // 769.5
      {1030, 0.25, 258},  // 257.5
      {1030, 0.75, 772},  // 772.5
      {1280, 0.01, 13},   // 12.8
      {946, 0.01, 9},     // 9.46
      {946, 0.025, 24},   // 23.65
      {3, 0.5, 2},        // 1.5
      {5, 0.5, 2},        // 2.5
      {-5, 0.5, -2},      // -2.5
      {-3, 0.5, -2},      // -1.5
      {0, 0.975, 0},
      {1280, 0.0, 0},
      // The double 0.025 lies above 0.025: 980 x 0.025 is 24.5000000000000014 exactly. 64 bits
      // keep the excess and give 25; a plain double product would be exactly 24.5 and give 24.
      {980, 0.025, 25},
      // The double 0.1 lies above 0.1 as well: 1005 x 0.1 = 100.50000000000000555.
      {1005, 0.1, 101},
      // The double 0.3 lies below 0.3: 5 x 0.3 = 1.4999999999999999 goes down.
      {5, 0.3, 1},
      {std::numeric_limits<std::int32_t>::max(), 1.0, std::numeric_limits<std::int32_t>::max()},
      {std::numeric_limits<std::int32_t>::min(), 1.0, std::numeric_limits<std::int32_t>::min()},
      {1, 1e-300, 0},
      {7, 4.9406564584124654e-324, 0},  // the smallest subnormal
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scaleRounded(c.n, c.f), c.expected) << c.n << " x " << c.f;
  }
  // The case above really does tell the two precisions apart.
  EXPECT_EQ(std::nearbyint(980 * 0.025), 24.0);
}

// The second case misses by one: the lowest value times -1 is 2147483648, one above the highest
// 32-bit integer. Infinity and NaN must be caught as well, since converting them to an integer has
// no defined result.
TEST(ScaleRounded, ProductsOutsideThe32BitRangeAreRangeErrors) {
  for (auto [n, f] : std::vector<std::pair<std::int32_t, double>>{
           {std::numeric_limits<std::int32_t>::max(), 1.5},
           {std::numeric_limits<std::int32_t>::min(), -1.0},
           {2, 1e300},
           {1, std::numeric_limits<double>::infinity()},
           {1, std::numeric_limits<double>::quiet_NaN()},
       }) {
    try {
      scaleRounded(n, f);
      ADD_FAILURE() << n << " x " << f << " did not fail";
    } catch (const RunError& e) {
      EXPECT_EQ(e.fault(), Fault::RangeCheck);
      EXPECT_STREQ(e.what(), "Range check error");
    }
  }
}

// Where the compiler's long double has a 64-bit mantissa (x86), it is the reference: the product
// rounded to 64 bits, then to an integer with ties to even.
TEST(ScaleRounded, AgreesWithHardwareExtendedPrecision) {
  // Where long double has another width it would round differently and could not serve as the
  // reference.
  if (std::numeric_limits<long double>::digits != 64) GTEST_SKIP() << "no 64-bit-mantissa long double";
  std::vector<double> fractions;
  // The fractions in real use come first, then random ones.
  for (const ToolControl& c : toolPageControls()) {
    fractions.insert(fractions.end(), {c.leftF, c.widthF, c.topF, c.heightF});
  }
  // The fixed seed makes a failure repeatable with the same standard library.
  std::mt19937_64 rng(12345);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 200; ++i) fractions.push_back(unit(rng));
  // Fractions of three decimals, like the layout's own 0.025 or 0.065, give products at or very
  // near a half far more often than random doubles do.
  for (int i = 0; i < 50; ++i) fractions.push_back(static_cast<double>(rng() % 1000) / 1000.0);
  std::uniform_int_distribution<std::int32_t> anyInt(-100000000, 100000000);
  for (double f : fractions) {
    // Every pixel count from 0 to 4096 is tried with each fraction; the loop after it adds large
    // and negative numbers.
    for (std::int32_t n = 0; n <= 4096; ++n) {
      // The multiplication rounds to 64 bits, then nearbyintl rounds to an integer, with ties to
      // even in the default rounding mode. Both roundings are part of the expected result.
      const long double ref = std::nearbyintl(static_cast<long double>(n) * static_cast<long double>(f));
      ASSERT_EQ(scaleRounded(n, f), static_cast<std::int32_t>(ref)) << n << " x " << f;
    }
    for (int k = 0; k < 200; ++k) {
      const std::int32_t n = anyInt(rng);
      const long double ref = std::nearbyintl(static_cast<long double>(n) * static_cast<long double>(f));
      ASSERT_EQ(scaleRounded(n, f), static_cast<std::int32_t>(ref)) << n << " x " << f;
    }
  }
}

// The arguments are width, height, then the fractions for left, width, top and height. Here 946 x
// 0.21 = 198.66 gives a top of 199, and 946 x 0.05 = 47.3 a height of 47.
TEST(PlaceControl, SetsLeftWidthTopHeightFromTheirOwnAxis) {
  EXPECT_EQ(placeControl(1280, 946, 0.15, 0.05, 0.21, 0.05), (ControlPlace{192, 64, 199, 47}));
  // Width-related fractions scale W, height-related ones H, even when W and H differ wildly.
  EXPECT_EQ(placeControl(1000, 10, 0.5, 0.25, 0.5, 0.25), (ControlPlace{500, 250, 5, 2}));
  // A label gets a left and a top only: 83.2 gives 83 and 21.758 gives 22.
  EXPECT_EQ(placeLabel(1280, 946, 0.065, 0.023), (LabelPlace{83, 22}));
}

// Expected place of one control. The numbers stand in the order left, width, top, height, not
// left, top, width, height.
struct Expected {
  std::string name;
  int left, width, top, height;  // -1: not checked
};

// Each number is rounded by itself, so neighbours need not meet exactly: Memgps ends at 95 + 284 =
// 379 while Boxinp starts at 378.
TEST(LayOutToolPages, ClientAreaOf1280By946) {
  const ToolLayout layout = layOutToolPages(1280, 946);
  EXPECT_EQ(layout.clientWidth, 1280);
  EXPECT_EQ(layout.clientHeight, 946);
  const std::vector<Expected> expected = {
      {"Boxgps", 0, 320, 0, 851},       {"Memgps", -1, -1, 95, 284},
      {"Boxinp", -1, -1, 378, 284},     {"Boxbut1", -1, -1, 662, 189},
      {"IMG", 320, 960, -1, 851},       {"Edset", 13, 64, 9, 38},
      {"edgpsloc", 83, 230, 38, 38},    {"Butgpsadd", 192, 64, 199, 47},
      {"Butgpsclose", 230, 79, 142, 24}, {"rebigf", 0, 1248, 0, 804},
      {"Butbigfclose", 1088, 128, 814, 38},
      // The viewer's buttons stand in one row below the display: Help, File out, Key Values,
      // LOAD, TOP, NEXT, Close from left to right.
      {"Butbigfhelp", 64, 128, 814, 38},  {"Butfileout", 192, 128, 814, 38},
      {"ButKV", 320, 128, 814, 38},       {"Butbigfload", 512, 128, 814, 38},
      {"Butbigftop", 704, 128, 814, 38},  {"Butbigfnext", 896, 128, 814, 38},
  };
  for (const auto& e : expected) {
    const ToolPlacement* p = layout.find(e.name);
    // find gives a null pointer for a name that is not in the layout, so the test has to stop here
    // before p is used.
    ASSERT_NE(p, nullptr) << e.name;
    EXPECT_FALSE(p->label) << e.name;
    if (e.left >= 0) {
      EXPECT_EQ(p->place.left, e.left) << e.name;
    }
    if (e.width >= 0) {
      EXPECT_EQ(p->place.width, e.width) << e.name;
    }
    if (e.top >= 0) {
      EXPECT_EQ(p->place.top, e.top) << e.name;
    }
    if (e.height >= 0) {
      EXPECT_EQ(p->place.height, e.height) << e.name;
    }
  }
}

TEST(LayOutToolPages, HalfPixelWidthsGoToEven) {
  // A quarter and three quarters of these widths both end in a half. Ties to even still make them
  // fill the width: 256.5 and 769.5 give 256 + 770 = 1026, where rounding both up would give 1027.
  for (auto [w, box, img] : std::vector<std::tuple<int, int, int>>{{1026, 256, 770}, {1030, 258, 772}}) {
    const ToolLayout layout = layOutToolPages(w, 700);
    EXPECT_EQ(layout.find("Boxgps")->place.width, box) << w;
    EXPECT_EQ(layout.find("IMG")->place.width, img) << w;
  }
}

TEST(LayOutToolPages, OrderPagesLabelsAndTexts) {
  const ToolLayout layout = layOutToolPages(1280, 946);
  std::vector<std::string> names;
  for (const auto& p : layout.placements) names.emplace_back(p.name);
  const std::vector<std::string> order = {
      "rebigf", "Butbigfclose", "Butbigfnext", "Butbigftop", "Butbigfload", "Butbigfhelp",
      "Butfileout", "ButKV", "Boxgps", "Memgps", "Boxinp", "Boxbut1", "IMG", "Edset", "Edsl",
      "edgpsloc", "Lbldtl", "EDYD", "EDYM", "edys", "EDXD", "EDXM", "EDXs", "LblNN", "LblEE",
      "edang", "eddist", "Butgpsadd", "lblangle", "Lbldist", "Butnews", "butsavecsv",
      "Butopenfile", "Butsavexy", "Butloadcsv", "Butsavemif", "Butloadfile", "Butmifline",
      "Buthelp1", "Butgpsclose"};
  // The order is part of the contract, not only the set of names; the index checks below build on
  // it.
  EXPECT_EQ(names, order);
  // The instruction texts are written between the GPS containers and the entry box's controls.
  ASSERT_LT(layout.textsAfter, layout.placements.size());
  // textsAfter is the index of the first placement that follows the texts, here 13, so the one
  // before it is the last container.
  EXPECT_EQ(layout.placements[layout.textsAfter - 1].name, "IMG");
  EXPECT_EQ(layout.placements[layout.textsAfter].name, "Edset");

  const std::set<std::string> labels = {"Lbldtl", "LblNN", "LblEE", "lblangle", "Lbldist"};
  for (std::size_t i = 0; i < layout.placements.size(); ++i) {
    const ToolPlacement& p = layout.placements[i];
    EXPECT_EQ(p.label, labels.count(std::string(p.name)) == 1) << p.name;
    // The eight viewer controls come first, and all the others belong to the GPS page.
    EXPECT_EQ(p.page, i < 8 ? ToolPage::Viewer : ToolPage::Gps) << p.name;
    // Labels have no size from the layout; width 0 marks that, as the full place of Lbldist shows.
    if (p.label) {
      EXPECT_EQ(p.place.width, 0) << p.name;
    }
  }
  EXPECT_EQ(layout.find("Lbldist")->place, (ControlPlace{109, 0, 180, 0}));
  // Controls that keep their design place are not in the layout.
  for (const char* kept : {"Label31", "Lblcount", "CBLabel", "Boxtoolf", "LBL1", "GroupBox1"}) {
    // LBL1 is missing here but has an entry in labelTexts below: its text is set while its place
    // is kept.
    EXPECT_EQ(layout.find(kept), nullptr) << kept;
  }

  // The last two texts are a single blank, not empty.
  ASSERT_EQ(layout.labelTexts.size(), 4u);
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"LBL1", "SET1, Y, X, Detail, Ang, Dist."},
      {"LBL2", "Can load CSV files of same structure "},
      {"LBL3", " "},
      {"LBL4", " "}};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(layout.labelTexts[i].name, texts[i].first);
    EXPECT_EQ(layout.labelTexts[i].text, texts[i].second);
  }
}

}  // namespace
}  // namespace parvell
