// Two runs meeting in the window: while another Parvell run holds c:\temp, a tool that writes
// there waits, and the tools window's status line says so (the window painting meanwhile); once
// the folder is free the tool finishes. A signal during the wait stops the tool, the status line
// says what became of it, and the earlier file stays. A journal refused is told there too.
#include <QLineEdit>
#include <QStatusBar>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <memory>

#include "gui_harness.h"
#include "platform/folder_lock.h"
#include "platform/interrupts.h"
#include "platform/native_file.h"

namespace parvell::testing {
namespace {

using Lines = std::vector<std::string>;

// Another Parvell run in a folder: its lock file, held as that run holds it (an open of its own,
// locked; the program's own locks of the folder do not count it as theirs).
class OtherRun {
 public:
  explicit OtherRun(const std::filesystem::path& folder)
      : lock_(std::make_unique<files::NativeFile>(folder / files::kLockFileName, files::NativeFile::Mode::OpenAlways)) {
    EXPECT_TRUE(lock_->tryLock());
  }
  void end() { lock_.reset(); }

 private:
  std::unique_ptr<files::NativeFile> lock_;
};

class RunsMeeting : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    // A wait the test does not end would fail the tool after this long, not hang the test.
    files::setFolderWait(std::chrono::seconds(20));
    trigger("Gpstocsv1");
    need<QLineEdit>("EDYD")->setText("12");
    need<QLineEdit>("EDXD")->setText("76");
    click("Butgpsadd");
    drives.put("c/temp/gps1.csv", kEarlier);
  }
  void TearDown() override {
    files::setFolderWait(std::chrono::minutes(2));
    GuiTest::TearDown();
  }
  QStatusBar* statusLine() const { return need<QStatusBar>("StatusLine"); }

  static constexpr const char* kEarlier = "SET-1, 12~0~0, 76~0~0, Earlier,0,0\r\n";
};

TEST_F(RunsMeeting, TheStatusLineTellsOfTheWaitAndTheToolFinishesOnceTheFolderIsFree) {
  ASSERT_TRUE(statusLine());
  EXPECT_TRUE(statusLine()->isHidden()) << "nothing to say before";
  OtherRun other(drives.temp());
  QString said;
  bool shown = false;
  bool written = true;
  QTimer::singleShot(300, [&] {
    said = statusLine()->currentMessage();
    shown = statusLine()->isVisible();
    written = drives.get("c/temp/gps1.csv") != kEarlier;
    shot("tools-waiting-for-another-run", scr2());
    other.end();
  });
  click("butsavecsv");  // comes back once the tool is done
  EXPECT_EQ(said, "waiting for another Parvell run in c:\\temp");
  EXPECT_TRUE(shown);
  EXPECT_FALSE(written) << "written while the other run held the folder";
  EXPECT_TRUE(host.texts("error").empty()) << host.texts("error").front();
  EXPECT_EQ(host.texts("information"), Lines{"Contents saved to file c:\\temp\\gps1.csv..."});
  EXPECT_EQ(drives.get("c/temp/gps1.csv"), "SET-1, 12~~, 76~~, Point name,,\r\n");
  EXPECT_TRUE(statusLine()->isHidden()) << "the wait is over";
  EXPECT_TRUE(statusLine()->currentMessage().isEmpty());
}

TEST_F(RunsMeeting, ASignalDuringTheWaitStopsTheToolLeavingTheEarlierFile) {
  OtherRun other(drives.temp());
#ifdef _WIN32
  // Ctrl+Break's console handler marks the run so (Windows has no SIGTERM to send).
  QTimer::singleShot(300, [] { files::requestInterrupt(SIGTERM); });
#else
  stopOnSignals();  // as the window's main() does
  QTimer::singleShot(300, [] { std::raise(SIGTERM); });
#endif
  click("butsavecsv");
  const int signal = files::interruptSignal();
  const QString said = statusLine()->currentMessage();
  const bool shown = statusLine()->isVisible();
  shot("tools-run-interrupted", scr2());
  files::clearInterrupt();
#ifndef _WIN32
  std::signal(SIGTERM, SIG_DFL);
#endif
  EXPECT_EQ(signal, SIGTERM);
  EXPECT_EQ(said.toStdString(), gui::kInterruptedRun);
  EXPECT_TRUE(shown);
  // Stopped by the signal, not by giving up on the folder: no error box, nothing written.
  EXPECT_TRUE(host.texts("error").empty()) << host.texts("error").front();
  EXPECT_TRUE(host.texts("information").empty());
  EXPECT_EQ(drives.get("c/temp/gps1.csv"), kEarlier);
}

// A journal a dead run could not have left (it names a file outside its folder) is refused and
// left in place: the warning reaches the status line, where it stays after the run, and the tool
// writes its file as usual.
TEST_F(RunsMeeting, ARefusedJournalIsToldInTheStatusLine) {
  const std::string tag = "99999999-0000beef";
  const std::filesystem::path journal = drives.put("c/temp/.parvell." + tag + ".journal",
                                                   "parvell-journal 2\nE\t../yy/victim.txt\t\t\t0\t0\t-1\t0\n");
  drives.put("c/yy/victim.txt", "victim");
  click("butsavecsv");
  const std::string said = statusLine()->currentMessage().toStdString();
  // The journal as the file layer names it (its native path), and why.
  EXPECT_EQ(said.rfind("refused the journal ", 0), 0u) << said;
  EXPECT_NE(said.find(journal.filename().string() + " (it names a file outside its folder); it is left in place"),
            std::string::npos)
      << said;
  EXPECT_TRUE(statusLine()->isVisible());
  shot("tools-journal-refused", scr2());
  EXPECT_TRUE(std::filesystem::exists(journal));
  EXPECT_EQ(drives.get("c/yy/victim.txt"), "victim");
  EXPECT_EQ(host.texts("information"), Lines{"Contents saved to file c:\\temp\\gps1.csv..."});
}

}  // namespace
}  // namespace parvell::testing
