/*
 * Runs the started program against a temporary drives folder and checks the files it writes to
 * c:\temp and the boxes it shows. The palettes are a product of the start itself, while the cor
 * file comes from a menu action that reads Ker5.rdc. Input files must therefore be in place before
 * the step that uses them, which for the palettes means before the program starts.
 */
#include <QAction>
#include <filesystem>

#include "gui_harness.h"
#include "idrisi/rdc.h"

namespace parvell::testing {
namespace {

using IdrisiTools = GuiTest;

TEST_F(IdrisiTools, TheToolsWindowStartWritesTheSixPalettes) {
  for (const char* name : {"Ac10", "Ac20", "Ac100", "RGB", "Composit", "Grey256"}) {
    EXPECT_EQ(drives.get(std::string("c/temp/") + name + ".smp").size(), 786u) << name;
  }
  EXPECT_TRUE(host.texts("error").empty());
}

class IdrisiStartWithReadOnlyPalette : public GuiTest {
 protected:
  // Set in the constructor because gtest calls SetUp after it; the test body then calls start()
  // itself.
  IdrisiStartWithReadOnlyPalette() { startAtSetUp = false; }
};

// A palette that cannot be replaced ends the tools window's start there: one error box; the six
// palettes are one set, so none is written, nor the diagnostic log.
TEST_F(IdrisiStartWithReadOnlyPalette, OneErrorBoxAndTheRestOfTheStartIsSkipped) {
  // The name on disk is in lower case while the program asks for Ac100.smp, so the lookup has to
  // ignore case.
  drives.put("c/temp/ac100.smp", "user's own");
  files::setReadOnly(drives.temp() / "ac100.smp", true);
  start();
  EXPECT_EQ(host.texts("error"),
            std::vector<std::string>{fileError("File access denied", "c:\\temp\\Ac100.smp", "c/temp/ac100.smp")});
  EXPECT_FALSE(drives.exists("c/temp/Ac20.smp"));
  EXPECT_EQ(drives.get("c/temp/ac100.smp"), "user's own");
  EXPECT_FALSE(drives.exists("c/temp/RGB.smp"));
  EXPECT_FALSE(program->state().errLog.isOpen());
  EXPECT_TRUE(scr()->isVisible());
  EXPECT_EQ(need<QWidget>("Butexit")->geometry(), QRect(172, 180, 60, 20));  // the title still works
}

TEST_F(IdrisiTools, CorForRdcRunsAtOnceAndReports) {
  writeRdc("c:\\temp\\Ker5", {2520, 2436, 256, 70, 10, 80, 20}, "scene");
  trigger("CORforRDC1");
  EXPECT_EQ(host.texts("information"), std::vector<std::string>{"Rdc to cor Done..."});
  // The corners run from (70, 20) through (80, 20) and (80, 10) to (70, 10), each x y pair written
  // twice on its line.
  EXPECT_EQ(drives.get("c/temp/bb.cor"),
            "4\r\n"
            "70.000000 20.000000 70.000000 20.000000 \r\n"
            "80.000000 20.000000 80.000000 20.000000 \r\n"
            "80.000000 10.000000 80.000000 10.000000 \r\n"
            "70.000000 10.000000 70.000000 10.000000 \r\n");
  EXPECT_TRUE(scr()->isVisible());  // the main window stays
  EXPECT_TRUE(need("IMGTit")->isVisible());
}

TEST_F(IdrisiTools, CorForRdcWithoutTheRdcShowsFileNotFound) {
  trigger("CORforRDC1");
  EXPECT_EQ(host.texts("error"),
            std::vector<std::string>{fileError("File not found", "c:\\temp\\Ker5.rdc", "c/temp/Ker5.rdc")});
  EXPECT_TRUE(host.texts("information").empty());
  // A failed run must not leave an empty or partial cor file behind.
  EXPECT_FALSE(drives.exists("c/temp/bb.cor"));
  EXPECT_TRUE(scr()->isVisible());
}

}  // namespace
}  // namespace parvell::testing
