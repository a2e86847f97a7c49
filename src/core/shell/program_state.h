#pragma once
// State that several tools share for the whole run.

#include <cstdint>
#include <string>

#include "platform/files.h"

namespace parvell {

enum class BinaryOpenMode { ReadWrite, ReadOnly };

struct ProgramState {
  // The folder of the tools' fixed files, with its closing backslash; set when the tools window
  // is created.
  std::string workFolder;
  // The file last chosen in the viewer or read by a GPS export; nothing clears it.
  std::string currentFile;
  // Diagnostic lines of the GPS export; opened on c:\temp\err.txt when the tools window starts.
  files::LogFile errLog;
  // The caption of the page from which the help page was reached.
  std::string returnPage;
  // Kept for the tools that set it; inputs are always opened read-only whatever it says, so a
  // read-only file copied from a CD is read like any other.
  BinaryOpenMode binaryOpenMode = BinaryOpenMode::ReadWrite;
  // The title built from the leader of the last satellite scene imported; it goes into the title
  // line of that import's RDC files and stays until the next import.
  std::string sceneTitle;
  // The tools window's client area when its GPS and viewer pages were laid out (once, at start).
  std::int32_t toolsClientWidth = 0;
  std::int32_t toolsClientHeight = 0;
};

inline constexpr const char* kWorkFolder = "c:\\temp\\";
inline constexpr const char* kErrLogName = "c:\\temp\\err.txt";

}  // namespace parvell
