#pragma once
// What the GDAL writers share: the library set up once, its errors caught and raised as the
// system's own, and the tools' single-byte texts made UTF-8.

#include <string>
#include <string_view>

#include <cpl_error.h>

namespace parvell::gdal {

// Registers GDAL's drivers the first time it is called; cheap afterwards.
void ensureRegistered();

// While alive, GDAL's messages are kept here instead of being printed: the first failure is
// what an export reports. Warnings are dropped (GDAL warns, for one, of fields it widens).
class ErrorTrap {
 public:
  ErrorTrap();
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  bool failed() const { return !message_.empty(); }
  const std::string& message() const { return message_; }
  // Raises "Cannot write FILE: WHAT" with GDAL's first message after WHAT when there is one.
  [[noreturn]] void fail(std::string_view fileName, std::string_view what) const;
  // fail(fileName, what) when GDAL reported a failure.
  void check(std::string_view fileName, std::string_view what) const;

 private:
  std::string message_;
};

// A text of the tools' files as UTF-8: kept when it is UTF-8 already, else read as Windows
// Latin-1 (code page 1252). With forXml, control characters other than tab become blanks, since
// an XML file (KML, GPX) may not hold them at all.
std::string utf8Text(std::string_view text, bool forXml = false);

}  // namespace parvell::gdal
