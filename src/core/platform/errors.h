#pragma once
// The one error type of the system. A failed file operation or an out-of-range value ends the
// running tool; the GUI shows the message in a box and goes on, the CLI prints it and exits 1.

#include <exception>
#include <stdexcept>
#include <string>

namespace parvell {

enum class Fault {
  Io,            // a file operation failed; ioCode() tells which
  RangeCheck,    // "Range check error"
  IntOverflow,   // "Integer overflow"
  InvalidFloat,  // "Invalid floating point operation"
  FloatDivZero,  // "Floating point division by zero"
  FloatOverflow, // "Floating point overflow"
  Convert,       // a text that had to be a number is not one; the message names the text
};

// Input/output codes the messages are keyed by.
namespace io {
inline constexpr int FileNotFound = 2;
inline constexpr int InvalidFilename = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int NotOpen = 103;
inline constexpr int ReadBeyondEnd = 100;
inline constexpr int DiskFull = 101;
inline constexpr int InvalidNumericInput = 106;
}  // namespace io

class RunError : public std::runtime_error {
 public:
  RunError(Fault fault, int ioCode, const std::string& message)
      : std::runtime_error(message), fault_(fault), ioCode_(ioCode) {}
  Fault fault() const noexcept { return fault_; }
  int ioCode() const noexcept { return ioCode_; }  // 0 unless fault() is Fault::Io

 private:
  Fault fault_;
  int ioCode_;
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
[[noreturn]] void throwFault(Fault fault);

}  // namespace parvell
