#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"
#include "temp_drives.h"

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace parvell {
namespace {

using testing::TempDrives;

// Pieces of varied sizes (empty ones among them) cut out of one buffer, and what they add up to.
struct Gather {
  std::string source;
  std::vector<files::ByteSpan> pieces;
  std::string expected;
};

Gather makeGather(std::size_t count, std::size_t maxPiece) {
  Gather g;
  g.source.resize(count * maxPiece);
  for (std::size_t i = 0; i < g.source.size(); ++i) g.source[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t size = (i * 7919) % (maxPiece + 1);  // 0 .. maxPiece
    const char* at = g.source.data() + i * maxPiece;
    g.pieces.push_back({at, size});
    g.expected.append(at, size);
  }
  return g;
}

TEST(FileWriterGathered, PiecesLandInOrderAroundOrdinaryWrites) {
  TempDrives drives;
  // Few small pieces go through the buffer, thousands of large ones (more than one system call
  // takes) straight to the file; both must keep their place among plain writes.
  const Gather small = makeGather(5, 10);
  const Gather large = makeGather(3000, 700);
  files::FileWriter out("c:\\temp\\g.bin");
  out.write("head");
  out.writeGathered(small.pieces.data(), small.pieces.size());
  out.write("mid");
  out.writeGathered(large.pieces.data(), large.pieces.size());
  out.writeGathered(nullptr, 0);
  out.writeLine("tail");
  out.commit();
  EXPECT_EQ(drives.get("c/temp/g.bin"), "head" + small.expected + "mid" + large.expected + "tail\r\n");
}

TEST(FileWriterGathered, AfterCommitIsAnError) {
  TempDrives drives;
  files::FileWriter out("c:\\temp\\g.bin");
  out.commit();
  const char byte = 'x';
  const files::ByteSpan piece{&byte, 1};
  try {
    out.writeGathered(&piece, 1);
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.ioCode(), io::NotOpen);
  }
}

#ifndef _WIN32
// A file size limit makes the system accept only part of a gathered write and then refuse the
// rest: what was accepted must be the gather's first bytes in order, and the rest "Disk full".
TEST(FileWriterGathered, ShortWritesResumeMidPieceThenDiskFull) {
  TempDrives drives;
  const Gather g = makeGather(400, 5000);
  ASSERT_GT(g.expected.size(), 600000u);
  const rlim_t limit = 524288 + 1234;  // mid-piece
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  ASSERT_TRUE(old.rlim_max == RLIM_INFINITY || old.rlim_max > limit);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit lowered = old;
  lowered.rlim_cur = limit;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lowered), 0);
  int code = 0;
  std::string written;
  {
    files::FileWriter out("c:\\temp\\g.bin");
    try {
      out.writeGathered(g.pieces.data(), g.pieces.size());
    } catch (const RunError& e) {
      code = e.ioCode();
    }
    for (const auto& e : std::filesystem::directory_iterator(drives.temp())) {
      if (e.path().extension() == ".part") written = drives.get("c/temp/" + e.path().filename().string());
    }
  }
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(code, io::DiskFull);
  EXPECT_EQ(written.size(), limit);
  EXPECT_TRUE(written == g.expected.substr(0, limit)) << "bytes out of order";
  EXPECT_FALSE(drives.exists("c/temp/g.bin"));
}
#endif

}  // namespace
}  // namespace parvell
