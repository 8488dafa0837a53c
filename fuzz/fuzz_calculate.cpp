// Arbitrary bytes as the fields, the stair type and a few clicks, each step
// checked against the rules any input must keep. The input is split at '|':
//
//   R|108|132|8|1.125||||||||=
//
// The first part is the stair type the window starts with ('C' Commercial,
// anything else Residential); the next ten are the field texts in FieldId
// order; the twelfth holds the clicks, a byte each: 'r' Residential, 'c'
// Commercial, any other byte Calculate, the first eight used. Missing parts
// are empty, parts after the twelfth are ignored; no clicks means one press.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "calc.h"
#include "memory_fields.h"
#include "press_invariants.h"

namespace {

using renvik::test::MemoryFields;

// Enough clicks to reach what one press leaves behind for the next, and few
// enough that an input of the longest riser loop stays under a millisecond.
constexpr std::size_t kMostClicks = 8;

[[noreturn]] void Fail(std::string_view input, const std::vector<std::string>& broken) {
  std::fputs("renvik_fuzz_calculate: a rule is broken\n", stderr);
  for (const std::string& line : broken) {
    std::fputs("  ", stderr);
    std::fputs(line.c_str(), stderr);
    std::fputs("\n", stderr);
  }
  std::fputs("input (at most its first 200 bytes): ", stderr);
  std::fwrite(input.data(), 1, input.substr(0, 200).size(), stderr);
  std::fputs("\n", stderr);
  __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t bar = input.find('|', start);
    parts.push_back(input.substr(start, bar == std::string_view::npos ? bar : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  parts.resize(std::size(renvik::kAllFields) + 2);

  MemoryFields fields;
  fields.setIsResidential(parts.front().empty() || parts.front().front() != 'C');
  for (std::size_t i = 0; i < std::size(renvik::kAllFields); ++i) {
    fields.set(renvik::kAllFields[i], std::string(parts[i + 1]));
  }

  std::string_view clicks = parts.back();
  if (clicks.empty()) clicks = "=";
  for (const char click : clicks.substr(0, kMostClicks)) {
    if (click == 'r' || click == 'c') {
      const std::vector<std::string> broken =
          renvik::test::CheckTypeSelection(fields, click == 'r');
      if (!broken.empty()) Fail(input, broken);
    } else {
      const renvik::test::CheckedPress press = renvik::test::CheckPress(fields);
      if (!press.broken.empty()) Fail(input, press.broken);
    }
  }
  return 0;
}
