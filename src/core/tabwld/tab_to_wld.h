#pragma once
// "Tab to Wld": lists the bytes of c:\yy\Bkg24.cs one per line in c:\yy\out.txt, and writes the
// fixed 68-byte file c:\yy\aa.cs with the three coordinate reference names and the code bytes
// between them. Reads no TAB file and writes no world file, whatever the name says.

#include <string>
#include <string_view>

#include "platform/host.h"

namespace parvell {

inline constexpr const char* kTabWldInput = "c:\\yy\\Bkg24.cs";
inline constexpr const char* kTabWldListing = "c:\\yy\\out.txt";
inline constexpr const char* kTabWldTemplate = "c:\\yy\\aa.cs";

// The 68 bytes of c:\yy\aa.cs: 0, 18, "Latitude/Longitude", 0, 8, "Indian 1975 (Thailand)", 14,
// "DMA 10x10 (Global)", 5, 0, 0, 0, 0.
std::string_view tabWldTemplateBytes();

// One line of the listing, without its line end: the byte itself (unchanged, control
// characters and 0 included), "=", the value right-aligned in 3: "A= 65".
std::string byteListingLine(unsigned char byte);

// The whole tool: the input is opened (read-only) before either output is made, so a missing
// input leaves both outputs as they were; then the listing and the fixed file, each replacing
// its file when complete; then "Done tab-wld..." for the user.
void tabToWld(Host& host);

}  // namespace parvell
