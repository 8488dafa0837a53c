// The notice box's text with and without a contact address: a packager who
// names none gets no contact line, and every other line stays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window_support.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\r', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

TEST(NoticeTest, TheContactLineComesOnlyWithAnAddress) {
  const std::vector<std::string> without = Lines(renvik::support::NoticeWith("").text);
  const std::vector<std::string> with =
      Lines(renvik::support::NoticeWith("stairs@renvik.test").text);
  ASSERT_EQ(without.size(), 11u);
  ASSERT_EQ(with.size(), 12u);
  EXPECT_EQ(with[11], "Comments and questions are welcome by e-mail at stairs@renvik.test.");
  // Lines 1 to 11 are the same either way, the empty line 11 included.
  EXPECT_EQ(std::vector<std::string>(with.begin(), with.begin() + 11), without);
  EXPECT_EQ(without[10], "");
  EXPECT_EQ(renvik::support::NoticeWith("").title,
            renvik::support::NoticeWith("stairs@renvik.test").title);
}

}  // namespace
