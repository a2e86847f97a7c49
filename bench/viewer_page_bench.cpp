// Time to show one viewer page deep in a big file, in-process: open once, then for each sample
// jump to a page and build it, as LOAD followed by NEXTs would; then Go to a row, Go to a byte
// offset and PREV on the open file. Prints microseconds per page.
//
// usage: viewer_page_bench FILE SAMPLES

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "viewer/big_file_viewer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FILE SAMPLES\n", argv[0]);
    return 2;
  }
  const std::string file = argv[1];
  const int samples = std::atoi(argv[2]);
  parvell::BigFileViewer viewer;
  viewer.open(file);
  viewer.next();
  // Pages from the last tenth of the file, in a random order so no read is a repeat of the last.
  const auto sizeProbe = [&] {
    parvell::BigFileViewer v;
    v.open(file);
    v.skipPages(INT64_MAX / parvell::kViewerPageBytes);
    return v.position();
  }();
  const std::int64_t pages = sizeProbe / parvell::kViewerPageBytes;
  std::mt19937_64 rng(7);
  std::uniform_int_distribution<std::int64_t> pick(pages - pages / 10, pages - 1);
  std::size_t checksum = 0;
  auto measure = [&](const char* what, bool reopen) {
    double worst = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < samples; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      if (reopen) {
        viewer.open(file);
        viewer.skipPages(pick(rng));
      }
      const std::string page = viewer.next();
      checksum += page.size() + static_cast<unsigned char>(page[page.size() / 2]);
      const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
      if (us > worst) worst = us;
    }
    const double total = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    std::printf("in-process, %s: mean %.1f us, worst %.1f us over %d pages\n", what, total / samples, worst, samples);
  };
  measure("open + jump + read + build a page", true);
  // NEXT alone: consecutive pages of the open file from a deep one.
  viewer.open(file);
  viewer.skipPages(pages - pages / 10);
  measure("NEXT on the open file (read + build)", false);
  // Go to and PREV on the open file: random rows and offsets anywhere in its last tenth.
  auto measureJumps = [&](const char* what, auto&& show) {
    double worst = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < samples; ++i) {
      const std::int64_t page = pick(rng);
      const auto t0 = std::chrono::steady_clock::now();
      const std::string shown = show(page);
      checksum += shown.size() + static_cast<unsigned char>(shown[shown.size() / 2]);
      const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
      if (us > worst) worst = us;
    }
    const double total = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    std::printf("in-process, %s: mean %.1f us, worst %.1f us over %d pages\n", what, total / samples, worst, samples);
  };
  viewer.open(file);
  measureJumps("Go to a row (goToRow)",
               [&](std::int64_t page) { return viewer.goToRow(page * parvell::kViewerPageRows + 1 + page % 77); });
  measureJumps("Go to a byte (goToOffset)",
               [&](std::int64_t page) { return viewer.goToOffset(page * parvell::kViewerPageBytes + page % 9973); });
  // PREV again and again from the last page: each a page further back.
  viewer.goToOffset(INT64_MAX);
  measureJumps("PREV on the open file (read + build)", [&](std::int64_t) { return viewer.previous(); });
  std::printf("(checksum %zu)\n", checksum);
  return 0;
}
