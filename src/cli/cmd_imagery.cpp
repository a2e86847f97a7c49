#include <iostream>
#include <string>

#include "commands.h"
#include "imagery/liss_three.h"
#include "imagery/liss_two.h"
#include "platform/gauge.h"
#include "platform/terminal.h"
#include "shell/program_state.h"

namespace parvell::cli {

namespace {

// A progress bar redrawn in place on a terminal: "lis3 [#########           ]  45%". The line is
// ended before anything else is printed (a box's text, an error), so the two never share a line.
class TerminalBar final : public Gauge {
 public:
  TerminalBar(std::ostream& err, std::string label) : err_(err), label_(std::move(label)) {}
  ~TerminalBar() override { end(); }
  TerminalBar(const TerminalBar&) = delete;
  TerminalBar& operator=(const TerminalBar&) = delete;

  void setProgress(int percent) override {
    percent = clampProgress(percent);
    if (percent == shown_) return;
    shown_ = percent;
    const int filled = percent * kWidth / 100;
    std::string pct = std::to_string(percent);
    pct.insert(0, 3 - pct.size(), ' ');
    err_ << '\r' << label_ << " [" << std::string(static_cast<std::size_t>(filled), '#')
         << std::string(static_cast<std::size_t>(kWidth - filled), ' ') << "] " << pct << '%' << std::flush;
    open_ = true;
  }
  void end() {
    if (open_) err_ << '\n' << std::flush;
    open_ = false;
  }

 private:
  static constexpr int kWidth = 40;
  std::ostream& err_;
  std::string label_;
  int shown_ = -1;
  bool open_ = false;
};

// The command line's host, with the bar's line ended before each box is printed.
class BarHost final : public Host {
 public:
  BarHost(Host& host, TerminalBar* bar) : host_(host), bar_(bar) {}
  void information(const std::string& text) override {
    endBar();
    host_.information(text);
  }
  void warningYes(const std::string& text) override {
    endBar();
    host_.warningYes(text);
  }
  void error(const std::string& text) override {
    endBar();
    host_.error(text);
  }
  void beep() override { host_.beep(); }
  void pause(int hundredths) override { host_.pause(hundredths); }
  void setClipboardText(const std::string& text) override {
    endBar();
    host_.setClipboardText(text);
  }
  void repaint() override { host_.repaint(); }

 private:
  void endBar() {
    if (bar_) bar_->end();
  }
  Host& host_;
  TerminalBar* bar_;
};

// The imagery and leader names: both given, the imagery alone, or neither.
std::pair<std::string, std::string> sceneFiles(const CommandContext& ctx, const char* imagery, const char* leader) {
  if (ctx.args.size() > 2) throw UsageError("too many arguments");
  return {ctx.args.size() > 0 ? ctx.args[0] : imagery, ctx.args.size() > 1 ? ctx.args[1] : leader};
}

// The bar is drawn only on the process's own standard error, and only when that is a terminal:
// redirected to a file, it would fill the file with redraws.
bool wantsBar(const CommandContext& ctx) { return ctx.err.rdbuf() == std::cerr.rdbuf() && stderrIsTerminal(); }

template <typename Run>
int withProgress(CommandContext& ctx, const char* label, Run run) {
  ProgramState state;
  state.workFolder = kWorkFolder;
  if (wantsBar(ctx)) {
    TerminalBar bar(ctx.err, label);
    BarHost host(ctx.host, &bar);
    run(state, host, static_cast<Gauge&>(bar));
  } else {
    NullGauge gauge;
    run(state, ctx.host, static_cast<Gauge&>(gauge));
  }
  return 0;
}

}  // namespace

void addImageryCommands(CommandTable& table) {
  table.push_back({"lis2", "lis2 [IMAGERY [LEADER]]",
                   "LISS-II scene (default c:\\temp\\Imagery.L2a, c:\\temp\\Leader.l2a) -> c:\\temp\\B1.Rst..B4.Rst "
                   "with RDC files, irs1b.inf here",
                   [](CommandContext& ctx) {
                     const auto [imagery, leader] = sceneFiles(ctx, kLissTwoImagery, kLissTwoLeader);
                     return withProgress(ctx, "lis2", [&](ProgramState& state, Host& host, Gauge& gauge) {
                       importLissTwo(state, host, gauge, imagery, leader);
                     });
                   }});
  table.push_back({"lis3", "lis3 [IMAGERY [LEADER]]",
                   "LISS-III scene (default c:\\temp\\Imagery.L-3, c:\\temp\\Leader.L-3) -> c:\\temp\\B1.RST..B4.RST "
                   "with RDC files",
                   [](CommandContext& ctx) {
                     const auto [imagery, leader] = sceneFiles(ctx, kLissThreeImagery, kLissThreeLeader);
                     return withProgress(ctx, "lis3", [&](ProgramState& state, Host& host, Gauge& gauge) {
                       convertLissThree(state, host, gauge, imagery, leader, PictureTarget{});
                     });
                   }});
}

}  // namespace parvell::cli
