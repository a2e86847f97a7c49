#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/strip_name.h"

namespace parvell {
namespace {

struct StripCase {
  std::string word;
  std::string text;
  std::string result;
};

TEST(StripName, RemovesEveryOccurrenceWithoutRegardToCase) {
  const std::vector<StripCase> cases = {
      {"Button", "PlusButton", "Plus"},
      {"Button", "EqualButton", "Equal"},
      {"Button", "MemClearBtn", "MemClearBtn"},
      {"Button", "BUTTONbuttonX", "X"},
      {"button", "RootButton", "Root"},
      {"Button", "ButtonAButtonB", "AB"},
      // A removal can join a new occurrence, which is removed in turn.
      {"Button", "ButButtonton", ""},
      {"Button", "", ""},
      {"", "Plus", "Plus"},
      // Only occurrences that start within the first 255 characters are found.
      {"ab", std::string(253, 'x') + "ab", std::string(253, 'x')},
      {"ab", std::string(254, 'x') + "ab", std::string(254, 'x')},
      {"ab", std::string(255, 'x') + "ab", std::string(255, 'x') + "ab"},
  };
  for (const auto& c : cases) EXPECT_EQ(stripName(c.word, c.text), c.result) << c.word << " in " << c.text;
}

}  // namespace
}  // namespace parvell
