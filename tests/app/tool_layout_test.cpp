#include "tool_layout.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "scale_reference.h"

namespace parvell {
namespace {

TEST(PlaceControl, SetsLeftWidthTopHeightFromTheirOwnAxis) {
  EXPECT_EQ(placeControl(1280, 946, 0.15, 0.05, 0.21, 0.05),
            (PixelRect{.left = 192, .top = 199, .width = 64, .height = 47}));
  // Width-related fractions scale W, height-related ones H, even when W and H differ wildly.
  EXPECT_EQ(placeControl(1000, 10, 0.5, 0.25, 0.5, 0.25),
            (PixelRect{.left = 500, .top = 5, .width = 250, .height = 2}));
  EXPECT_EQ(placeLabel(1280, 946, 0.065, 0.023), (LabelPlace{83, 22}));
}

struct Expected {
  std::string name;
  int left, width, top, height;  // -1: not checked
};

TEST(LayOutToolPages, ClientAreaOf1280By946) {
  const ToolLayout layout = layOutToolPages(1280, 946);
  EXPECT_EQ(layout.clientWidth, 1280);
  EXPECT_EQ(layout.clientHeight, 946);
  // clang-format off
  const std::vector<Expected> expected = {
      {"Boxgps", 0, 320, 0, 851},       {"Memgps", -1, -1, 95, 284},
      {"Boxinp", -1, -1, 378, 284},     {"Boxbut1", -1, -1, 662, 189},
      {"IMG", 320, 960, -1, 851},       {"Edset", 13, 64, 9, 27},
      {"edgpsloc", 83, 230, 38, 38},    {"Butgpsadd", 192, 64, 199, 47},
      {"Butgpsclose", 230, 79, 142, 24}, {"rebigf", 0, 1248, 0, 804},
      {"Butbigfclose", 1088, 128, 814, 38},
      // The viewer's buttons stand in one row below the display: Help, File out, Key Values,
      // LOAD, TOP, NEXT, Close from left to right.
      {"Butbigfhelp", 64, 128, 814, 38},  {"Butfileout", 192, 128, 814, 38},
      {"ButKV", 320, 128, 814, 38},       {"Butbigfload", 512, 128, 814, 38},
      {"Butbigftop", 704, 128, 814, 38},  {"Butbigfnext", 896, 128, 814, 38},
      // Below LOAD, TOP and NEXT: the go-to field, Go to, PREV.
      {"EDGOTO", 512, 179, 856, 38},      {"BUTGOTO", 704, 128, 856, 38},
      {"BUTPREV", 896, 128, 856, 38},
      // Left of them, under Help, File out and Key Values: the line saying where the page stands.
      {"Lblbigfwhere", 64, 435, 856, 38},
      // In the button box: Labels beside the first row, the count label left of CLOSE.
      {"CBLabel", 198, 115, 9, 24},       {"Lblcount", 13, 211, 151, 24},
      // The instructions in the tenth of H above the memo, and "Detail" above its field.
      {"Label31", 8, 307, 2, 16},         {"LBL4", 16, 301, 74, 16},
      {"Lbldtl", 83, 128, 21, 15},
      // clang-format on
  };
  for (const auto& e : expected) {
    const ToolPlacement* p = layout.find(e.name);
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
      "rebigf",    "Butbigfclose", "Butbigfnext", "Butbigftop",  "Butbigfload",  "Butbigfhelp", "Butfileout",
      "ButKV",     "EDGOTO",       "BUTGOTO",     "BUTPREV",     "Lblbigfwhere", "Boxgps",      "Label31",
      "LBL1",      "LBL2",         "LBL3",        "LBL4",        "Memgps",       "Boxinp",      "Boxbut1",
      "IMG",       "Edset",        "Edsl",        "edgpsloc",    "Lbldtl",       "EDYD",        "EDYM",
      "edys",      "EDXD",         "EDXM",        "EDXs",        "LblNN",        "LblEE",       "edang",
      "eddist",    "Butgpsadd",    "lblangle",    "Lbldist",     "Butnews",      "butsavecsv",  "Butopenfile",
      "Butsavexy", "Butloadcsv",   "Butsavemif",  "Butloadfile", "Butmifline",   "Butexport",   "Butimport",
      "Buthelp1",  "Butgpsclose",  "CBLabel",     "Lblcount"};
  EXPECT_EQ(names, order);
  // The instruction texts are written between the GPS containers and the entry box's controls.
  ASSERT_LT(layout.textsAfter, layout.placements.size());
  EXPECT_EQ(layout.placements[layout.textsAfter - 1].name, "IMG");
  EXPECT_EQ(layout.placements[layout.textsAfter].name, "Edset");

  const std::set<std::string> labels = {"LblNN", "LblEE", "lblangle", "Lbldist"};
  for (std::size_t i = 0; i < layout.placements.size(); ++i) {
    const ToolPlacement& p = layout.placements[i];
    EXPECT_EQ(p.label, labels.count(std::string(p.name)) == 1) << p.name;
    EXPECT_EQ(p.page, i < 12 ? ToolPage::Viewer : ToolPage::Gps) << p.name;
    if (p.label) {
      EXPECT_EQ(p.place.width, 0) << p.name;
    }
  }
  EXPECT_EQ(layout.find("Lbldist")->place, (PixelRect{.left = 109, .top = 180, .width = 0, .height = 0}));
  // Controls that keep their design place are not in the layout.
  for (const char* kept : {"Boxtoolf", "GroupBox1"}) {
    EXPECT_EQ(layout.find(kept), nullptr) << kept;
  }

  ASSERT_EQ(layout.labelTexts.size(), 4u);
  const std::vector<std::pair<std::string, std::string>> texts = {{"LBL1", "SET1, Y, X, Detail, Ang, Dist."},
                                                                  {"LBL2", "Can load CSV files of same structure "},
                                                                  {"LBL3", " "},
                                                                  {"LBL4", " "}};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(layout.labelTexts[i].name, texts[i].first);
    EXPECT_EQ(layout.labelTexts[i].text, texts[i].second);
  }
}

// The viewer's controls share one page: at sizes from a small screen to a large one none of them
// overlaps another, and the display stands above every button.
TEST(LayOutToolPages, ViewerControlsDoNotOverlap) {
  for (auto [w, h] : std::vector<std::pair<int, int>>{{800, 560}, {1280, 946}, {1920, 1040}, {3840, 2100}}) {
    const ToolLayout layout = layOutToolPages(w, h);
    std::vector<const ToolPlacement*> viewer;
    for (const auto& p : layout.placements) {
      if (p.page == ToolPage::Viewer) viewer.push_back(&p);
    }
    ASSERT_EQ(viewer.size(), 12u);
    for (std::size_t i = 0; i < viewer.size(); ++i) {
      const PixelRect& a = viewer[i]->place;
      EXPECT_GT(a.width, 0) << viewer[i]->name;
      EXPECT_LE(a.left + a.width, w) << viewer[i]->name;
      EXPECT_LE(a.top + a.height, h) << viewer[i]->name;
      for (std::size_t j = i + 1; j < viewer.size(); ++j) {
        const PixelRect& b = viewer[j]->place;
        const bool apart = a.left + a.width <= b.left || b.left + b.width <= a.left || a.top + a.height <= b.top ||
                           b.top + b.height <= a.top;
        EXPECT_TRUE(apart) << viewer[i]->name << " and " << viewer[j]->name << " at " << w << "x" << h;
      }
    }
  }
}

// The layout's fractions round as the reference rounds them, at every client size.
TEST(ToolLayoutFractions, ScaleAsTheExtendedPrecisionReference) {
  if (!testing::haveExtendedReference()) GTEST_SKIP() << "no 64-bit-mantissa long double";
  std::vector<double> fractions;
  for (const ToolControl& c : toolPageControls()) {
    fractions.insert(fractions.end(), {c.leftF, c.widthF, c.topF, c.heightF});
  }
  std::mt19937_64 rng(12345);
  testing::expectScaleRoundedMatchesReference(fractions, rng);
}

}  // namespace
}  // namespace parvell
