#pragma once
// The one error type of the system. A failed file operation or an out-of-range value ends the
// running tool; the GUI shows the message in a box and goes on, the CLI prints it and exits 1.

#include <cstdint>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

namespace parvell {

enum class Fault {
  Io,             // a file operation failed; ioCode() tells which
  RangeCheck,     // "Range check error"
  IntOverflow,    // "Integer overflow"
  InvalidFloat,   // "Invalid floating point operation"
  FloatDivZero,   // "Floating point division by zero"
  FloatOverflow,  // "Floating point overflow"
  Convert,        // a text that had to be a number is not one; the message names the text
  Export,         // a GIS file cannot be written (its format, or what the writer said); the message says why
  Interrupted,    // the user stopped the run (Ctrl+C, a signal, the window closed): "Interrupted"
};

// Input/output codes the messages are keyed by.
namespace io {
inline constexpr int FileNotFound = 2;
inline constexpr int InvalidFilename = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
// A failure the system reports that has no code of its own above (a damaged disc, a lost network
// drive): a fault of the write or of the read, with the system's own text.
inline constexpr int WriteFault = 29;
inline constexpr int ReadFault = 30;
inline constexpr int NotOpen = 103;
inline constexpr int ReadBeyondEnd = 100;
inline constexpr int DiskFull = 101;
inline constexpr int InvalidNumericInput = 106;
}  // namespace io

// Where a fault arose, when a file is at fault: the name the tool used ("c:\temp\soi.txt", or a
// native path as it was given), the native path that name stood for, and the line of a text input
// that was being read (1 for the first; 0 when the fault concerns the file as a whole).
struct FilePlace {
  std::string name;
  std::string nativePath;
  std::int64_t line = 0;
};

class RunError : public std::runtime_error {
 public:
  RunError(Fault fault, int ioCode, const std::string& message)
      : std::runtime_error(message), fault_(fault), ioCode_(ioCode) {}
  Fault fault() const noexcept { return fault_; }
  int ioCode() const noexcept { return ioCode_; }  // 0 unless fault() is Fault::Io

  // The file at fault, or null. what() never includes it: the windows show the run-time's bare
  // message, and only the command line says which file.
  const FilePlace* place() const noexcept { return place_.get(); }
  // Records the file at fault unless one is recorded already, so the innermost operation, which
  // knows best which file failed, keeps it as the error travels out.
  void setPlace(FilePlace place);

 private:
  Fault fault_;
  int ioCode_;
  std::shared_ptr<const FilePlace> place_;  // shared: copying an exception must not throw
};

// The message for an input/output code: "File not found" for 2, ..., "I/O error 103".
std::string ioErrorMessage(int code);
// The message of a non-file fault.
std::string faultMessage(Fault fault);

// The message for a failure that is not a RunError, which ends the running tool all the same (a
// box in the GUI, status 1 in the CLI) rather than the program: "Out of memory" when memory ran
// out, else the exception's own text.
std::string unexpectedErrorMessage(const std::exception& e);

[[noreturn]] void throwIo(int code);
// The same, with the system's own text after the message ("I/O error 29 (Input/output error)").
[[noreturn]] void throwIo(int code, const std::string& systemText);
[[noreturn]] void throwFault(Fault fault);

}  // namespace parvell
