#pragma once
// The large-file viewer: any file, of any size and content, shown as numbered rows of exactly
// 100 bytes with a bar after every 10 bytes and a ruler every 20 rows, one page of 100 rows
// (10 000 bytes) at a time. The file stays open between pages and a page is read with a single
// read at its offset, so a page deep in a file of many gigabytes costs what the first one does.
// The viewed file is opened read-only and never written.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "shell/program_state.h"

namespace parvell {

inline constexpr int kViewerRowBytes = 100;
inline constexpr int kViewerPageRows = 100;
inline constexpr std::int64_t kViewerPageBytes = std::int64_t{kViewerRowBytes} * kViewerPageRows;

// The display's text before anything is loaded.
inline constexpr std::string_view kViewerWelcome = "Load the file for viewing.";

// The ruler line, 118 characters; its bars stand above the bars of the rows.
inline constexpr std::string_view kViewerRuler =
    "-------|-----01---|----02----|----03----|----04----|----05----"
    "|----06----|----07----|----08----|----09----|----10----|";

// A byte as the rows show it: codes 32 to 128 as themselves, every other byte as ".".
inline constexpr std::array<char, 256> kShownBytes = [] {
  std::array<char, 256> t{};
  for (int b = 0; b < 256; ++b) t[static_cast<std::size_t>(b)] = (b >= 32 && b <= 128) ? static_cast<char>(b) : '.';
  return t;
}();
inline char shownByte(unsigned char b) { return kShownBytes[b]; }

// Row k: k right-aligned in 6 characters (more digits widen the row), " |", then 100 positions
// in ten groups each closed by "|". Positions beyond bytes.size() are blanks; at most 100 bytes
// are used. 118 characters for k below 1 000 000.
std::string viewerRow(std::int64_t k, std::string_view bytes);

// How the file-open dialog of LOAD is set up.
struct ViewerOpenDialog {
  std::string title = "OPEN FILE for view";
  std::string initialFolder;  // the working folder, as a native path
  std::string fileName = "*.*";
  std::string filter = "*.*";  // every file, whether or not its name has a dot
  std::string defaultExt = "*";
};

// What the go-to field asks for: a row number as the rows are numbered ("1500"), or a byte
// offset written behind "@" ("@1500000000").
struct ViewerTarget {
  bool isOffset = false;
  std::int64_t value = 0;
};

// Reads the go-to field (blanks around it ignored). A text that is neither raises a conversion
// fault whose message names the text.
ViewerTarget parseViewerTarget(std::string_view text);

// Where the page shown last stands in its file: its first and last row (rows numbered from 1 as
// shown; a page past the end shows one blank row numbered like its first), the file's rows (the
// last one may be short) and bytes, and whether NEXT has reached the end.
struct ViewerPlace {
  std::int64_t firstRow = 0, lastRow = 0;
  std::int64_t rowsInFile = 0;
  std::int64_t fileBytes = 0;
  bool atEnd = false;
  bool operator==(const ViewerPlace&) const = default;
};

// The line under the display: the file's name as chosen, the rows shown and how many there are,
// or "end of file" once NEXT has reached it:
//   c:\temp\big.dat   rows 101-200 of 3000 (300000 bytes)
//   c:\temp\big.dat   rows 2901-3000 of 3000: end of file
//   c:\temp\big.dat   row 3000 of 3000: end of file
//   c:\temp\empty.dat   empty file
std::string viewerPlaceText(std::string_view fileName, const ViewerPlace& place);

// Shows the dialog and returns the chosen name, or nothing when the user cancels.
using ViewerFileChooser = std::function<std::optional<std::string>(const ViewerOpenDialog&)>;

class BigFileViewer {
 public:
  // LOAD: asks chooser for a file (the dialog starts in state.workFolder). Cancelling changes
  // nothing: the file being viewed stays open and NEXT goes on with it. Otherwise the current
  // file is closed, state.currentFile becomes the chosen name, the file is opened (a failure
  // leaves no file open and is raised) and its first page is returned, as NEXT returns it.
  std::optional<std::string> load(ProgramState& state, const ViewerFileChooser& chooser);

  // LOAD without the dialog: closes the current file, opens name, rows shown before it = 0.
  // Shows no page.
  void open(std::string_view name);
  void close();
  bool isOpen() const { return file_.has_value(); }

  // NEXT: the next page, one line per display line, each ended by "\n". Before every row whose
  // number is 1, 21, 41, ... come an empty line and the ruler. The page stops after the row that
  // holds the file's last byte; then the row count does not advance, so every further NEXT
  // shows the empty line, the ruler and one blank row numbered like the first row of that last
  // page. "I/O error 103" when no file is open.
  std::string next();
  // TOP: back to the start of the file and its first page. "I/O error 103" when no file is open.
  std::string top();
  // PREV: the page before the one shown last; the first page stays where it is.
  // "I/O error 103" when no file is open.
  std::string previous();
  // Go to: the page that starts at row `row` (rows numbered from 1, as shown), with its rulers
  // and numbers as NEXT shows them. A row past the file's last gives the last page, the one NEXT
  // would stop on; a row below 1 counts as row 1. One read, wherever the row lies.
  std::string goToRow(std::int64_t row);
  // The page that starts at the row holding byte `offset` (from 0); past the end, the last page.
  std::string goToOffset(std::int64_t offset);
  std::string goTo(const ViewerTarget& target) {
    return target.isOffset ? goToOffset(target.value) : goToRow(target.value);
  }

  // The state count NEXTs would leave, without reading or building their pages.
  void skipPages(std::int64_t count);

  // Page n (from 1) as LOAD and n-1 NEXTs count them: the page after (n-1) x 100 rows. A page past
  // the file's last gives the last page, as goToRow does for a row past the end (NEXT alone
  // shows one blank row there). "I/O error 103" when no file is open.
  std::string page(std::int64_t n);

  // Where the page shown last stands; "I/O error 103" when no file is open.
  ViewerPlace place() const;

  // Rows shown before the current page (always a multiple of 100).
  std::int64_t rowsBefore() const { return rows_; }
  // Offset of the next byte to show.
  std::int64_t position() const { return pos_; }

 private:
  std::optional<files::ByteReader> file_;
  // Shows the page whose first row follows `rowsBefore` rows.
  std::string pageAfterRows(std::int64_t rowsBefore);

  std::int64_t rows_ = 0;
  std::int64_t pos_ = 0;
  std::int64_t shown_ = 0;      // rows before the page shown last
  std::int64_t shownFrom_ = 0;  // the offset of the page shown last
};

}  // namespace parvell
