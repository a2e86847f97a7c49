#pragma once
// What a tool needs from whoever runs it: message boxes, a beep, a pause, the clipboard and a
// repaint. The GUI answers with real windows, the command line with its console, tests with a
// recording host.

#include <string>

namespace parvell {

// The answers to a question whether to save work before it is closed.
enum class SaveAnswer { Save, Discard, Cancel };

class Host {
 public:
  virtual ~Host() = default;
  // A plain information box with an OK button; returns when the user closes it.
  virtual void information(const std::string& text) = 0;
  // A warning box with a single Yes button, its top left corner at screen position (1, 1).
  virtual void warningYes(const std::string& text) = 0;
  // The box in which a run-time error that ended a tool is shown.
  virtual void error(const std::string& text) = 0;
  virtual void beep() = 0;
  // Waits hundredths / 100 seconds; the windows keep painting meanwhile. Never busy-waits.
  virtual void pause(int hundredths) = 0;
  virtual void setClipboardText(const std::string& text) = 0;
  // Paints whatever changed now, in the middle of a long tool.
  virtual void repaint() = 0;
  // A question with the three buttons Save, Discard and Cancel; returns the one pressed (Cancel
  // when the box is closed without an answer).
  virtual SaveAnswer askSaveDiscardCancel(const std::string& text) = 0;
};

}  // namespace parvell
