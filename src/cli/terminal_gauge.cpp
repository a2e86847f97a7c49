/*
 * Draws progress on one terminal line and keeps boxes off it. withTerminalGauge hands body a bar
 * and a host sharing it. The host ends the bar's line before forwarding text.
 */
#include "terminal_gauge.h"

#include <iostream>

#include "platform/terminal.h"

namespace parvell::cli {

void TerminalBar::setProgress(int percent) {
  percent = clampProgress(percent);
  // shown_ outlives end(), so repeating the same percentage does not reopen the line.
  if (percent == shown_) return;
  shown_ = percent;
  // Rounds down: 99 gives 39 of 40 marks.
  const int filled = percent * kWidth / 100;
  std::string pct = std::to_string(percent);
  pct.insert(0, 3 - pct.size(), ' ');
  err_ << '\r' << label_ << " [" << std::string(static_cast<std::size_t>(filled), '#')
       << std::string(static_cast<std::size_t>(kWidth - filled), ' ') << "] " << pct << '%' << std::flush;
  open_ = true;
}

void TerminalBar::end() {
  // Without an open line nothing prints, so the destructor may repeat end().
  if (open_) err_ << '\n' << std::flush;
  open_ = false;
}

void BarHost::information(const std::string& text) {
  endBar();
  host_.information(text);
}

void BarHost::warningYes(const std::string& text) {
  endBar();
  host_.warningYes(text);
}

void BarHost::error(const std::string& text) {
  endBar();
  host_.error(text);
}

void BarHost::setClipboardText(const std::string& text) {
  endBar();
  host_.setClipboardText(text);
}

SaveAnswer BarHost::askSaveDiscardCancel(const std::string& text) {
  endBar();
  return host_.askSaveDiscardCancel(text);
}

void BarHost::endBar() {
  if (bar_) bar_->end();
}

void withTerminalGauge(CommandContext& ctx, const std::string& label,
                       const std::function<void(Host& host, Gauge& gauge)>& body) {
  if (ctx.err.rdbuf() == std::cerr.rdbuf() && stderrIsTerminal()) {
    // Its destructor closes the line even when body throws.
    TerminalBar bar(ctx.err, label);
    BarHost host(ctx.host, &bar);
    body(host, bar);
  } else {
    NullGauge gauge;
    body(ctx.host, gauge);
  }
}

}  // namespace parvell::cli
