// The staging folder that outputs written by other libraries go through: nothing in the target's
// folder changes until commit, and then all of it together.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"
#include "temp_drives.h"

namespace parvell {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

int ioCodeOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const RunError& e) {
    return e.ioCode();
  }
  return 0;
}

TEST(StagingFolder, CommitPutsEveryFileInPlaceAndRemovesWhatNoLongerFits) {
  testing::TempDrives drives;
  drives.put("c/temp/ROUTE.SHP", "old shapes");
  drives.put("c/temp/route.qix", "old index");
  drives.put("c/temp/other.txt", "not ours");
  std::vector<fs::path> written;
  {
    files::StagingFolder staging("c:\\temp\\route.shp");
    EXPECT_EQ(staging.target(), drives.temp() / "ROUTE.SHP");
    write(staging.staged("ROUTE.SHP"), "new shapes");
    write(staging.staged("ROUTE.dbf"), "new table");
    // Until the commit the folder holds the old files, the staging folder and the run's lock only.
    EXPECT_EQ(namesIn(drives.temp()).size(), 5u);
    EXPECT_EQ(drives.get("c/temp/ROUTE.SHP"), "old shapes");
    written = staging.commit({"route.qix", "route.dbf", "route.sbn"});
  }
  EXPECT_EQ(written, (std::vector<fs::path>{drives.temp() / "ROUTE.SHP", drives.temp() / "ROUTE.dbf"}));
  EXPECT_EQ(drives.get("c/temp/ROUTE.SHP"), "new shapes");
  EXPECT_EQ(drives.get("c/temp/ROUTE.dbf"), "new table");
  // The stale index went; the table just made did not, though it was named stale too.
  EXPECT_EQ(namesIn(drives.temp()), (std::vector<std::string>{"ROUTE.SHP", "ROUTE.dbf", "other.txt"}));
}

TEST(StagingFolder, WithoutACommitNothingChanges) {
  testing::TempDrives drives;
  drives.put("c/temp/soi.gpkg", "old");
  {
    files::StagingFolder staging("c:\\temp\\soi.gpkg");
    write(staging.staged("soi.gpkg"), "half written");
  }
  EXPECT_EQ(namesIn(drives.temp()), std::vector<std::string>{"soi.gpkg"});
  EXPECT_EQ(drives.get("c/temp/soi.gpkg"), "old");
}

TEST(StagingFolder, ReadOnlyTargetsAndMissingFolders) {
  testing::TempDrives drives;
  const fs::path target = drives.put("c/temp/route.gpx", "old");
  files::setReadOnly(target, true);
  EXPECT_EQ(ioCodeOf([] { files::StagingFolder s("c:\\temp\\route.gpx"); }), io::AccessDenied);
  EXPECT_EQ(ioCodeOf([] { files::StagingFolder s("c:\\no such folder\\route.gpx"); }), io::InvalidFilename);

  // A read-only file among several: none of them is replaced.
  drives.put("c/temp/route_stations.shp", "old stations");
  const fs::path table = drives.put("c/temp/route_stations.dbf", "old table");
  files::setReadOnly(table, true);
  {
    files::StagingFolder staging("c:\\temp\\route.shp");
    write(staging.staged("route_stations.shp"), "new");
    write(staging.staged("route_stations.dbf"), "new");
    EXPECT_EQ(ioCodeOf([&] { staging.commit(); }), io::AccessDenied);
  }
  EXPECT_EQ(drives.get("c/temp/route_stations.shp"), "old stations");
  EXPECT_EQ(drives.get("c/temp/route_stations.dbf"), "old table");
  EXPECT_EQ(namesIn(drives.temp()),
            (std::vector<std::string>{"route.gpx", "route_stations.dbf", "route_stations.shp"}));
}

}  // namespace
}  // namespace parvell
