// A library of the GDAL module's name that is not the module: its start-up code leaves a mark
// (the file PARVELL_PLANTED_MARK names) the moment it is loaded. The loader tests plant it where
// the program looks for its module, to see that an untrusted one is refused before it is loaded.

#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((constructor)) void leaveMark() {
  const char* mark = std::getenv("PARVELL_PLANTED_MARK");
  if (!mark) return;
  if (std::FILE* f = std::fopen(mark, "w")) {
    std::fputs("loaded\n", f);
    std::fclose(f);
  }
}

}  // namespace
