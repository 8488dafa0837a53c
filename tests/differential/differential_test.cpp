// Holds the conversions and the calculation to exactly what the frozen
// reference copy gives: the same reads and writes in the same order, the
// same field texts, the same boxes, the same failures, for a great many
// generated inputs. The generator starts from a fixed state, so a failure
// repeats; it reports the inputs that made it.
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "calc.h"
#include "numeric_text.h"
#include "reference_numeric_text.h"

namespace renvik::test {
namespace {

using F = FieldId;

constexpr std::size_t kFieldCount = std::size(kAllFields);
constexpr std::uint64_t kFirstState = 20261222;

// Enough to show the first faults without drowning the report.
constexpr int kMaxReported = 10;

// A field model that writes everything done to it into one log: each read,
// each write with its text, and (through Boxes) each box, so that two runs
// can be compared with one string comparison.
class LoggedFields : public StairFields {
 public:
  LoggedFields(const std::array<std::string, kFieldCount>& texts, bool residential,
               std::string& log)
      : m_texts(texts), m_isResidential(residential), m_log(log) {}

  std::string text(FieldId id) const override {
    m_log += 'r';
    m_log += static_cast<char>('0' + static_cast<int>(id));
    return m_texts[Index(id)];
  }
  void setText(FieldId id, const std::string& text) override {
    m_log += 'w';
    m_log += static_cast<char>('0' + static_cast<int>(id));
    m_log += text;
    m_log += '\0';
    m_texts[Index(id)] = text;
  }
  bool IsResidential() const override { return m_isResidential; }
  void setIsResidential(bool value) override { m_isResidential = value; }
  const std::array<std::string, kFieldCount>& texts() const { return m_texts; }

 private:
  static std::size_t Index(FieldId id) { return static_cast<std::size_t>(id); }
  std::array<std::string, kFieldCount> m_texts;
  bool m_isResidential;
  std::string& m_log;
};

// Answers boxes with OK, except that the box numbered `failAt` (from 1)
// throws, as a box that cannot be shown would.
ShowMessage Boxes(std::string& log, int failAt) {
  return [&log, failAt, shown = 0](const MessageRequest& request) mutable {
    log += 'b';
    log += request.title;
    log += '\1';
    log += request.text;
    log += static_cast<char>('0' + static_cast<int>(request.style));
    if (++shown == failAt) throw std::runtime_error("no display");
  };
}

std::string Decimal(std::size_t n) {
  char text[24];
  return std::string(text, std::to_chars(text, text + sizeof text, n).ptr);
}

// Field texts of every shape a user or a press can leave in a field.
class TextGenerator {
 public:
  explicit TextGenerator(std::uint64_t state) : m_random(state) {}

  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(m_random() % n); }
  bool OneIn(std::size_t n) { return Below(n) == 0; }

  template <std::size_t N>
  const char* Pick(const char* const (&texts)[N]) {
    return texts[Below(N)];
  }

  // A value written the way a user might: a chosen number of places, or
  // shortest, or with an exponent.
  std::string Written(double value) {
    char text[400];
    std::to_chars_result end{};
    switch (Below(6)) {
      case 0:
        end = std::to_chars(text, text + sizeof text, value);
        break;
      case 1:
        end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific,
                            static_cast<int>(Below(17)));
        break;
      default:
        end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed,
                            static_cast<int>(Below(10)));
        break;
    }
    std::string written(text, end.ptr);
    if (OneIn(10)) {
      // "e" as often as "E", a sign on the exponent or not.
      const std::size_t e = written.find('e');
      if (e != std::string::npos && OneIn(2)) written[e] = 'E';
      if (e != std::string::npos && written[e + 1] == '+' && OneIn(2)) written.erase(e + 1, 1);
    }
    return written;
  }

  // Near a whole number of risers for either type's divisor or threshold,
  // or for a Max Rise: where one more or one fewer riser is decided.
  std::string NearRiserBoundary() {
    static constexpr double kSteps[] = {8.001, 7.001, 8, 7, 4, 6, 6.5, 9, 7.5, 4.25};
    static constexpr double kNudges[] = {0, 1e-3, -1e-3, 1e-6, -1e-6, 1e-9, -1e-9, 5e-4, 0.01};
    const double step = kSteps[Below(std::size(kSteps))];
    const double risers = static_cast<double>(OneIn(20) ? Below(40000) : 1 + Below(60));
    double value = step * risers + kNudges[Below(std::size(kNudges))];
    if (OneIn(3)) value += static_cast<double>(Below(1000)) / 1000.0;
    if (OneIn(25)) value = -value;
    return Written(value);
  }

  std::string PlainNumber(double limit) {
    const double value = std::uniform_real_distribution<double>(0, limit)(m_random);
    return Written(OneIn(12) ? -value : value);
  }

  std::string WithExponent() {
    static const char* const kMantissas[] = {"1",   "1.08",      "108",       "0.108",
                                             "5",   "3.4028235", "3.4028236", "1.7976931348623157",
                                             "4.9", "2",         ".5"};
    static const char* const kExponents[] = {"0",
                                             "1",
                                             "2",
                                             "-1",
                                             "+2",
                                             "38",
                                             "39",
                                             "-38",
                                             "-45",
                                             "-46",
                                             "308",
                                             "309",
                                             "-324",
                                             "-325",
                                             "999",
                                             "-400",
                                             "99999999999999999999",
                                             "-99999999999999999999"};
    std::string text = Pick(kMantissas);
    text += OneIn(2) ? 'e' : 'E';
    text += Pick(kExponents);
    if (OneIn(8)) text.insert(0, "-");
    return text;
  }

  // A few digits scaled by any power of ten from 1E-30 to 1E+30, written
  // with an exponent or in full: where a conversion's exact shortcuts end.
  std::string ScaledDigits() {
    std::string digits = Decimal(1 + Below(OneIn(2) ? 99999999 : 99999999999999999));
    if (OneIn(2)) digits.insert(Below(digits.size() + 1), ".");
    const int exponent = static_cast<int>(Below(61)) - 30;
    if (OneIn(2)) {
      return digits + (OneIn(2) ? "e" : "E") +
             (exponent < 0 ? "-"
              : OneIn(2)   ? "+"
                           : "") +
             Decimal(static_cast<std::size_t>(exponent < 0 ? -exponent : exponent));
    }
    return exponent < 0 ? "0." + std::string(static_cast<std::size_t>(-exponent), '0') + digits
                        : digits + std::string(static_cast<std::size_t>(exponent), '0');
  }

  std::string Garbage() {
    static const char* const kGarbage[] = {"abc",
                                           "7in",
                                           "1.2.3",
                                           ".",
                                           "-",
                                           "+",
                                           "e",
                                           "1e",
                                           "e5",
                                           "--5",
                                           "+-5",
                                           "1e+",
                                           "1e-",
                                           "0x10",
                                           "&H10",
                                           "&O17",
                                           "1,5",
                                           "1 000",
                                           "nan",
                                           "inf",
                                           "-inf",
                                           "NaN",
                                           "\xef\xbc\x91",
                                           "\xff\xfe",
                                           "108\r",
                                           "\r\n",
                                           "1 1/8",
                                           "1.125in",
                                           "7.71\"",
                                           "'; --",
                                           "%s%n",
                                           "1..5",
                                           "5.",
                                           ".5e1",
                                           "1_000",
                                           "\x7f",
                                           "1e1e1",
                                           "\xd9\xa1\xd9\xa0\xd9\xa8"};
    std::string text = Pick(kGarbage);
    if (OneIn(10)) text.insert(Below(text.size() + 1), 1, '\0');
    return text;
  }

  std::string Huge() {
    static const char* const kHuge[] = {"262000",
                                        "262177",
                                        "262178",
                                        "229409",
                                        "229410",
                                        "300000",
                                        "32767",
                                        "32768",
                                        "-32768",
                                        "65535",
                                        "1e308",
                                        "-1e308",
                                        "1e38",
                                        "3.4028235e38",
                                        "1.7976931348623157e308",
                                        "1.7976931348623159e308",
                                        "-262000",
                                        "2.7e39"};
    if (OneIn(3)) {
      // Long runs of digits, with leading zeros or many places.
      std::string digits(1 + Below(400), '0');
      for (char& c : digits) c = static_cast<char>('0' + Below(10));
      if (OneIn(2)) digits.insert(Below(digits.size() + 1), ".");
      if (OneIn(3)) digits.insert(0, std::string(Below(50), '0'));
      return digits;
    }
    return Pick(kHuge);
  }

  // A fraction of an inch: the forms builders write, halves between two
  // doubles or singles, the largest parts, and the near-misses around them.
  std::string Fraction() {
    std::uint64_t denominator = OneIn(2) ? std::uint64_t{1} << Below(7) : 1 + Below(999999999);
    std::uint64_t numerator = Below(denominator);
    std::uint64_t whole = OneIn(3) ? Below(1000) : Below(1000000000);
    switch (Below(7)) {
      case 0: {
        // A half between two singles or two doubles: whole + numerator /
        // 2^places has `bits` bits, one more than the target holds, and its
        // last is set.
        const bool single = OneIn(2);
        const int bits = single ? 25 : 54;
        const int places = static_cast<int>(single ? 1 + Below(24) : 24 + Below(6));
        denominator = std::uint64_t{1} << places;
        numerator = Below(denominator) | 1;
        whole = std::uint64_t{1} << (bits - 1 - places);
        whole += Below(whole);
        break;
      }
      case 1:
        numerator = Below(1000000000);  // no whole number: any numerator
        break;
      case 2: {
        // A hair above a half between two singles, 1 / (denominator *
        // 2^places) above it, too little for a double to hold: rounded by
        // way of a double, it would fall on the half and go to the even one.
        const int places = static_cast<int>(1 + Below(23));
        const std::uint64_t mask = (std::uint64_t{1} << places) - 1;
        const std::uint64_t half = Below(std::uint64_t{1} << places) | 1;
        std::uint64_t inverse = half;  // of `half`, modulo 2^64, by Newton's steps
        for (int step = 0; step < 6; ++step) inverse *= 2 - half * inverse;
        // half * denominator + 1 is a multiple of 2^places.
        denominator = ((std::uint64_t{1} << 29) + Below(400000000)) & ~mask;
        denominator += (0 - inverse) & mask;
        numerator = (half * denominator + 1) >> places;
        whole = std::uint64_t{1} << (24 - places);
        whole += Below(whole);
        break;
      }
      default:
        break;
    }
    std::string text;
    const bool hasWhole = OneIn(4) || numerator < denominator;
    if (hasWhole && whole < 1000000000 && !OneIn(4)) {
      text = Decimal(whole) + (OneIn(4) ? "-" : OneIn(5) ? "  " : " ");
    }
    text += Decimal(numerator) + "/" + Decimal(denominator);
    if (OneIn(3)) return text;
    static const char* const kSigns[] = {"-", "+", " ", "- ", "--"};
    static const char* const kTails[] = {" ",  "  ", "/2", " in", "\"", "x",
                                         "\t", "\n", "0",  ".5",  "/",  " 1/2"};
    switch (Below(8)) {
      case 0:
        return Pick(kSigns) + text;
      case 1:
        return text + Pick(kTails);
      case 2: {
        // A blank, a slash or a digit where it does not belong.
        static const char* const kInserts[] = {" ", "/", "0", "-", "\t", "."};
        text.insert(Below(text.size() + 1), Pick(kInserts));
        return text;
      }
      case 3:
        text.erase(Below(text.size()), 1);
        return text;
      case 4:
        return Decimal(Below(10)) + " " + Decimal(1 + Below(16)) + "/" + Decimal(Below(17));
      default:
        return text;
    }
  }

  // Blanks and signs around or inside a text.
  std::string Dressed(std::string text) {
    static const char* const kBlanks[] = {" ", "  ", "\t", "\n", " \t "};
    switch (Below(8)) {
      case 0:
        return Pick(kBlanks) + text;
      case 1:
        return text + Pick(kBlanks);
      case 2:
        return Pick(kBlanks) + text + Pick(kBlanks);
      case 3:
        if (!text.empty()) text.insert(Below(text.size() + 1), Pick(kBlanks));
        return text;
      case 4:
        return (OneIn(2) ? "+" : "-") + text;
      default:
        return text;
    }
  }

  // Any text at all, drawn from every shape.
  std::string AnyText() {
    std::string text;
    switch (Below(14)) {
      case 0:
        return "";
      case 13:
        text = Fraction();
        break;
      case 12:
        text = ScaledDigits();
        break;
      case 1:
        text = Garbage();
        break;
      case 2:
        text = WithExponent();
        break;
      case 3:
        text = Huge();
        break;
      case 4:
      case 5:
        text = NearRiserBoundary();
        break;
      case 6:
        text = PlainNumber(20);
        break;
      case 7:
        text = PlainNumber(1000);
        break;
      case 8:
        text =
            Written(std::ldexp(static_cast<double>(Below(1 << 20)), -static_cast<int>(Below(12))));
        break;
      default:
        text = Decimal(Below(400));
        break;
    }
    return OneIn(3) ? Dressed(text) : text;
  }

  std::string TotalRise() {
    if (OneIn(5)) return AnyText();
    // Kept mostly below a few thousand risers, so that the long riser loops
    // stay a small share of the run time.
    if (OneIn(300)) return Huge();
    return NearRiserBoundary();
  }

  std::string MaxRise(bool residential) {
    static const char* const kMaxRises[] = {"8", "7",     "4",         "3",   "3.999", "4.0",
                                            "9", "6",     "6.5",       "100", "1e39",  "abc",
                                            "",  "8.001", "7.7142857", "0"};
    switch (Below(6)) {
      case 0:
        return Pick(kMaxRises);
      case 1:
        return AnyText();
      case 2:
        return Written(std::uniform_real_distribution<double>(3.5, 12)(m_random));
      default:
        return residential ? "8" : "7";
    }
  }

  // Mostly a run that fits the flight, near the run minimum or the design
  // limit, so that every check is met from both sides.
  std::string TotalRun(const std::string& totalRise, bool residential) {
    if (OneIn(5)) return AnyText();
    double rise = 0;
    try {
      rise = reference::StrictDouble(totalRise);
    } catch (const CalcError&) {
    }
    if (OneIn(3) || !(rise > 8 && rise < 10000)) {
      return Written(std::uniform_real_distribution<double>(-50, 700)(m_random));
    }
    const double maxRise = residential ? 8 : 7;
    const double treads = std::ceil(rise / maxRise) - 1 + static_cast<double>(Below(2));
    const double low = residential ? 8.9 : 10.9;
    return Written(treads * std::uniform_real_distribution<double>(low, low + 2)(m_random));
  }

  std::string TreadThick() {
    static const char* const kTreads[] = {
        "1.125",    "1",   "",      "abc",     "1 1/8", "1.125in", "0.75", "-1",
        "1e999",    "1.5", "0",     "\t1.125", "2",     "0.005",   "1.0",  "1.135",
        "99999999", "3/4", "1 9/8", "1-1/8",   "1/0",   "1 1/8 in"};
    return OneIn(3) ? AnyText() : Pick(kTreads);
  }

  std::mt19937_64& random() { return m_random; }

 private:
  std::mt19937_64 m_random;
};

struct Inputs {
  std::array<std::string, kFieldCount> texts;
  bool residential = true;
  int failAt = 0;  // the box that throws; 0 for none
};

Inputs GenerateInputs(TextGenerator& generate) {
  Inputs inputs;
  inputs.residential = generate.OneIn(2);
  inputs.texts[static_cast<std::size_t>(F::txtTotalRise)] = generate.TotalRise();
  inputs.texts[static_cast<std::size_t>(F::txtTotalRun)] = generate.TotalRun(
      inputs.texts[static_cast<std::size_t>(F::txtTotalRise)], inputs.residential);
  inputs.texts[static_cast<std::size_t>(F::txtMaxRise)] = generate.MaxRise(inputs.residential);
  inputs.texts[static_cast<std::size_t>(F::txtTreadThick)] = generate.TreadThick();
  // Results left by an earlier press, or anything at all: some roads keep them.
  for (FieldId id : {F::txtRise, F::txtRun, F::txtE, F::txtF, F::txtNoRisers, F::txtNoTreads}) {
    if (generate.OneIn(5)) inputs.texts[static_cast<std::size_t>(id)] = generate.AnyText();
  }
  if (generate.OneIn(25)) inputs.failAt = 1 + static_cast<int>(generate.Below(2));
  return inputs;
}

std::string Describe(const Inputs& inputs) {
  std::string text = inputs.residential ? "Residential" : "Commercial";
  for (FieldId id : kAllFields) {
    const std::string& field = inputs.texts[static_cast<std::size_t>(id)];
    if (field.empty()) continue;
    text += ", " + std::string(FieldName(id)) + " '" + field.substr(0, 60) + "'";
  }
  if (inputs.failAt != 0)
    text += ", box " + Decimal(static_cast<std::size_t>(inputs.failAt)) + " fails";
  return text;
}

// Where two logs first differ, readable.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  const auto around = [at](const std::string& log) {
    std::string part = log.substr(at < 20 ? 0 : at - 20, 80);
    for (char& c : part) {
      if (c == '\0') c = '|';
      if (c == '\1' || c == '\r') c = '/';
    }
    return part;
  };
  return "reference ..." + around(expected) + "...\n      new ..." + around(actual) + "...";
}

// Marks in a log of the roads a press can take; the last is none of them.
struct Road {
  const char* name;
  const char* mark;
};
const Road kRoads[] = {
    {"the Max Rise box", "bCode Violation!\1Rise must"},
    {"the run-minimum box", "bCode Violation!\1Run must"},
    {"the design box", "bDesign Violation!"},
    {"the invalid-entry box", "bERROR: Invalid Entry!"},
    {"no box", nullptr},
};

TEST(DifferentialTest, PressesMatchTheReference) {
  constexpr int kInputs = 1'000'000;
  TextGenerator generate(kFirstState);
  std::size_t roadCounts[std::size(kRoads)] = {};
  int reported = 0;
  std::string expectedLog;
  std::string actualLog;
  for (int round = 0; round < kInputs && reported < kMaxReported; ++round) {
    const Inputs inputs = GenerateInputs(generate);
    expectedLog.clear();
    actualLog.clear();
    LoggedFields expected(inputs.texts, inputs.residential, expectedLog);
    LoggedFields actual(inputs.texts, inputs.residential, actualLog);
    // A second press on what the first left is what a user who accepts a
    // proposal does; it reads back every result the first one wrote.
    for (int press = 0; press < 2; ++press) {
      reference::cmdCalculate_Click(expected, Boxes(expectedLog, inputs.failAt));
      cmdCalculate_Click(actual, Boxes(actualLog, inputs.failAt));
    }
    bool boxShown = false;
    for (std::size_t road = 0; road < std::size(kRoads); ++road) {
      const char* mark = kRoads[road].mark;
      if (mark != nullptr ? expectedLog.find(mark) != std::string::npos : !boxShown) {
        ++roadCounts[road];
        boxShown = true;
      }
    }
    if (expectedLog != actualLog || expected.texts() != actual.texts()) {
      ++reported;
      ADD_FAILURE() << "round " << round << ": " << Describe(inputs) << "\n"
                    << FirstDifference(expectedLog, actualLog);
    }
  }
  // So that a change to the generator that starves a road shows.
  std::cout << kInputs << " inputs, pressed twice each; inputs whose presses showed:\n";
  for (std::size_t road = 0; road < std::size(kRoads); ++road) {
    std::cout << "  " << kRoads[road].name << ": " << roadCounts[road] << "\n";
    EXPECT_GT(roadCounts[road], kInputs / 1000) << kRoads[road].name;
  }
}

// Either the value, or the failure it raised.
template <typename T>
struct Outcome {
  T value{};
  int failure = 0;
  bool operator==(const Outcome& other) const {
    if (failure != other.failure) return false;
    if constexpr (std::is_floating_point_v<T>) {
      // Bit for bit: the sign of a zero counts.
      return std::memcmp(&value, &other.value, sizeof value) == 0;
    } else {
      return value == other.value;
    }
  }
};

template <typename Function>
auto Try(Function function) -> Outcome<decltype(function())> {
  Outcome<decltype(function())> outcome;
  try {
    outcome.value = function();
  } catch (const CalcError& error) {
    outcome.failure = static_cast<int>(error.failure());
  }
  return outcome;
}

template <typename T>
std::string Show(const Outcome<T>& outcome) {
  if (outcome.failure != 0) return "failure " + Decimal(static_cast<std::size_t>(outcome.failure));
  if constexpr (std::is_floating_point_v<T>) {
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, outcome.value).ptr);
  } else {
    return "'" + outcome.value + "'";
  }
}

#define EXPECT_SAME(what, input, reference_call, new_call)                                     \
  do {                                                                                         \
    const auto expected = Try([&] { return reference_call; });                                 \
    const auto actual = Try([&] { return new_call; });                                         \
    if (!(expected == actual) && reported < kMaxReported) {                                    \
      ++reported;                                                                              \
      ADD_FAILURE() << what << " of " << input << ": reference " << Show(expected) << ", new " \
                    << Show(actual);                                                           \
    }                                                                                          \
  } while (false)

TEST(DifferentialTest, ReadingTextsMatchesTheReference) {
  constexpr int kTexts = 1'000'000;
  TextGenerator generate(kFirstState + 1);
  int reported = 0;
  for (int round = 0; round < kTexts; ++round) {
    const std::string text = generate.AnyText();
    const std::string quoted = "'" + text.substr(0, 60) + "'";
    EXPECT_SAME("StrictDouble", quoted, reference::StrictDouble(text), StrictDouble(text));
    EXPECT_SAME("StrictSingle", quoted, reference::StrictSingle(text), StrictSingle(text));
    EXPECT_SAME("LeadingValue", quoted, reference::LeadingValue(text), LeadingValue(text));
    EXPECT_SAME("FormatTwoPlaces", quoted, reference::FormatTwoPlaces(text), FormatTwoPlaces(text));
  }
}

template <typename T, typename Bits>
T FromBits(Bits bits) {
  T value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Values the calculation writes: quotients of a few digits by small counts,
// sums and differences of two-place values, and halves that lie exactly
// between two results.
template <typename T>
T CalculationLike(TextGenerator& generate) {
  std::mt19937_64& random = generate.random();
  switch (generate.Below(5)) {
    case 0:
      return static_cast<T>(static_cast<double>(random() % 400000) / 1000.0 /
                            static_cast<double>(1 + random() % 300));
    case 1:
      return static_cast<T>(static_cast<double>(random() % 2000) / 100.0 +
                            static_cast<double>(random() % 3000) / 1000.0 *
                                (random() % 2 ? 1 : -1));
    case 2:
      // A dyadic value with as many digits as the text keeps, plus a half.
      return static_cast<T>(
          std::ldexp(static_cast<double>(random() % (std::uint64_t{1} << 40)) + 0.5,
                     -static_cast<int>(random() % 60)));
    case 3:
      return static_cast<T>(
          std::ldexp(static_cast<double>(random() | 1), static_cast<int>(random() % 120) - 100));
    default:
      return static_cast<T>(std::uniform_real_distribution<double>(-1e6, 1e6)(random));
  }
}

TEST(DifferentialTest, WritingNumbersMatchesTheReference) {
  constexpr int kValues = 1'000'000;
  TextGenerator generate(kFirstState + 2);
  std::mt19937_64& random = generate.random();
  int reported = 0;
  for (int round = 0; round < kValues; ++round) {
    // Every bit pattern is as likely as any other half the time: all
    // magnitudes, subnormals, infinities and NaNs.
    const bool anyBits = generate.OneIn(2);
    const float single = anyBits ? FromBits<float>(static_cast<std::uint32_t>(random()))
                                 : CalculationLike<float>(generate);
    const double value = anyBits ? FromBits<double>(random()) : CalculationLike<double>(generate);
    char text[64];
    const std::string singleText(text, std::to_chars(text, text + sizeof text, single).ptr);
    const std::string doubleText(text, std::to_chars(text, text + sizeof text, value).ptr);

    EXPECT_SAME("TextOfSingle", singleText, reference::TextOfSingle(single), TextOfSingle(single));
    EXPECT_SAME("TextOfDouble", doubleText, reference::TextOfDouble(value), TextOfDouble(value));
    EXPECT_SAME("TwoPlacesOfSingle", singleText,
                reference::FormatTwoPlaces(reference::TextOfSingle(single)),
                TwoPlacesOfSingle(single));
    EXPECT_SAME("TwoPlacesOfDouble", doubleText,
                reference::FormatTwoPlaces(reference::TextOfDouble(value)),
                TwoPlacesOfDouble(value));
    EXPECT_SAME("RoundedWhole", singleText, reference::StrictSingle(reference::FormatWhole(single)),
                RoundedWhole(single));
  }
}

}  // namespace
}  // namespace renvik::test
