#pragma once
// Short reports to the user through the host.

#include <string>

#include "platform/host.h"

namespace parvell {

// Waits t hundredths of a second (t > 0) without blocking the windows; for t = 0 shows the
// message followed by "..." ("Waiting..." for an empty message) in an information box.
void showStatus(Host& host, const std::string& message, int t);

// A warning box with a Yes button: the title, then each value as two blanks and the value in
// 10 characters with 4 decimals.
void showValuesBox(Host& host, const std::string& title, double a, double b, double c, double d);

}  // namespace parvell
