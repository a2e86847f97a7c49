#pragma once
// The module's one setup of GDAL, and the one way it opens a file it reads.
//
// GDAL is set up once: after its driver manager has read GDAL's configuration files (gdalrc,
// GDAL_CONFIG_FILE), GDAL_DRIVER_PATH (and the Python drivers' path) are set to "disable", so no
// plugin from the environment or a configuration file is ever loaded and run; then the built-in
// drivers are registered.
//
// An input is opened only by the drivers of the formats the tools read (GeoPackage, Shapefile,
// KML and KMZ, GeoJSON, GPX): never by one that reaches a server or another file (VRT, WFS, PG,
// CSV:, HTTP), whatever the file holds or its name says. The path given is the absolute native
// path of a regular file (see localGisInput).

#include <cstdint>
#include <string>

class GDALDataset;

namespace parvell::gdalw {

void ensureRegistered();

// What one input may hold, so that no file, however made, holds a run for minutes or takes
// gigabytes before it is refused: features read, vertices kept, and the text of a KML (or of a
// KMZ's members unpacked), which GDAL parses whole when it opens the file.
inline constexpr std::int64_t kMaxInputFeatures = 1'000'000;
inline constexpr std::int64_t kMaxInputVertices = 10'000'000;
inline constexpr std::int64_t kMaxKmlBytes = std::int64_t{64} << 20;
// The time a GeoPackage's queries may take in all (a view may hold any query, a recursive one
// among them): SQLite's progress handler stops them past it.
inline constexpr int kMaxQuerySeconds = 10;
// Raises (std::runtime_error, saying which limit) when count passes limit.
void checkLimit(std::int64_t count, std::int64_t limit, const char* what);
// After a read that failed: raises (std::runtime_error, saying which limit) when it failed because
// SQLite's progress handler stopped a GeoPackage's queries at kMaxQuerySeconds, which SQLite
// itself reports as an interruption.
void checkQueryTime();

// Whether the program says the run was interrupted (see Writers::watchInterrupts), and the same
// raised as std::runtime_error ("interrupted"): the read loops ask at every feature, so a signal
// ends a read within a second whatever the file holds.
bool interrupted();
void checkInterrupt();
// A GDALProgressFunc that stops GDAL's work once the run is interrupted.
int progressUntilInterrupted(double done, const char* message, void* data);

// The dataset of the input file at path, opened read-only as a vector file, or null. A KML or KMZ
// whose text passes kMaxKmlBytes is refused before GDAL parses it.
GDALDataset* openInput(const std::string& path);

}  // namespace parvell::gdalw
