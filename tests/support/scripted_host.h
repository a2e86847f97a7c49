#pragma once
// A host for tests: records everything it is asked to show and answers every box at once.

#include <string>
#include <vector>

#include "platform/host.h"

namespace parvell {

class ScriptedHost final : public Host {
 public:
  struct Event {
    std::string kind;  // "information", "warningYes", "error", "beep", "pause", "clipboard", "repaint",
                       // "askSave"
    std::string text;  // the box text, the clipboard text, or the pause in hundredths
    bool operator==(const Event&) const = default;
  };

  void information(const std::string& text) override { events.push_back({"information", text}); }
  void warningYes(const std::string& text) override { events.push_back({"warningYes", text}); }
  void error(const std::string& text) override { events.push_back({"error", text}); }
  void beep() override { events.push_back({"beep", {}}); }
  void pause(int hundredths) override { events.push_back({"pause", std::to_string(hundredths)}); }
  void setClipboardText(const std::string& text) override {
    clipboard = text;
    events.push_back({"clipboard", text});
  }
  void repaint() override { ++repaints; }
  SaveAnswer askSaveDiscardCancel(const std::string& text) override {
    events.push_back({"askSave", text});
    return saveAnswer;
  }

  // The texts of the boxes of one kind, in order.
  std::vector<std::string> texts(const std::string& kind) const {
    std::vector<std::string> out;
    for (const auto& e : events) {
      if (e.kind == kind) out.push_back(e.text);
    }
    return out;
  }
  void clear() {
    events.clear();
    repaints = 0;
  }

  std::vector<Event> events;
  // What every Save / Discard / Cancel question is answered.
  SaveAnswer saveAnswer = SaveAnswer::Discard;
  std::string clipboard;
  int repaints = 0;
};

}  // namespace parvell
