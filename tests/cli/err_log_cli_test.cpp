// c:\temp\err.txt, the GPS export's log, is written as every output is: its station lines join
// the export's set (a failed export leaves it as it was), and a link in its place is replaced,
// never written through.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli_run.h"
#include "platform/native_file.h"
#include "temp_drives.h"

namespace parvell::cli {
namespace {

namespace fs = std::filesystem;
using testing::TempDrives;

const char* const kSet =
    "SET-1, 12~30~15, 76~45~10, Well,45,100\r\nSET-2, , , Turn,90,250\r\nSET-3, 12~31~00, 76~46~00, Fix,0,0\r\n";

#ifndef _WIN32
TEST(ErrLog, ALinkInItsPlaceIsReplacedNotWrittenThrough) {
  TempDrives d;
  d.put("c/temp/gps1.csv", kSet);
  const fs::path outside = d.put("outside.txt", "not the log's\r\n");
  fs::create_symlink(outside, d.temp() / "err.txt");
  const testing::CliRun r = testing::runCli({"--drives", d.root().string(), "gps", "mif"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(d.get("outside.txt"), "not the log's\r\n");
  EXPECT_FALSE(fs::is_symlink(d.temp() / "err.txt"));
  EXPECT_NE(d.get("c/temp/err.txt").find("\r\n"), std::string::npos);  // the station lines
}
#endif

// A disk that fills up at any byte of the export: err.txt and the MapInfo files are all as they
// were, or all new.
TEST(ErrLog, ItsLinesAreOneSetWithTheExport) {
  std::int64_t bytes = 0;
  std::string newLog, newMif;
  {
    TempDrives d;
    d.put("c/temp/gps1.csv", kSet);
    const std::int64_t before = files::bytesWrittenForTests();
    ASSERT_EQ(testing::runCli({"--drives", d.root().string(), "gps", "mif"}).status, 0);
    bytes = files::bytesWrittenForTests() - before;
    newLog = d.get("c/temp/err.txt");
    newMif = d.get("c/temp/gps_Pt.mif");
  }
  ASSERT_GT(bytes, 0);
  for (std::int64_t limit = 0; limit < bytes; limit += 7) {
    SCOPED_TRACE("disk full after " + std::to_string(limit) + " of " + std::to_string(bytes) + " bytes");
    TempDrives d;
    d.put("c/temp/gps1.csv", kSet);
    d.put("c/temp/err.txt", "earlier log\r\n");
    d.put("c/temp/gps_Pt.mif", "earlier mif\r\n");
    files::setWriteLimitForTests(limit);
    const testing::CliRun r = testing::runCli({"--drives", d.root().string(), "gps", "mif"});
    files::setWriteLimitForTests(-1);
    const std::string log = d.get("c/temp/err.txt"), mif = d.get("c/temp/gps_Pt.mif");
    if (r.status == 0) {
      EXPECT_EQ(mif, newMif);
      EXPECT_EQ(log, newLog);
    } else {
      EXPECT_NE(r.err.find("Disk full"), std::string::npos) << r.err;
      EXPECT_EQ(mif, "earlier mif\r\n");
      // The run empties its log first, as the tools window does at its start; the export's lines
      // come with the export or not at all.
      EXPECT_TRUE(log == "earlier log\r\n" || log.empty()) << log;
    }
  }
}

}  // namespace
}  // namespace parvell::cli
