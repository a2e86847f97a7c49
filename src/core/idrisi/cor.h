#pragma once
// Idrisi correspondence files (.cor) for the four corners of a raster, taken from its
// documentation file. Each corner is given with the same coordinates on both sides, so the file
// ties the raster to the extent it already claims; it is a starting point for a resampling.

#include <string>
#include <string_view>

#include "platform/host.h"

namespace parvell {

inline constexpr const char* kCorRdcBase = "c:\\temp\\Ker5";
inline constexpr const char* kCorOutput = "c:\\temp\\bb.cor";

// The five lines of the file: "4", then north-west, north-east, south-east and south-west, each
// point twice, every value with 6 decimals followed by one blank.
std::string corText(double minX, double minY, double maxX, double maxY);

// Reads the extent from base + ".rdc" (extent lines that are missing read as 0), writes
// c:\temp\bb.cor (replacing it) and reports "Rdc to cor Done". Throws RunError on file failures,
// "File not found" for a missing documentation file.
void writeCorFromRdc(Host& host, std::string_view base);

}  // namespace parvell
