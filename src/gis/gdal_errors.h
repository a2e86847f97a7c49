#pragma once
// What the module's writers and the georeferencing share of GDAL's error reporting and of its
// datasets' lifetime.

#include <memory>
#include <stdexcept>
#include <string>

#include <cpl_error.h>
#include <gdal_priv.h>

namespace parvell::gdalw {

// While alive, GDAL's messages are kept instead of printed: the first failure is what an export
// reports. Warnings are dropped (GDAL warns, for one, of fields it widens).
class ErrorTrap {
 public:
  ErrorTrap() {
    CPLErrorReset();
    CPLPushErrorHandlerEx(
        [](CPLErr level, CPLErrorNum number, const char* message) {
          auto* self = static_cast<ErrorTrap*>(CPLGetErrorHandlerUserData());
          if (self && (level == CE_Failure || level == CE_Fatal) && self->message_.empty()) {
            self->message_ = message && *message ? message : "error " + std::to_string(number);
          }
        },
        this);
  }
  ~ErrorTrap() { CPLPopErrorHandler(); }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error(message_.empty() ? what : what + " (" + message_ + ")");
  }
  void check(const std::string& what) const {
    if (!message_.empty()) fail(what);
  }

 private:
  std::string message_;
};

struct DatasetCloser {
  void operator()(GDALDataset* ds) const { GDALClose(ds); }
};
using DatasetPtr = std::unique_ptr<GDALDataset, DatasetCloser>;

}  // namespace parvell::gdalw
