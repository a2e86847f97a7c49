// What a journal records of each file it puts in place, on the real disk (the Windows stage runs
// it under Wine, where the identity is the file id): a file keeps its identity when renamed; a
// file put in its place has another, even with the same bytes and the same modification time;
// an open file knows whether it is still the one at a path.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/native_file.h"
#include "temp_drives.h"

namespace parvell {
namespace {

namespace fs = std::filesystem;
using files::FileIdentity;
using files::identityOf;
using testing::TempDrives;

TEST(FileIdentity, FollowsTheFileNotItsNameOrItsBytes) {
  TempDrives d;
  const fs::path a = d.put("c/temp/a.txt", "same bytes");
  const FileIdentity first = identityOf(a);
  ASSERT_TRUE(first.known());
  EXPECT_EQ(first.size, 10);
  EXPECT_FALSE(identityOf(d.temp() / "none.txt").known());

  // Renamed, it is the same file.
  const fs::path b = d.temp() / "b.txt";
  files::replaceFile(a, b);
  EXPECT_EQ(identityOf(b), first);
  EXPECT_FALSE(identityOf(a).known());

  // Another file of the same bytes and time put in its place is another file.
  const fs::path c = d.put("c/temp/c.txt", "same bytes");
  fs::last_write_time(c, fs::last_write_time(b));
  files::replaceFile(c, b);
  const FileIdentity second = identityOf(b);
  EXPECT_EQ(second.size, first.size);
  EXPECT_NE(second, first);

  // An open file is the one at its path, and at no other.
  files::NativeFile open(b, files::NativeFile::Mode::Read);
  EXPECT_EQ(open.identity(), second);
  EXPECT_TRUE(open.isAt(b));
  EXPECT_FALSE(open.isAt(a));
  d.put("c/temp/a.txt", "same bytes");
  EXPECT_FALSE(open.isAt(a));
}

}  // namespace
}  // namespace parvell
