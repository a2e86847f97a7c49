#pragma once
// Faults of the file layer for one test: a failing or fatal step of a commit, and a set of three
// outputs to commit under it.

#include <cstdint>

#include "platform/files.h"
#include "platform/native_file.h"

namespace parvell::testing {

// A fault at the k-th rename, flush or removal for as long as it lives.
class StepFaultAt {
 public:
  StepFaultAt(std::int64_t k, files::StepFault how) { files::setStepFaultForTests(k, how); }
  ~StepFaultAt() { files::setStepFaultForTests(0, files::StepFault::None); }
  StepFaultAt(const StepFaultAt&) = delete;
  StepFaultAt& operator=(const StepFaultAt&) = delete;
};

// Three new files in c:\temp (a.txt, b.txt, c.txt: "new a" ...) committed as one set.
inline void writeThree() {
  files::FileWriter a("c:\\temp\\a.txt"), b("c:\\temp\\b.txt"), c("c:\\temp\\c.txt");
  a.write("new a");
  b.write("new b");
  c.write("new c");
  files::commitTogether({&a, &b, &c});
}

}  // namespace parvell::testing
