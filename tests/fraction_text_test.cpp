// Inch fractions in every reader: the forms builders write, the near-misses
// that stay invalid entries, and the one rounding of the exact value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "failure_of.h"
#include "numeric_text.h"

namespace renvik {
namespace {

using test::FailureOf;

// Values that a single holds exactly, so every reader gives the same one.
struct FormCase {
  std::string text;
  double value;
};

TEST(FractionTextTest, EveryReaderReadsTheForms) {
  const FormCase cases[] = {
      {"1 1/8", 1.125},
      {"1-1/8", 1.125},
      {"7/16", 0.4375},
      {"108 1/2", 108.5},
      {" 3/4 ", 0.75},
      {"11/8", 1.375},
      {"-1 1/8", -1.125},
      {"+1 1/8", 1.125},
      {"-7/16", -0.4375},
      {"-1-1/8", -1.125},
      {"1   1/8", 1.125},
      {"   108 15/16   ", 108.9375},
      {"0/8", 0},
      {"1 0/8", 1},
      {"0 1/2", 0.5},
      {"0-1/2", 0.5},
      {"16/16", 1},
      {"999999999/999999999", 1},
      {"000000001/000000002", 0.5},  // nine digits, leading zeros counted
      {"1 000000001/000000008", 1.125},
      {"000000001 1/8", 1.125},
      {"4095 255/256", 4095.99609375},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE("'" + c.text + "'");
    EXPECT_EQ(StrictDouble(c.text), c.value);
    EXPECT_EQ(StrictSingle(c.text), static_cast<float>(c.value));
    EXPECT_EQ(LeadingValue(c.text), c.value);
  }
  EXPECT_TRUE(std::signbit(StrictDouble("-0/8")));  // as "-0" reads
}

// What is not wholly the form: every strict reader refuses it; the lenient
// reader takes the fraction at the start, or refuses the text when none can
// be read there, never reading a wrong number out of it.
struct NearMissCase {
  std::string text;
  std::optional<double> lenient;  // nothing: TypeMismatch
};

TEST(FractionTextTest, NearMissesAreInvalidEntries) {
  const NearMissCase cases[] = {
      {"1 1/0", std::nullopt},
      {"1/0", std::nullopt},
      {"0/0", std::nullopt},
      {"1 9/8", std::nullopt},
      {"1 8/8", std::nullopt},  // after a whole number, a proper fraction only
      {"1-9/8", std::nullopt},
      {"1 1/", std::nullopt},
      {"1/", std::nullopt},
      {"/8", std::nullopt},
      {"/", std::nullopt},
      {"1//8", std::nullopt},
      {"1 1 / 8", std::nullopt},
      {"1 1 /8", std::nullopt},
      {"1 1/ 8", std::nullopt},
      {"1 /8", std::nullopt},
      {"1 - 1/8", std::nullopt},
      {"1- 1/8", std::nullopt},
      {"1 -1/8", std::nullopt},
      {"1--1/8", std::nullopt},
      {"- 1/8", std::nullopt},
      {"+-1/8", std::nullopt},
      {"--1/8", std::nullopt},
      {"1 2 3/4", std::nullopt},
      {"1\t1/8", std::nullopt},  // only spaces stand between the whole number and the fraction
      {"1.5/2", std::nullopt},
      {"1 1.5/2", std::nullopt},
      {"1/2.5", 0.5},
      {"1e1/2", std::nullopt},
      {"abc 1/2", std::nullopt},
      {"in 1/2", std::nullopt},
      {"1.125 3/4", std::nullopt},
      {"1234567890/3", std::nullopt},  // ten digits
      {"1/1234567890", std::nullopt},
      {"1 1/1234567890", std::nullopt},
      {"1 1234567890/2000000000", std::nullopt},
      {"1234567890 1/2", std::nullopt},
      {"0000000001/2", std::nullopt},
      {"7 692342045/1000000003", std::nullopt},
      {"1 1/8/2", 1.125},
      {"1 1/8 in", 1.125},
      {"1 1/8\"", 1.125},
      {"1 1/8x", 1.125},
      {"1/2/3", 0.5},
      {"3/4-1/2", 0.75},
      {"1/8 1/2", 0.125},
      {"1 1/8.5", 1.125},
      {"\t 1 1/8", 1.125},  // the blanks the lenient reading skips
      {"\n1/2\n", 0.5},
      {std::string("1 1/8\0", 6), 1.125},
      {std::string("1\0 1/8", 6), std::nullopt},
  };
  for (const NearMissCase& c : cases) {
    SCOPED_TRACE("'" + c.text + "'");
    EXPECT_EQ(FailureOf([&] { StrictDouble(c.text); }), CalcFailure::TypeMismatch);
    EXPECT_EQ(FailureOf([&] { StrictSingle(c.text); }), CalcFailure::TypeMismatch);
    if (c.lenient) {
      EXPECT_EQ(LeadingValue(c.text), *c.lenient);
    } else {
      EXPECT_EQ(FailureOf([&] { LeadingValue(c.text); }), CalcFailure::TypeMismatch);
    }
  }
}

TEST(FractionTextTest, TextsWithoutASlashReadAsBefore) {
  EXPECT_EQ(LeadingValue("1.125in"), 1.125);
  EXPECT_EQ(LeadingValue("abc"), 0);
  EXPECT_EQ(LeadingValue("1 1 8"), 118);
  EXPECT_EQ(FailureOf([] { StrictDouble("1 1 8"); }), CalcFailure::TypeMismatch);
  EXPECT_EQ(FailureOf([] { StrictDouble("1-1"); }), CalcFailure::TypeMismatch);
}

// The exact value rounded once to the target, halves to the even one. The
// expected values are written bit for bit; the comments say what a rounding
// that went another way would give.
struct RoundingCase {
  const char* text;
  double nearestDouble;
  float nearestSingle;
};

TEST(FractionTextTest, TheExactValueIsRoundedOnce) {
  const RoundingCase cases[] = {
      // 5/3, not 1 + 2.0/3 (0x1.aaaaaaaaaaaaap+0).
      {"1 2/3", 0x1.aaaaaaaaaaaabp+0, 0x1.aaaaaap+0F},
      // 2^24 + 2^-29 lies halfway between two doubles: the even one, below.
      {"16777216 1/536870912", 0x1p+24, 0x1p+24F},
      // 2^24 + 3 * 2^-29, halfway again: the even one is now above.
      {"16777216 3/536870912", 0x1.0000000000002p+24, 0x1p+24F},
      // A hair above and below the first half: up and down, not to the even.
      {"16777216 1/536870911", 0x1.0000000000001p+24, 0x1p+24F},
      {"16777216 1/536870913", 0x1p+24, 0x1p+24F},
      // 1 + 2^-24 lies halfway between two singles: to the even one, 1.
      {"1 1/16777216", 0x1.000001p+0, 0x1p+0F},
      {"1 3/16777216", 0x1.000003p+0, 0x1.000004p+0F},
      // 1 + 2^-24 + 2^-24 / 989855743: the nearest double is the half
      // itself, which rounded again to single would give 1.
      {"1 59/989855743", 0x1.000001p+0, 0x1.000002p+0F},
      // The single nearest the rational (7.692342281...), not the single
      // nearest its double (7.692341805...), which is a half again.
      {"7 372913815/538626563", 0x1.ec4f55p+2, 0x1.ec4f56p+2F},
      // The largest parts: a numerator of almost 2^60.
      {"999999999 999999998/999999999", 1e9, 1e9F},
      {"999999999/1", 999999999, 1e9F},
      {"1/999999999", 0x1.12e0be870a00cp-30, 0x1.12e0bep-30F},
      {"-1 2/3", -0x1.aaaaaaaaaaaabp+0, -0x1.aaaaaap+0F},
  };
  for (const RoundingCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StrictDouble(c.text), c.nearestDouble);
    EXPECT_EQ(LeadingValue(c.text), c.nearestDouble);
    EXPECT_EQ(StrictSingle(c.text), c.nearestSingle);
  }
}

std::string Decimal(std::uint64_t n) { return std::to_string(n); }

// Where the numerator and denominator are exact in the target, one IEEE
// division rounds their quotient once, correctly: a second opinion on many
// fractions of every size.
TEST(FractionTextTest, AgreesWithOneIeeeDivision) {
  std::mt19937_64 random(20261224);
  const auto below = [&](std::uint64_t n) { return random() % n; };
  for (int round = 0; round < 200000; ++round) {
    const bool single = round % 2 == 1;
    const std::uint64_t limit = single ? std::uint64_t{1} << 24 : std::uint64_t{1} << 53;
    const std::uint64_t mostDigits = 999999999;
    const std::uint64_t bound = std::min(limit - 1, mostDigits);
    // A small denominator half the time, as builders write; any at all otherwise.
    const std::uint64_t denominator = 1 + below(round % 4 < 2 ? 64 : bound);
    std::string text;
    std::uint64_t numerator;
    if (below(2) == 0) {
      numerator = below(bound + 1);
      text = Decimal(numerator) + "/" + Decimal(denominator);
    } else {
      const std::uint64_t wholes = std::min(mostDigits, (limit - 1) / denominator - 1);
      const std::uint64_t whole = below(wholes + 1);
      const std::uint64_t part = below(denominator);
      numerator = whole * denominator + part;
      text =
          Decimal(whole) + (below(2) == 0 ? " " : "-") + Decimal(part) + "/" + Decimal(denominator);
    }
    SCOPED_TRACE(text);
    if (single) {
      ASSERT_EQ(StrictSingle(text),
                static_cast<float>(numerator) / static_cast<float>(denominator));
    } else {
      ASSERT_EQ(StrictDouble(text),
                static_cast<double>(numerator) / static_cast<double>(denominator));
    }
  }
}

}  // namespace
}  // namespace renvik
