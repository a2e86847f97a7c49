#pragma once
// The real host: Qt message boxes, the system beep and clipboard, pauses that keep painting.

#include "platform/host.h"

namespace parvell::gui {

class QtHost final : public Host {
 public:
  QtHost() = default;
  void information(const std::string& text) override;
  void warningYes(const std::string& text) override;
  void error(const std::string& text) override;
  void beep() override;
  void pause(int hundredths) override;
  void setClipboardText(const std::string& text) override;
  void repaint() override;
  SaveAnswer askSaveDiscardCancel(const std::string& text) override;
};

}  // namespace parvell::gui
