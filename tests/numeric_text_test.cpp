// The conversions between field text and numbers, the display patterns, and
// the failures they raise.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "failure_of.h"
#include "numeric_text.h"

namespace renvik {
namespace {

using test::FailureOf;

// The failures carry their error numbers.
static_assert(static_cast<int>(CalcFailure::TypeMismatch) == 13);
static_assert(static_cast<int>(CalcFailure::Overflow) == 6);
static_assert(static_cast<int>(CalcFailure::DivisionByZero) == 11);

TEST(CalcFailureTest, SaysItsNameAndNumber) {
  EXPECT_STREQ(CalcError(CalcFailure::Overflow).what(), "Overflow (6)");
}

struct ParseCase {
  const char* text;
  double value;
};

TEST(StrictDoubleTest, ReadsTheCommonSyntax) {
  const ParseCase cases[] = {
      {"108", 108},
      {" 1.125 ", 1.125},
      {"-108", -108},
      {"+8", 8},
      {"   7", 7},
      {"7   ", 7},
      {"1.", 1},
      {".5", 0.5},
      {"-.5", -0.5},
      {"1e3", 1000},
      {"1E3", 1000},
      {"2.5e-1", 0.25},
      {"1.e2", 100},
      {".5E+1", 5},
      {"007", 7},
      {"0", 0},
      {"8.001", 8.001},
      {"1.7976931348623157e308", std::numeric_limits<double>::max()},
      {"4.9e-324", std::numeric_limits<double>::denorm_min()},
      // Too small for a double: IEEE rounding gives zero, not a failure.
      {"1e-400", 0},
      {"0e999999999999999999999", 0},
      {"1e-99999999999999999999", 0},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StrictDouble(c.text), c.value);
  }
}

TEST(StrictDoubleTest, ReadsManyDigitsCorrectlyRounded) {
  // 0.1 written with a megabyte of trailing zeros still reads as 0.1.
  std::string text = "0.1" + std::string(1 << 20, '0');
  EXPECT_EQ(StrictDouble(text), 0.1);
  text = std::string(1 << 20, '0') + "108";
  EXPECT_EQ(StrictDouble(text), 108);
}

struct FailCase {
  std::string text;
  CalcFailure failure;
};

TEST(StrictDoubleTest, RejectsWhatIsNotANumber) {
  const FailCase cases[] = {
      {"", CalcFailure::TypeMismatch},
      {"   ", CalcFailure::TypeMismatch},
      {"abc", CalcFailure::TypeMismatch},
      {"7in", CalcFailure::TypeMismatch},
      {".", CalcFailure::TypeMismatch},
      {"-", CalcFailure::TypeMismatch},
      {"+-1", CalcFailure::TypeMismatch},
      {"- 1", CalcFailure::TypeMismatch},
      {"1.2.3", CalcFailure::TypeMismatch},
      {"1e", CalcFailure::TypeMismatch},
      {"1e+", CalcFailure::TypeMismatch},
      {"e5", CalcFailure::TypeMismatch},
      {"1 1 / 8", CalcFailure::TypeMismatch},
      {"1,5", CalcFailure::TypeMismatch},
      {"1,000", CalcFailure::TypeMismatch},
      {"$5", CalcFailure::TypeMismatch},
      {"&H10", CalcFailure::TypeMismatch},
      {"0x10", CalcFailure::TypeMismatch},
      {"inf", CalcFailure::TypeMismatch},
      {"nan", CalcFailure::TypeMismatch},
      {"infinity", CalcFailure::TypeMismatch},
      {"\t7", CalcFailure::TypeMismatch},
      {"7\n", CalcFailure::TypeMismatch},
      {std::string("7\0", 2), CalcFailure::TypeMismatch},
      {"\xef\xbc\x91", CalcFailure::TypeMismatch},  // a full-width digit one
      {"\xff\xfe", CalcFailure::TypeMismatch},
      {"1e999", CalcFailure::Overflow},
      {"-1e999", CalcFailure::Overflow},
      {"1.7976931348623159e308", CalcFailure::Overflow},
      {"1" + std::string(400, '0'), CalcFailure::Overflow},
      {"0.000001e99999999999999999", CalcFailure::Overflow},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FailureOf([&] { StrictDouble(c.text); }), c.failure);
  }
}

TEST(StrictSingleTest, RoundsTheDecimalValueOnceToSingle) {
  EXPECT_EQ(StrictSingle("8"), 8.0f);
  EXPECT_EQ(StrictSingle(" 7.5 "), 7.5f);
  EXPECT_EQ(StrictSingle("0.1"), 0.1f);
  EXPECT_EQ(StrictSingle("3.4028235e38"), std::numeric_limits<float>::max());
  // Just below the halfway point to infinity still rounds to the largest single.
  EXPECT_EQ(StrictSingle("3.40282356e38"), std::numeric_limits<float>::max());
  EXPECT_EQ(StrictSingle("1e-50"), 0.0f);
  // Just above the halfway point between 1 and the next single. Rounding
  // through a double first lands exactly on the half and gives 1.
  EXPECT_EQ(StrictSingle("1.000000059604644775390625000001"), 1.00000012f);
  EXPECT_EQ(StrictSingle("1.0000000596046447753906249"), 1.0f);
}

TEST(StrictSingleTest, FailsBeyondTheSingleRange) {
  const FailCase cases[] = {
      {"1e39", CalcFailure::Overflow},         {"-1e39", CalcFailure::Overflow},
      {"3.4028236e38", CalcFailure::Overflow}, {"1e999", CalcFailure::Overflow},
      {"", CalcFailure::TypeMismatch},         {"8in", CalcFailure::TypeMismatch},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FailureOf([&] { StrictSingle(c.text); }), c.failure);
  }
}

TEST(LeadingValueTest, ReadsTheNumberAtTheStart) {
  const ParseCase cases[] = {
      {"1.125", 1.125},
      {"", 0},
      {"   ", 0},
      {"abc", 0},
      {"7.71in", 7.71},
      {"1 1/8", 1.125},  // a fraction, not the digits around its blank
      {"\t 1\n2 . 5", 12.5},
      {"- 5", -5},
      {"+3", 3},
      {".5", 0.5},
      {".", 0},
      {"-", 0},
      {"--5", 0},
      {"1.2.3", 1.2},
      {"7e", 7},
      {"7e+", 7},
      {"7e2x", 700},
      {"7 e 2", 700},
      {"7,5", 7},
      {"1\r2", 1},  // a carriage return is not skipped
      {"&H10", 0},
      {"1e-400", 0},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LeadingValue(c.text), c.value);
  }
}

TEST(LeadingValueTest, OverflowsBeyondTheDoubleRange) {
  EXPECT_EQ(FailureOf([] { LeadingValue("1e999 in"); }), CalcFailure::Overflow);
}

TEST(WholePartTest, RoundsDownAndKeepsTheType) {
  EXPECT_EQ(WholePart(13.498), 13.0);
  EXPECT_EQ(WholePart(0.9998), 0.0);
  EXPECT_EQ(WholePart(-13.498), -14.0);
  EXPECT_EQ(WholePart(-0.5), -1.0);
  static_assert(std::is_same_v<decltype(WholePart(1.5f)), float>);
  EXPECT_EQ(WholePart(13.49831f), 13.0f);
}

TEST(WholeToIntegerTest, ChecksTheSixteenBitRange) {
  EXPECT_EQ(WholeToInteger(32767.9), 32767);
  EXPECT_EQ(WholeToInteger(-32768.0), -32768);
  EXPECT_EQ(WholeToInteger(-0.5), -1);
  EXPECT_EQ(WholeToInteger(13.49831), 13);
  EXPECT_EQ(FailureOf([] { WholeToInteger(32768); }), CalcFailure::Overflow);
  EXPECT_EQ(FailureOf([] { WholeToInteger(-32768.5); }), CalcFailure::Overflow);
  EXPECT_EQ(FailureOf([] { WholeToInteger(1e300); }), CalcFailure::Overflow);
}

TEST(RoundToSingleTest, OverflowsOnlyWhereRoundingGivesInfinity) {
  const double maxSingle = std::numeric_limits<float>::max();
  EXPECT_EQ(TextOfSingle(RoundToSingle(108 / 8.001)), "13.49831");
  EXPECT_EQ(RoundToSingle(104.0129999 / 8.001), 13.0f);  // 12.9999999875 in double
  EXPECT_EQ(RoundToSingle(maxSingle), std::numeric_limits<float>::max());
  EXPECT_EQ(RoundToSingle(-(maxSingle + 0x1p102)), -std::numeric_limits<float>::max());
  EXPECT_EQ(FailureOf([&] { RoundToSingle(maxSingle + 0x1p103); }), CalcFailure::Overflow);
  EXPECT_EQ(FailureOf([] { RoundToSingle(1e39); }), CalcFailure::Overflow);
  EXPECT_EQ(FailureOf([] { RoundToSingle(-1e39); }), CalcFailure::Overflow);
  EXPECT_EQ(RoundToSingle(1e-50), 0.0f);
}

TEST(ArithmeticTest, DivisionByZeroAndOverflow) {
  EXPECT_EQ(Divide(132, 13), 132.0 / 13);
  EXPECT_EQ(FailureOf([] { Divide(108, 0); }), CalcFailure::DivisionByZero);
  EXPECT_EQ(FailureOf([] { Divide(-108, 0); }), CalcFailure::DivisionByZero);
  EXPECT_EQ(FailureOf([] { Divide(0, 0); }), CalcFailure::Overflow);
  EXPECT_EQ(FailureOf([] { Divide(0, -0.0); }), CalcFailure::Overflow);
  EXPECT_EQ(FailureOf([] { Divide(1e300, 1e-300); }), CalcFailure::Overflow);
  EXPECT_EQ(FailureOf([] { Multiply(1e300, 1e300); }), CalcFailure::Overflow);
  EXPECT_EQ(FailureOf([] { Add(1.7e308, 1.7e308); }), CalcFailure::Overflow);
  EXPECT_EQ(FailureOf([] { Subtract(-1.7e308, 1.7e308); }), CalcFailure::Overflow);
  EXPECT_EQ(Subtract(7.71, 1.125), 7.71 - 1.125);
}

TEST(ArithmeticTest, IntegerSubtractionStaysInRange) {
  EXPECT_EQ(SubtractInteger(14, 1), 13);
  EXPECT_EQ(SubtractInteger(-32767, 1), -32768);
  EXPECT_EQ(FailureOf([] { SubtractInteger(-32768, 1); }), CalcFailure::Overflow);
}

TEST(TextOfIntegerTest, WritesDecimalDigits) {
  EXPECT_EQ(TextOfInteger(14), "14");
  EXPECT_EQ(TextOfInteger(-15), "-15");
  EXPECT_EQ(TextOfInteger(0), "0");
  EXPECT_EQ(TextOfInteger(-32768), "-32768");
  EXPECT_EQ(TextOfInteger(32767), "32767");
}

struct SingleTextCase {
  float value;
  const char* text;
};

TEST(TextOfSingleTest, SevenSignificantDigits) {
  const SingleTextCase cases[] = {
      {117, "117"},
      {7.7142857f, "7.714286"},
      {0.5f, "0.5"},
      {-135, "-135"},
      {0, "0"},
      {-0.0f, "0"},
      {4.0005f, "4.0005"},
      {130, "130"},
      {1234567, "1234567"},
      {9999999, "9999999"},
      {0.1f, "0.1"},
      {0.00001f, "0.00001"},
      // Where seven digits cannot show the value plainly, an exponent does.
      {12345678, "1.234568E+07"},
      {1e20f, "1E+20"},
      {-3.4028235e38f, "-3.402823E+38"},
      {0.000001f, "1E-06"},
      {1.5e-30f, "1.5E-30"},
      {1e-45f, "1.401298E-45"},  // the least subnormal, written in full precision
  };
  for (const SingleTextCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextOfSingle(c.value), c.text);
  }
}

struct DoubleTextCase {
  double value;
  const char* text;
};

TEST(TextOfDoubleTest, FifteenSignificantDigits) {
  const DoubleTextCase cases[] = {
      {132.0 / 13, "10.1538461538462"},
      {8, "8"},
      {7, "7"},
      {7.71 + 1.125, "8.835"},
      {7.71 - 1.125, "6.585"},
      {-100.0 / 13, "-7.69230769230769"},
      {0.1 + 0.2, "0.3"},
      {123456789012345, "123456789012345"},
      {1234567890123456, "1.23456789012346E+15"},
      {1e300, "1E+300"},
      {2.5e-7, "2.5E-07"},
  };
  for (const DoubleTextCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextOfDouble(c.value), c.text);
  }
}

TEST(TextOfDoubleTest, ExponentFormsReadBack) {
  for (double value : {1e300, -2.5e-7, 1234567890123456.0, 4.9e-324}) {
    SCOPED_TRACE(value);
    const std::string text = TextOfDouble(value);
    EXPECT_NEAR(StrictDouble(text), value, std::fabs(value) * 1e-14);
  }
}

struct FormatCase {
  const char* text;
  const char* shown;
};

TEST(FormatTwoPlacesTest, AtLeastOneDigitEachSideOfThePoint) {
  const FormatCase cases[] = {
      {"7.714286", "7.71"},
      {"10.1538461538462", "10.15"},
      {"8", "8.0"},
      {"7.7", "7.7"},
      {"4.0005", "4.0"},
      {"-8.8", "-8.8"},
      {"12345.678", "12345.68"},
      {"0.004", "0.0"},
      {"0.5", "0.5"},
      {".25", "0.25"},
      {"9.995", "10.0"},
      {"99.999", "100.0"},
      {"132", "132.0"},
      {"00012.30", "12.3"},
      {"0", "0.0"},
      // Exponent forms are shown in full.
      {"1.5E+20", "150000000000000000000.0"},
      {"2.5E-07", "0.0"},
      {"1.23456E+2", "123.46"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatTwoPlaces(c.text), c.shown);
  }
}

// The choice made for halves: the decimal text is rounded, and a half goes
// away from zero, so what the user reads rounds the way they would by hand.
TEST(FormatTwoPlacesTest, HalvesOfTheDecimalTextGoAwayFromZero) {
  const FormatCase cases[] = {
      {"6.585", "6.59"},  // the double below it is 6.58499999...
      {"8.835", "8.84"},   {"0.005", "0.01"}, {"2.875", "2.88"},  // an exact binary half as well
      {"-6.585", "-6.59"}, {"0.125", "0.13"}, {"0.0049999", "0.0"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatTwoPlaces(c.text), c.shown);
  }
}

// The choice made for a negative value that rounds to zero: no sign.
TEST(FormatTwoPlacesTest, NegativeZeroShowsWithoutSign) {
  EXPECT_EQ(FormatTwoPlaces("-0.004"), "0.0");
  EXPECT_EQ(FormatTwoPlaces("-0"), "0.0");
  EXPECT_EQ(FormatTwoPlaces("-1E-06"), "0.0");
}

TEST(FormatTwoPlacesTest, TextThatIsNotANumberFails) {
  EXPECT_EQ(FailureOf([] { FormatTwoPlaces("abc"); }), CalcFailure::TypeMismatch);
  EXPECT_EQ(FailureOf([] { FormatTwoPlaces(""); }), CalcFailure::TypeMismatch);
  EXPECT_EQ(FailureOf([] { FormatTwoPlaces("1e999"); }), CalcFailure::Overflow);
}

TEST(FormatWholeTest, RoundsToAWholeNumber) {
  const SingleTextCase cases[] = {
      {130, "130"},
      {0.3f, "0"},
      {0, "0"},
      {-0.3f, "0"},
      {2.5f, "3"},  // halves go away from zero
      {-2.5f, "-3"},
      {14, "14"},
      {-135, "-135"},
      {16777216, "16777216"},
      {3.4028235e38f, "340282346638528859811704183484516925440"},
  };
  for (const SingleTextCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatWhole(c.value), c.text);
  }
}

// The two-place text of a number is the pattern applied to the number's own
// text, digit for digit: the same rounding of the 7 or 15 digits, the same
// halves, the same failures, whichever way the digits are worked out.
TEST(TwoPlacesOfNumbersTest, AsThePatternOnTheNumbersText) {
  const struct {
    double value;
    std::string shown;
  } doubles[] = {
      {132.0 / 13, "10.15"},
      {7.71 + 1.125, "8.84"},
      {7.71 - 1.125, "6.59"},  // the text "6.585" rounds up, the double below it would not
      {-8.8, "-8.8"},
      {0.005, "0.01"},
      {-0.004, "0.0"},
      {-0.0, "0.0"},
      {1e-5, "0.0"},
      {123456789012.0625, "123456789012.06"},  // 15 digits: a half, to the even digit
      {123456789012.1875, "123456789012.19"},
      {999999999999999.9, "1000000000000000.0"},  // 15 digits round up to 1E+15
      {1e300, "1" + std::string(300, '0') + ".0"},
  };
  for (const auto& c : doubles) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(TwoPlacesOfDouble(c.value), c.shown);
    EXPECT_EQ(TwoPlacesOfDouble(c.value), FormatTwoPlaces(TextOfDouble(c.value)));
  }
  const SingleTextCase singles[] = {
      {7.7142857f, "7.71"},
      {1048576.5f, "1048576.0"},  // 7 digits: a half, to the even digit
      {1048577.5f, "1048578.0"},
      {-135, "-135.0"},
      {1e-6f, "0.0"},
      {3.4028235e38f, "340282300000000000000000000000000000000.0"},
  };
  for (const SingleTextCase& c : singles) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TwoPlacesOfSingle(c.value), c.text);
    EXPECT_EQ(TwoPlacesOfSingle(c.value), FormatTwoPlaces(TextOfSingle(c.value)));
  }
  // 15 digits of the largest double round past it, which the pattern refuses.
  const double largest = std::numeric_limits<double>::max();
  EXPECT_EQ(FailureOf([&] { TwoPlacesOfDouble(largest); }), CalcFailure::Overflow);
  EXPECT_EQ(FailureOf([] { TwoPlacesOfDouble(std::numeric_limits<double>::infinity()); }),
            CalcFailure::Overflow);
  EXPECT_EQ(FailureOf([] { TwoPlacesOfSingle(std::numeric_limits<float>::quiet_NaN()); }),
            CalcFailure::Overflow);
}

TEST(RoundedWholeTest, IsTheWholePatternReadBack) {
  const float values[] = {130, 0.3f, -0.3f, 2.5f, -2.5f, -135, 16777216, 3.4028235e38f};
  for (float value : values) {
    SCOPED_TRACE(value);
    const float expected = StrictSingle(FormatWhole(value));
    EXPECT_EQ(RoundedWhole(value), expected);
    EXPECT_EQ(std::signbit(RoundedWhole(value)), std::signbit(expected));  // no "-0"
  }
  EXPECT_EQ(FailureOf([] { RoundedWhole(std::numeric_limits<float>::infinity()); }),
            CalcFailure::Overflow);
}

// A default string_view has no characters and no storage at all: it must
// read as the empty text does.
TEST(ReadingTest, AnEmptyViewIsAnEmptyText) {
  EXPECT_EQ(FailureOf([] { StrictDouble(std::string_view()); }), CalcFailure::TypeMismatch);
  EXPECT_EQ(FailureOf([] { StrictSingle(std::string_view()); }), CalcFailure::TypeMismatch);
  EXPECT_EQ(LeadingValue(std::string_view()), 0.0);
}

}  // namespace
}  // namespace renvik
