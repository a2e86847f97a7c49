// view, fileout, keyval: the large-file viewer's tools on the command line.

#include <cstdint>
#include <limits>
#include <string>

#include "commands.h"
#include "options.h"
#include "platform/files.h"
#include "viewer/big_file_viewer.h"
#include "viewer/key_values.h"
#include "viewer/line_extractor.h"

namespace parvell::cli {

namespace {

int runView(CommandContext& ctx) {
  const Options o = parseOptions(ctx.args, {"--page", "--row", "--offset"});
  if (o.words.size() != 1) throw UsageError("view needs exactly one FILE");
  // One place in the file: a page as NEXT counts them, a row as the ruler counts them, or the
  // row holding a byte offset. Each value is checked; a repeated option's last value counts, but
  // two different ones would contradict each other.
  constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
  std::string kind;
  std::int64_t value = 0;
  for (const auto& [name, text] : o.named) {
    if (!kind.empty() && name != kind) throw UsageError("view takes only one of --page, --row, --offset");
    kind = name;
    value = parseWhole(name, text, name == "--offset" ? 0 : 1, most);
  }
  BigFileViewer viewer;
  viewer.open(o.words[0]);
  if (kind == "--row") {
    ctx.out << viewer.goToRow(value);
  } else if (kind == "--offset") {
    ctx.out << viewer.goToOffset(value);
  } else {
    // LOAD shows page 1; each NEXT the one after it; past the end, the last page.
    ctx.out << viewer.page(kind == "--page" ? value : 1);
  }
  return 0;
}

int runFileout(CommandContext& ctx) {
  const Options o = parseOptions(ctx.args, {"--header", "--line-size", "--lines"});
  if (o.words.size() > 1) throw UsageError("fileout takes at most one FILE");
  LineExtractorFields fields;
  if (!o.words.empty()) fields.file = o.words[0];
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  for (const auto& [name, value] : o.named) {
    parseWhole(name, value, lo, hi);
    if (name == "--header") fields.header = value;
    if (name == "--line-size") fields.lineSize = value;
    if (name == "--lines") fields.lines = value;
  }
  runLineExtractor(ctx.host, fields);
  return 0;
}

int runKeyval(CommandContext& ctx) {
  if (ctx.args.size() != 1) throw UsageError("keyval needs exactly one FILE");
  if (!listKeyValues(ctx.host, ctx.args[0])) return 1;
  std::string listing = files::readAll(kKeyValName);
  std::string shown;
  shown.reserve(listing.size());
  for (std::size_t i = 0; i < listing.size(); ++i) {
    if (listing[i] == '\r' && i + 1 < listing.size() && listing[i + 1] == '\n') continue;
    shown.push_back(listing[i]);
  }
  ctx.out << shown;
  return 0;
}

}  // namespace

void addViewerCommands(CommandTable& table) {
  table.push_back({"view", "view FILE [--page N | --row N | --offset B]",
                   "prints the viewer's page N of FILE (page 1 after LOAD, N-1 NEXTs later), "
                   "or the page starting at row N, or at the row holding byte B (from 0); "
                   "past the end, the last page",
                   runView});
  table.push_back({"fileout", "fileout [FILE] [--header H] [--line-size L] [--lines N]",
                   "cuts FILE (c:\\temp\\zfile.inp) into numbered lines in c:\\temp\\zfile.out "
                   "(defaults 0, 100, 10000)",
                   runFileout});
  table.push_back({"keyval", "keyval FILE",
                   "lists the first bytes of FILE into C:\\TEMP\\Keyval.TXT and prints it "
                   "(status 1 when FILE does not exist)",
                   runKeyval});
}

}  // namespace parvell::cli
