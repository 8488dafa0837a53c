// Whatever the ten fields hold, a press of Calculate returns, shows only the
// program's own boxes, changes the inputs only where the rules allow, and
// leaves every result either empty or in its display form.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>

#include "memory_fields.h"
#include "numeric_text.h"
#include "press_invariants.h"

namespace renvik::test {
namespace {

using F = FieldId;

// One press, every broken rule a test failure; returns the titles of the boxes.
std::vector<std::string> PressAndCheck(MemoryFields& fields) {
  const CheckedPress press = CheckPress(fields);
  for (const std::string& broken : press.broken) ADD_FAILURE() << broken;
  return press.titles;
}

std::vector<std::string> HostileTexts() {
  std::vector<std::string> texts = {
      "",
      " ",
      "\t",
      std::string(1, '\0'),
      std::string("108\0", 4),
      std::string("\0"
                  "108",
                  4),
      "\xff\xfe\xfd",
      "\xc3\x28",                              // a broken two-byte sequence
      "\xef\xbc\x91\xef\xbc\x90\xef\xbc\x98",  // 108 in full-width digits
      "\x01\x02\x1b[2J\x7f",
      "\r\n",
      "108\r",
      "1e308",
      "-1e308",
      "1.7976931348623157e308",
      "1.7976931348623159e308",
      "4.9e-324",
      "2e-324",
      "1e-400",
      "3.4028235e38",
      "3.40282356e38",
      "3.4028236e38",
      "1e39",
      "1.1754944e-38",
      "1e-45",
      "1e99999999999999999999",
      "1e-99999999999999999999",
      "-0",
      "+0",
      ".",
      "-",
      "e",
      "1e",
      "inf",
      "-inf",
      "nan",
      "0x1p3",
      "&H10",
      "1,5",
      "8.001",
      "7.001",
      "4",
      "3.9999999999999999999",
      "32767",
      "262177",
      "262178",
      "229409",
      "-112.01",
      "-262000",
      "%s%s%n",
      "'; DROP TABLE stairs; --",
      "1 1/8",
      "1 9/8",
      "1/0",
      "/",
      "-108 1/2",
      "999999999 999999998/999999999",
      "1/999999999",
      "262177 1/2",
      "3 63/64",
      "1 1/8/2",
  };
  texts.push_back(std::string(2 << 20, '9'));  // megabytes of digits
  texts.push_back("0." + std::string(2 << 20, '0') + "1");
  texts.push_back("108" + std::string(1 << 20, ' '));
  texts.push_back(std::string(1 << 20, '0') + "108");
  texts.push_back("4." + std::string(1 << 20, '0'));  // Max Rise 4, a megabyte long
  texts.push_back("108 1/2" + std::string(1 << 20, ' '));
  texts.push_back(std::string(1 << 20, '/'));
  return texts;
}

TEST(HostileInputTest, AnyTextInAnyField) {
  const std::vector<std::string> texts = HostileTexts();
  for (bool residential : {true, false}) {
    for (FieldId id : kAllFields) {
      for (const std::string& text : texts) {
        SCOPED_TRACE(testing::Message()
                     << FieldName(id) << " = '" << text.substr(0, 40) << "' (" << text.size()
                     << " bytes)" << (residential ? " Residential" : " Commercial"));
        MemoryFields fields = MemoryFields::AtStart();
        if (!residential) optCommercial_Click(fields);
        fields.set(id, text);
        PressAndCheck(fields);
      }
    }
  }
}

// Choosing a stair type sets the type and its Max Rise and nothing else,
// whatever the fields hold.
TEST(HostileInputTest, ChoosingATypeOverAnyText) {
  const std::vector<std::string> texts = HostileTexts();
  for (bool residential : {true, false}) {
    for (FieldId id : kAllFields) {
      for (const std::string& text : texts) {
        SCOPED_TRACE(testing::Message() << FieldName(id) << " = '" << text.substr(0, 40) << "' ("
                                        << text.size() << " bytes)");
        MemoryFields fields = MemoryFields::AtStart();
        fields.set(id, text);
        for (const std::string& broken : CheckTypeSelection(fields, residential)) {
          ADD_FAILURE() << broken;
        }
      }
    }
  }
}

// Texts made of the characters numbers are made of, in random order, in
// every field at once; the generator always starts the same way, so that a
// failure repeats.
TEST(HostileInputTest, RandomNumberLikeTexts) {
  std::mt19937 random(20261222);
  const std::string alphabet = "0123456789012345678901234567890123456789.-+eE \t\n//";
  auto randomText = [&] {
    std::string text;
    const std::size_t length = random() % 12;
    for (std::size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    return text;
  };
  auto randomNumber = [&](int maxValue) {
    std::string text = TextOfInteger(static_cast<Integer>(random() % maxValue));
    if (random() % 2) text += "." + TextOfInteger(static_cast<Integer>(random() % 1000));
    if (random() % 8 == 0) text.insert(0, "-");
    return text;
  };
  for (int round = 0; round < 20000; ++round) {
    SCOPED_TRACE(round);
    MemoryFields fields;
    fields.setIsResidential(random() % 2);
    for (FieldId id : kAllFields) {
      fields.set(
          id, random() % 4 == 0 ? randomText() : randomNumber(id == F::txtTotalRise ? 30000 : 300));
    }
    PressAndCheck(fields);
    PressAndCheck(fields);  // and once more on what the first press left
  }
}

// Every press of plausible inputs that ends without a box leaves a complete,
// consistent set of results: the whole family of flights of whole inches,
// Total Rise 9 to 400 and Total Run 50 to 600, of both types. A failure
// names the first flight that breaks each rule.
TEST(HostileInputTest, PlausibleFlightsAreConsistent) {
  int flights = 0;
  int calculated = 0;
  std::map<std::string, std::string> firstBreak;
  auto check = [&](bool holds, const char* rule, const std::string& flight) {
    if (!holds) firstBreak.emplace(rule, flight);
  };
  for (bool residential : {true, false}) {
    for (int totalRise = 9; totalRise <= 400; ++totalRise) {
      for (int totalRun = 50; totalRun <= 600; ++totalRun) {
        MemoryFields fields = MemoryFields::AtStart();
        if (!residential) optCommercial_Click(fields);
        fields.set(F::txtTotalRise, TextOfInteger(static_cast<Integer>(totalRise)));
        fields.set(F::txtTotalRun, TextOfInteger(static_cast<Integer>(totalRun)));
        bool boxShown = false;
        cmdCalculate_Click(fields, [&](const MessageRequest&) { boxShown = true; });
        ++flights;
        if (boxShown) continue;
        ++calculated;
        const std::string flight = std::string(residential ? "Residential " : "Commercial ") +
                                   std::to_string(totalRise) + " / " + std::to_string(totalRun);
        const double rise = StrictDouble(fields[F::txtRise]);
        const double run = StrictDouble(fields[F::txtRun]);
        const int risers = static_cast<int>(StrictDouble(fields[F::txtNoRisers]));
        check(rise <= (residential ? 8.0 : 7.0), "the rise is within Max Rise", flight);
        check(run >= (residential ? 9.0 : 11.0), "the run is at least the minimum", flight);
        check(rise + run <= 18.0 + 1e-9, "rise plus run is at most 18", flight);
        check(StrictDouble(fields[F::txtNoTreads]) == risers - 1, "one tread fewer than risers",
              flight);
        check(std::abs(rise * risers - totalRise) <= 0.005 * risers + 1e-9,
              "the risers make up the Total Rise", flight);
        check(!fields[F::txtE].empty() && !fields[F::txtF].empty(), "E and F are shown", flight);
      }
    }
  }
  for (const auto& [rule, flight] : firstBreak) ADD_FAILURE() << rule << ": broken by " << flight;
  // The family reaches the calculated road, not only the boxes.
  EXPECT_GT(calculated, flights / 100) << calculated << " of " << flights << " calculated";
}

}  // namespace
}  // namespace renvik::test
