/*
 * Passes waits and short messages to the host, cutting box texts to 255 characters.
 */
#include "util/status.h"

#include "util/numbers.h"
#include "util/text.h"

namespace parvell {

void showStatus(Host& host, const std::string& message, int t) {
  if (t > 0) host.pause(t);
  // A negative t neither waits nor shows anything.
  if (t != 0) return;
  host.information(message.empty() ? std::string("Waiting...") : str255(str255(message) + "..."));
}

void showValuesBox(Host& host, const std::string& title, double a, double b, double c, double d) {
  std::string text = str255(title);
  // The cut is repeated after each value.
  for (double v : {a, b, c, d}) text = str255(text + "  " + formatReal(10, 4, v));
  host.warningYes(text);
}

}  // namespace parvell
