/*
 * Builds error text in two layers: the box text wraps the place text.
 */
#include "shell/error_text.h"

namespace parvell {

std::string filePlaceText(const FilePlace& place) {
  std::string text = place.name;
  if (!place.nativePath.empty() && place.nativePath != place.name) text += " (" + place.nativePath + ")";
  // A line number of 0 or below adds nothing.
  if (place.line > 0) text += " line " + std::to_string(place.line);
  return text;
}

std::string errorBoxText(const RunError& e) {
  const FilePlace* place = e.place();
  if (place == nullptr) return e.what();
  return std::string(e.what()) + "\n\n" + filePlaceText(*place);
}

}  // namespace parvell
