#include <gtest/gtest.h>

#include <fstream>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"
#include "temp_drives.h"

namespace parvell {
namespace {

using testing::TempDrives;

// The I/O code a callable raises, or 0 when it raises nothing.
template <typename F>
int ioCodeOf(F&& f) {
  try {
    f();
  } catch (const RunError& e) {
    return e.ioCode();
  }
  return 0;
}

// The names in a folder, sorted, as they are spelled on disk.
std::vector<std::string> namesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Errors, MessagesByCode) {
  const std::vector<std::pair<int, std::string>> cases = {
      {2, "File not found"},          {3, "Invalid filename"},          {4, "Too many open files"},
      {5, "File access denied"},      {100, "Read beyond end of file"}, {101, "Disk full"},
      {106, "Invalid numeric input"}, {103, "I/O error 103"},           {32, "I/O error 32"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(ioErrorMessage(code), text);
  EXPECT_EQ(faultMessage(Fault::RangeCheck), "Range check error");
  EXPECT_EQ(faultMessage(Fault::IntOverflow), "Integer overflow");
  EXPECT_EQ(faultMessage(Fault::InvalidFloat), "Invalid floating point operation");
  EXPECT_EQ(faultMessage(Fault::FloatDivZero), "Floating point division by zero");
}

TEST(Drives, WindowsNamesMapUnderTheDrivesFolderWithoutRegardToCase) {
  TempDrives d;
  d.put("c/temp/dms.txt", "12~30\r\n");
  EXPECT_EQ(files::readAll("c:\\TEMP\\Dms.TXT"), "12~30\r\n");
  EXPECT_EQ(files::readAll("C:/temp/DMS.txt"), "12~30\r\n");
  EXPECT_EQ(std::filesystem::canonical(files::resolve("c:\\TEMP\\Dms.TXT")),
            std::filesystem::canonical(d.temp() / "dms.txt"));
  // A new name is created in the folder's own spelling. (Names are listed: on Windows any
  // spelling exists once one does.)
  files::writeAll("c:\\Temp\\New.MIF", "x");
  EXPECT_EQ(namesIn(d.root() / "c"), (std::vector<std::string>{"temp", "yy"}));
  EXPECT_EQ(namesIn(d.temp()), (std::vector<std::string>{"New.MIF", "dms.txt"}));
  // Creating a name replaces the file that matches it without regard to case, keeping its spelling.
  d.put("c/temp/gps_pt.mid", "old");
  files::writeAll("c:\\temp\\GPS_Pt.mid", "new");
  EXPECT_EQ(d.get("c/temp/gps_pt.mid"), "new");
  EXPECT_EQ(namesIn(d.temp()), (std::vector<std::string>{"New.MIF", "dms.txt", "gps_pt.mid"}));
  // Another drive letter is another folder.
  EXPECT_EQ(files::resolve("D:\\x.txt"), d.root() / "d" / "x.txt");
}

TEST(Drives, NativePathsAreUsedAsTheyAre) {
  TempDrives d;
  const auto p = d.put("native/Data.bin", "abc");
  EXPECT_EQ(files::readAll(p.string()), "abc");
  // On Windows a native path has a drive too; one into the drives folder is not mapped again.
  const auto q = d.put("c/temp/Native.txt", "def");
  EXPECT_EQ(files::readAll(q.string()), "def");
  files::writeAll(q.string(), "ghi");
  EXPECT_EQ(d.get("c/temp/Native.txt"), "ghi");
}

#ifdef _WIN32
TEST(Drives, OnWindowsTheDrivesAreTheRealOnesUnlessAFolderIsChosen) {
  if (const char* env = std::getenv("PARVELL_DRIVES"); env && *env) GTEST_SKIP() << "PARVELL_DRIVES is set";
  files::setDrivesRoot({});
  EXPECT_EQ(files::resolve("c:\\parvell-no-such-folder\\Dms.txt").string(), "c:\\parvell-no-such-folder\\Dms.txt");
  TempDrives d;
  EXPECT_EQ(files::resolve("c:\\parvell-no-such-folder\\Dms.txt"),
            d.root() / "c" / "parvell-no-such-folder" / "Dms.txt");
}
#endif

TEST(Files, MissingFileAndMissingFolder) {
  TempDrives d;
  EXPECT_EQ(ioCodeOf([] { files::readAll("c:\\temp\\none.txt"); }), io::FileNotFound);
  EXPECT_EQ(ioCodeOf([] { files::readAll("c:\\nofolder\\none.txt"); }), io::InvalidFilename);
  EXPECT_EQ(ioCodeOf([] { files::writeAll("c:\\nofolder\\out.txt", "x"); }), io::InvalidFilename);
  EXPECT_EQ(ioCodeOf([] { files::readAll("c:\\temp"); }), io::AccessDenied);
}

// The file a failure concerns travels with the error, for the command line to name; the message
// itself stays the run-time's, as the windows show it.
TEST(Files, FailuresNameTheirFile) {
  TempDrives d;
  d.put("c/temp/short.bin", "ab");
  d.put("c/temp/locked.txt", "old");
  files::setReadOnly(d.temp() / "locked.txt", true);
  const auto native = [&](const std::string& relative) { return (d.root() / relative).make_preferred().u8string(); };
  struct Case {
    const char* what;
    std::function<void()> run;
    std::string name;
    std::u8string nativePath;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"missing input, the folder spelled as on disk", [] { files::TextReader in("c:\\TEMP\\None.txt"); },
       "c:\\TEMP\\None.txt", native("c/temp/None.txt"), "File not found"},
      {"missing folder", [] { files::FileWriter out("c:\\nofolder\\x.txt"); }, "c:\\nofolder\\x.txt",
       native("c/nofolder/x.txt"), "Invalid filename"},
      {"short read",
       [] {
         files::ByteReader in("c:\\temp\\short.bin");
         char buf[3];
         in.readExact(buf, 3);
       },
       "c:\\temp\\short.bin", native("c/temp/short.bin"), "Read beyond end of file"},
      {"read-only target",
       [] {
         files::FileWriter out("c:\\temp\\locked.txt");
         out.write("new");
         out.commit();
       },
       "c:\\temp\\locked.txt", native("c/temp/locked.txt"), "File access denied"},
      {"the second of two committed together",
       [] {
         files::FileWriter a("c:\\temp\\a.txt");
         files::FileWriter b("c:\\temp\\locked.txt");
         files::commitTogether({&a, &b});
       },
       "c:\\temp\\locked.txt", native("c/temp/locked.txt"), "File access denied"},
      {"refused before writing", [] { files::refuseReadOnly("c:\\temp\\LOCKED.txt"); }, "c:\\temp\\LOCKED.txt",
       native("c/temp/locked.txt"), "File access denied"},
      {"native name", [&] { files::ByteReader in(files::NativePath{d.root() / "none.bin"}); }, std::string(),
       (d.root() / "none.bin").u8string(), "File not found"},
  };
  for (const auto& c : cases) {
    try {
      c.run();
      ADD_FAILURE() << c.what << ": no error";
    } catch (const RunError& e) {
      EXPECT_EQ(e.what(), c.message) << c.what;
      ASSERT_NE(e.place(), nullptr) << c.what;
      const std::u8string got(e.place()->nativePath.begin(), e.place()->nativePath.end());
      // A native name is its own name.
      EXPECT_EQ(e.place()->name, c.name.empty() ? e.place()->nativePath : c.name) << c.what;
      EXPECT_TRUE(got == c.nativePath) << c.what << ": " << e.place()->nativePath;
      EXPECT_EQ(e.place()->line, 0) << c.what;
    }
  }
}

TEST(TextReader, CountsLinesAndBlamesTheLineReadLast) {
  TempDrives d;
  d.put("c/temp/soi.txt", "58A\r\n\n86A\r58B");
  files::TextReader in("c:\\temp\\soi.txt");
  std::string line;
  std::vector<std::int64_t> numbers;
  while (in.readLine(line)) {
    numbers.push_back(in.lineNumber());
    if (line != "86A") continue;
    RunError e(Fault::RangeCheck, 0, faultMessage(Fault::RangeCheck));
    in.blameLine(e);
    ASSERT_NE(e.place(), nullptr);
    EXPECT_EQ(e.place()->name, "c:\\temp\\soi.txt");
    EXPECT_EQ(e.place()->line, 3);
    EXPECT_EQ(std::string(e.what()), "Range check error");
    // An error that names its file already (an output that failed) keeps it.
    RunError output(Fault::Io, io::DiskFull, ioErrorMessage(io::DiskFull));
    output.setPlace({"c:\\temp\\soi.MIF", "/x/soi.MIF", 0});
    in.blameLine(output);
    EXPECT_EQ(output.place()->name, "c:\\temp\\soi.MIF");
    EXPECT_EQ(output.place()->line, 0);
  }
  EXPECT_EQ(numbers, (std::vector<std::int64_t>{1, 2, 3, 4}));
}

TEST(Files, ReadOnlyFileIsReadButNotReplaced) {
  TempDrives d;
  const auto p = d.put("c/temp/cd.dat", "from a CD");
  files::setReadOnly(p, true);
  EXPECT_TRUE(files::isReadOnly(p));
  EXPECT_EQ(files::readAll("c:\\temp\\cd.dat"), "from a CD");
  // Even root, who could write it, is refused: the read-only mark is what counts.
  EXPECT_EQ(ioCodeOf([] { files::writeAll("c:\\temp\\CD.dat", "new"); }), io::AccessDenied);
  EXPECT_EQ(d.get("c/temp/cd.dat"), "from a CD");
  files::LogFile log;
  EXPECT_EQ(ioCodeOf([&] { log.open("c:\\temp\\cd.dat"); }), io::AccessDenied);
  // No stray temporary file is left beside it.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(d.temp())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(Files, OutputReplacesTargetOnlyWhenComplete) {
  TempDrives d;
  d.put("c/temp/out.txt", "earlier");
  {
    files::FileWriter w("c:\\temp\\out.txt");
    w.writeLine("half");
    // Dropped without commit, as when a tool fails half-way.
  }
  EXPECT_EQ(d.get("c/temp/out.txt"), "earlier");
  {
    files::FileWriter w("c:\\temp\\out.txt");
    w.writeLine("one");
    w.write(std::string(3 << 20, 'x'));  // larger than the buffer
    w.writeLine("");
    w.commit();
    EXPECT_EQ(ioCodeOf([&] { w.writeLine("late"); }), io::NotOpen);
  }
  const std::string got = d.get("c/temp/out.txt");
  EXPECT_EQ(got.size(), 5u + (3u << 20) + 2u);
  EXPECT_EQ(got.substr(0, 5), "one\r\n");
}

TEST(Files, ByteReaderReadsAtOffsetsAndReportsTheEnd) {
  TempDrives d;
  d.put("c/temp/b.bin", "0123456789");
  files::ByteReader r("c:\\temp\\b.bin");
  EXPECT_EQ(r.size(), 10);
  char buf[8];
  EXPECT_EQ(r.readAt(7, buf, 8), 3u);
  r.seek(2);
  r.readExact(buf, 4);
  EXPECT_EQ(std::string(buf, 4), "2345");
  EXPECT_EQ(r.position(), 6);
  EXPECT_EQ(ioCodeOf([&] { r.readExact(buf, 5); }), io::ReadBeyondEnd);
}

TEST(TextReader, AnyLineEndAndThe255Cut) {
  TempDrives d;
  d.put("c/temp/t.txt", "a\r\nb\nc\rd\r\n\r\n" + std::string(300, 'x') + "\r\nlast");
  files::TextReader t("c:\\temp\\t.txt");
  std::vector<std::string> lines;
  std::string line;
  while (t.readLine(line)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "a");
  EXPECT_EQ(lines[1], "b");
  EXPECT_EQ(lines[2], "c");
  EXPECT_EQ(lines[3], "d");
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], std::string(255, 'x'));
  EXPECT_EQ(lines[6], "last");
}

TEST(TextReader, EmptyFileHasNoLines) {
  TempDrives d;
  d.put("c/temp/e.txt", "");
  files::TextReader t("c:\\temp\\e.txt");
  std::string line;
  EXPECT_FALSE(t.readLine(line));
}

TEST(TextReader, AUtf8ByteOrderMarkAtTheStartIsSkipped) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::string bom = "\xEF\xBB\xBF";
  const std::vector<Case> cases = {
      {bom + "12/30/15N,76/15/36E\r\nx", {"12/30/15N,76/15/36E", "x"}},
      {bom, {}},  // a mark alone is an empty file
      {bom + "\r\n", {""}},
      {bom + bom + "a", {bom + "a"}},           // only the very first counts
      {"a\r\n" + bom + "b", {"a", bom + "b"}},  // not at the start of a later line
      {"\xEF\xBB"
       "a",
       {"\xEF\xBB"
        "a"}},  // part of a mark is data
      {"\xEF\xBB", {"\xEF\xBB"}},
  };
  for (const auto& c : cases) {
    TempDrives d;
    d.put("c/temp/t.txt", c.bytes);
    files::TextReader t("c:\\temp\\t.txt");
    std::vector<std::string> lines;
    std::string line;
    while (t.readLine(line)) lines.push_back(line);
    EXPECT_EQ(lines, c.lines) << c.bytes;
  }
}

TEST(Resolve, TypedNamesWithAccentsAndOtherScriptsNameTheUtf8File) {
  // The folder and file as a user on Linux has them: UTF-8 names under the drives folder.
  TempDrives d;
  const std::string donnees =
      "Donn\xC3\xA9"
      "es";                                        // "Données"
  const std::string releve = "relev\xC3\xA9.L-3";  // "relevé.L-3"
  const std::string hindi = "\xE0\xA4\x85";        // "अ"
  // The fixtures are made through UTF-8 paths: a plain std::string path would be read in the
  // ANSI code page on Windows and name other files.
  const auto utf8Path = [](const std::string& s) { return std::filesystem::path(std::u8string(s.begin(), s.end())); };
  const auto put = [&](const std::string& folder, const std::string& file, const std::string& bytes) {
    std::filesystem::create_directories(d.temp() / utf8Path(folder));
    std::ofstream(d.temp() / utf8Path(folder) / utf8Path(file), std::ios::binary) << bytes;
  };
  put(donnees, releve, "accent");
  put(hindi, hindi + ".txt", "devanagari");
  struct Case {
    std::string typed, content;
  };
  const std::vector<Case> cases = {
      {"c:\\temp\\" + donnees + "\\" + releve, "accent"},  // typed, passed on as UTF-8
      {"c:\\temp\\Donn\xE9"
       "es\\relev\xE9.L-3",
       "accent"},                                                  // typed into a Latin-1 field
      {"C:\\TEMP\\" + donnees + "\\RELEV\xC3\xA9.l-3", "accent"},  // ASCII letters in any case
      {"c:\\temp\\" + hindi + "\\" + hindi + ".txt", "devanagari"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(files::fileIsPresent(c.typed)) << c.typed;
    EXPECT_EQ(files::readAll(c.typed), c.content) << c.typed;
  }
  // Written under a typed name, the file gets its UTF-8 name.
  files::writeAll(
      "c:\\temp\\Donn\xE9"
      "es\\sortie\xE9.txt",
      "out");
  std::ifstream written(d.temp() / utf8Path(donnees) / utf8Path("sortie\xC3\xA9.txt"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "out");
}

TEST(LogFile, AppendKeepsWhatTheFileHolds) {
  TempDrives d;
  d.put("c/temp/err.txt", "earlier\r\n");
  files::LogFile log;
  log.openForAppend("c:\\temp\\ERR.TXT");
  log.writeLine("next");
  EXPECT_EQ(d.get("c/temp/err.txt"), "earlier\r\nnext\r\n");
  log.close();
  log.openForAppend("c:\\temp\\new.txt");  // created when missing
  log.writeLine("first");
  EXPECT_EQ(d.get("c/temp/new.txt"), "first\r\n");
  log.close();
  files::setReadOnly(d.temp() / "err.txt", true);
  EXPECT_EQ(ioCodeOf([&] { log.openForAppend("c:\\temp\\err.txt"); }), io::AccessDenied);
  EXPECT_FALSE(log.isOpen());
}

TEST(LogFile, CreatedEmptyFlushedPerLineAndNotOpenError) {
  TempDrives d;
  d.put("c/temp/err.txt", "stale");
  files::LogFile log;
  EXPECT_EQ(ioCodeOf([&] { log.writeLine("x"); }), io::NotOpen);
  log.open("c:\\temp\\err.txt");
  EXPECT_EQ(d.get("c/temp/err.txt"), "");
  log.writeLine("station 1");
  EXPECT_EQ(d.get("c/temp/err.txt"), "station 1\r\n");  // on disk before the log closes
}

TEST(FileIsPresent, NamesFoldersAndWildcards) {
  TempDrives d;
  d.put("c/temp/Ker5.rdc", "");
  EXPECT_TRUE(files::fileIsPresent("c:\\temp\\ker5.RDC"));
  EXPECT_TRUE(files::fileIsPresent("c:\\temp"));
  EXPECT_TRUE(files::fileIsPresent("c:\\temp\\*.rdc"));
  EXPECT_TRUE(files::fileIsPresent("c:\\temp\\k?r5.*"));
  EXPECT_FALSE(files::fileIsPresent("c:\\temp\\*.rst"));
  EXPECT_FALSE(files::fileIsPresent("c:\\nofolder"));
  EXPECT_FALSE(files::fileIsPresent(""));
}

}  // namespace
}  // namespace parvell
