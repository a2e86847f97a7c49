#pragma once
// Inside the GDAL module: GDAL made ready once, for the writers and the readers alike, with the
// settings the module's work needs (on Windows, GDAL's and PROJ's data in the program's folder).

namespace parvell::gdalw {

void ensureRegistered();

}  // namespace parvell::gdalw
