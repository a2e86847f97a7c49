#pragma once
// The files the GIS readers are given: only the local regular file the user named.

#include <string>
#include <string_view>

namespace parvell {

// The native path GDAL is given for an input named as the tools name files: absolute, so that no
// name reads as a connection string or a driver's prefix ("PG:...", "WFS:...", "CSV:..."), and
// never one of GDAL's virtual paths (/vsicurl/, /vsizip/, ...). Raises as any input does when
// there is no such file ("File not found", "File access denied" for a folder), and with
// "Cannot read NAME: not a regular file" for a FIFO, a device or a socket, which is refused at
// once rather than opened (an open would wait for a writer), or "... not a local file".
std::string localGisInput(std::string_view fileName);

}  // namespace parvell
