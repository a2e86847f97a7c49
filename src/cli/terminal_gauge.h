#pragma once
// The command line's gauge, for every long command: a progress bar on standard error, redrawn in
// place while the command runs.

#include <functional>
#include <ostream>
#include <string>

#include "commands.h"
#include "platform/gauge.h"
#include "platform/host.h"

namespace parvell::cli {

// A progress bar redrawn in place on a terminal: "lis3 [#########           ]  45%". end() closes
// its line; the bar draws again (on a fresh line) at the next change of value.
class TerminalBar final : public Gauge {
 public:
  TerminalBar(std::ostream& err, std::string label) : err_(err), label_(std::move(label)) {}
  ~TerminalBar() override { end(); }
  TerminalBar(const TerminalBar&) = delete;
  TerminalBar& operator=(const TerminalBar&) = delete;

  void setProgress(int percent) override;
  void end();

 private:
  static constexpr int kWidth = 40;
  std::ostream& err_;
  std::string label_;
  int shown_ = -1;
  bool open_ = false;
};

// The command line's host with the bar's line ended before each box is printed (a box's text, an
// error), so the two never share a line.
class BarHost final : public Host {
 public:
  BarHost(Host& host, TerminalBar* bar) : host_(host), bar_(bar) {}
  void information(const std::string& text) override;
  void warningYes(const std::string& text) override;
  void error(const std::string& text) override;
  void beep() override { host_.beep(); }
  void pause(int hundredths) override { host_.pause(hundredths); }
  void setClipboardText(const std::string& text) override;
  void repaint() override { host_.repaint(); }
  SaveAnswer askSaveDiscardCancel(const std::string& text) override;

 private:
  void endBar();
  Host& host_;
  TerminalBar* bar_;
};

// Runs body with a bar labelled label and the host that keeps clear of it when ctx.err is the
// process's own standard error and that is a terminal; otherwise with ctx.host and a gauge that
// shows nothing, since a bar redirected to a file would fill the file with redraws.
void withTerminalGauge(CommandContext& ctx, const std::string& label,
                       const std::function<void(Host& host, Gauge& gauge)>& body);

}  // namespace parvell::cli
