#pragma once
// Small generated satellite scenes for the import tests: leader files with the title texts and
// sizes where the importers look for them, imagery files of pseudo-random pixels, and an
// independent de-interleave to compare the band rasters with.

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gauge.h"
#include "temp_drives.h"

namespace parvell::testing {

// Every value the gauge was set to, in order.
class RecordingGauge final : public Gauge {
 public:
  void setProgress(int percent) override { values.push_back(percent); }
  std::vector<int> values;
};

// Deterministic bytes that differ from line to line, band to band and pixel to pixel.
inline std::string noiseBytes(std::size_t n, std::uint32_t seed) {
  std::string out(n, '\0');
  std::uint32_t x = seed * 2654435761u + 1;
  for (std::size_t i = 0; i < n; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    out[i] = static_cast<char>(x >> 24);
  }
  return out;
}

// text written over bytes at offset of s.
inline void place(std::string& s, std::size_t offset, const std::string& text) { s.replace(offset, text.size(), text); }

// Band band (1..4) of band-interleaved-by-line imagery: for each line the first pixels bytes of
// its band's record, done the plain way.
inline std::string deinterleave(const std::string& imagery, std::size_t dataStart, int lines, int recordLength,
                                int pixels, int band) {
  std::string out;
  for (int line = 0; line < lines; ++line) {
    const std::size_t record = dataStart + (static_cast<std::size_t>(line) * 4 + static_cast<std::size_t>(band - 1)) *
                                               static_cast<std::size_t>(recordLength);
    out += imagery.substr(record, static_cast<std::size_t>(pixels));
  }
  return out;
}

// ---- LISS-III ----

struct LissThreeLeaderTexts {
  std::string scene = "SCENE-0042";
  std::array<std::string, 10> coordinates = {"N 12.3456A", "E 77.1234B", "N 12.3000C", "E 78.0000D", "N 11.5000E",
                                             "E 78.0100F", "N 11.4000G", "E 77.0200H", "N 11.9000I", "E 77.5000J"};
  std::string lines = "   3";
  std::string pixels = "   5";
};

// A leader of size bytes (6,500 unless told) with the texts in their places and noise around.
inline std::string lissThreeLeader(const LissThreeLeaderTexts& t, std::size_t size = 6500) {
  std::string s = noiseBytes(std::max<std::size_t>(size, 6500), 3);
  place(s, 6156, t.scene);
  const std::array<std::size_t, 10> at = {6226, 6242, 6274, 6290, 6322, 6338, 6370, 6386, 6418, 6434};
  for (std::size_t i = 0; i < at.size(); ++i) place(s, at[i], t.coordinates[i]);
  // Shorter size texts stand right-aligned in their 4-character fields.
  auto field = [](const std::string& v) { return v.size() < 4 ? std::string(4 - v.size(), ' ') + v : v; };
  place(s, 6448, field(t.lines));
  place(s, 6456, field(t.pixels));
  s.resize(size);
  return s;
}

// The title the leader above yields: the scene text and the coordinates joined by ",".
inline std::string lissThreeTitle(const LissThreeLeaderTexts& t) {
  std::string title = t.scene;
  for (std::size_t i = 0; i < t.coordinates.size(); ++i) title += (i ? "," : "") + t.coordinates[i];
  return title;
}

// Imagery: a 540-byte first record whose bytes 186-191 hold recordField, then lines lines of four
// records of recordLength noise bytes.
inline std::string lissThreeImagery(int lines, int recordLength, const std::string& recordField) {
  std::string s(540, ' ');
  place(s, 0, noiseBytes(180, 9));
  place(s, 186, recordField);
  s += noiseBytes(static_cast<std::size_t>(lines) * 4 * static_cast<std::size_t>(recordLength), 11);
  return s;
}

inline std::string recordField(int recordLength) {
  std::string f = std::to_string(recordLength);
  return std::string(6 - f.size(), ' ') + f;
}

// ---- LISS-II ----

inline constexpr std::size_t kLissTwoHeader = 335165;
inline constexpr int kLissTwoLines = 2436;
inline constexpr int kLissTwoPixels = 2520;

struct LissTwoLeaderTexts {
  std::string identifier = "IRS1B-042";
  std::array<std::string, 8> coordinates = {"12.345N ", "077.123E", "12.300N ", "078.000E",
                                            "11.500N ", "078.010E", "11.400N ", "077.020E"};
};

// A leader of size bytes (4,400 unless told); each coordinate text is followed by noise, as the
// importer reads 11- or 12-byte pieces and uses 8 of them.
inline std::string lissTwoLeader(const LissTwoLeaderTexts& t, std::size_t size = 4400) {
  std::string s = noiseBytes(std::max<std::size_t>(size, 4400), 5);
  place(s, 3996, t.identifier);
  const std::array<std::size_t, 8> at = {4113, 4128, 4177, 4192, 4241, 4256, 4305, 4320};
  for (std::size_t i = 0; i < at.size(); ++i) place(s, at[i], t.coordinates[i]);
  s.resize(size);
  return s;
}

inline std::string lissTwoTitle(const LissTwoLeaderTexts& t) {
  std::string title = "LIS2 " + t.identifier;
  for (std::size_t i = 0; i < t.coordinates.size(); ++i)
    title += t.coordinates[i] + (i + 1 < t.coordinates.size() ? "," : ".");
  return title;
}

// A full-size imagery file (about 25 MB) of noise.
inline std::string lissTwoImagery() {
  return noiseBytes(kLissTwoHeader + static_cast<std::size_t>(kLissTwoLines) * 4 * kLissTwoPixels, 21);
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readBytes(const std::filesystem::path& path) { return TempDrives::readWhole(path); }

// The working directory moved into a folder for one test (irs1b.inf goes there), and back.
class CurrentDirectory {
 public:
  explicit CurrentDirectory(const std::filesystem::path& dir) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~CurrentDirectory() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
  }
  CurrentDirectory(const CurrentDirectory&) = delete;
  CurrentDirectory& operator=(const CurrentDirectory&) = delete;

 private:
  std::filesystem::path old_;
};

// The 24 lines an RDC file of this size and title holds (the extent is the imports' fixed box).
inline std::string expectedRdc(int columns, int rows, const std::string& title) {
  auto width5 = [](int v) {
    std::string s = std::to_string(v);
    return s.size() < 5 ? std::string(5 - s.size(), ' ') + s : s;
  };
  std::string out;
  for (const std::string& line : {std::string("file format : IDRISI Raster A.1"),
                                  "file title  : MORVANE " + title,
                                  std::string("data type   : byte"),
                                  std::string("file type   : binary"),
                                  "columns     : " + width5(columns),
                                  "rows        : " + width5(rows),
                                  std::string("ref. system : latlong"),
                                  std::string("ref. units  : deg"),
                                  std::string("unit dist.  : 1.0000000"),
                                  std::string("min. X      : 70"),
                                  std::string("max. X      : 80"),
                                  std::string("min. Y      : 10"),
                                  std::string("max. Y      : 20"),
                                  std::string("pos'n error : unknown"),
                                  std::string("resolution  : unknown"),
                                  std::string("min. value  : 0"),
                                  std::string("max. value  : 255"),
                                  std::string("display min : 0"),
                                  std::string("display max : 255"),
                                  std::string("value units : unspecified"),
                                  std::string("value error : unknown"),
                                  std::string("flag value  : none"),
                                  std::string("flag def'n  : none"),
                                  std::string("legend cats : 0")}) {
    out += line + "\r\n";
  }
  return out;
}

}  // namespace parvell::testing
