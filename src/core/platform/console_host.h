#pragma once
// The command line's host: each box becomes one line on the output stream; pauses do not wait.

#include <ostream>

#include "platform/host.h"

namespace parvell {

class ConsoleHost final : public Host {
 public:
  ConsoleHost(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}
  void information(const std::string& text) override { out_ << text << '\n'; }
  void warningYes(const std::string& text) override { out_ << text << '\n'; }
  void error(const std::string& text) override { err_ << text << '\n'; }
  void beep() override {}
  void pause(int) override {}
  void setClipboardText(const std::string& text) override { out_ << text << '\n'; }
  void repaint() override {}
  // Nobody is there to answer: the work is kept.
  SaveAnswer askSaveDiscardCancel(const std::string& text) override {
    out_ << text << '\n';
    return SaveAnswer::Cancel;
  }

 private:
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace parvell
