#pragma once
// Encodings of GPX files beyond those expat knows itself (UTF-8, UTF-16, ISO-8859-1, US-ASCII):
// the single-byte code pages of Windows that receivers' and other programs' files declare.

#include <string_view>

namespace parvell {

// The characters of the bytes 0x80..0xFF of the code page of that name (windows-1250 ..
// windows-1258, also spelled cp1250 ..., in any letter case), 0 where it leaves a byte
// undefined; nullptr for a name it does not know.
const char16_t* singleByteHighHalf(std::string_view name);

}  // namespace parvell
