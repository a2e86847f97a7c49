/*
 * Turns error codes and fault kinds into message texts and throws them as RunError. Both throwIo
 * forms build on ioErrorMessage, and throwFault sends Fault::Io through throwIo, so file errors
 * are worded in one place.
 */
#include "platform/errors.h"

#include <new>
#include <utility>

namespace parvell {

std::string ioErrorMessage(int code) {
  switch (code) {
    case io::FileNotFound: return "File not found";
    case io::InvalidFilename: return "Invalid filename";
    case io::TooManyOpenFiles: return "Too many open files";
    case io::AccessDenied: return "File access denied";
    case io::ReadBeyondEnd: return "Read beyond end of file";
    case io::DiskFull: return "Disk full";
    case io::InvalidNumericInput: return "Invalid numeric input";
    // Codes without a case land here, such as NotOpen: "I/O error 103".
    default: return "I/O error " + std::to_string(code);
  }
}

std::string faultMessage(Fault fault) {
  switch (fault) {
    case Fault::RangeCheck: return "Range check error";
    case Fault::IntOverflow: return "Integer overflow";
    case Fault::InvalidFloat: return "Invalid floating point operation";
    case Fault::FloatDivZero: return "Floating point division by zero";
    case Fault::FloatOverflow: return "Floating point overflow";
    case Fault::Convert: return "Invalid floating point value";
    case Fault::Export: return "Export failed";
    case Fault::Interrupted: return "Interrupted";
    // With no default label, a compiler can warn when a new Fault lacks a case.
    case Fault::Io: break;
  }
  return "I/O error 0";
}

std::string unexpectedErrorMessage(const std::exception& e) {
  if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) return "Out of memory";
  return e.what();
}

void RunError::setPlace(FilePlace place) {
  // The first place set wins; later calls from outer handlers change nothing.
  if (!place_) place_ = std::make_shared<const FilePlace>(std::move(place));
}

void throwIo(int code) { throw RunError(Fault::Io, code, ioErrorMessage(code)); }

void throwIo(int code, const std::string& systemText) {
  // Without system text the plain form throws, which avoids empty brackets after the message.
  if (systemText.empty()) throwIo(code);
  throw RunError(Fault::Io, code, ioErrorMessage(code) + " (" + systemText + ")");
}

void throwFault(Fault fault) {
  if (fault == Fault::Io) throwIo(0);
  throw RunError(fault, 0, faultMessage(fault));
}

}  // namespace parvell
