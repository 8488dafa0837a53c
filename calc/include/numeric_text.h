// Renvik's numeric text rules: how field text becomes a number, how numbers
// become text and display patterns, and the failures that conversions and
// arithmetic raise. Nothing here reads the C or C++ locale: "." is the only
// decimal point, in reading and in writing.
#ifndef RENVIK_NUMERIC_TEXT_H
#define RENVIK_NUMERIC_TEXT_H

#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <string_view>

namespace renvik {

static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559,
              "single and double must be IEEE 754 binary32 and binary64");

using Integer = std::int16_t;

// The failures a calculation step can raise, with their error numbers.
enum class CalcFailure { Overflow = 6, DivisionByZero = 11, TypeMismatch = 13 };

class CalcError : public std::exception {
 public:
  explicit CalcError(CalcFailure failure) noexcept : m_failure(failure) {}
  CalcFailure failure() const noexcept { return m_failure; }
  const char* what() const noexcept override;

 private:
  CalcFailure m_failure;
};

// Strict conversions. Syntax: blanks, an optional sign, digits with at most
// one ".", an optional exponent ("E"/"e", optional sign, digits), blanks; at
// least one mantissa digit. Anything else is TypeMismatch; a magnitude beyond
// the target's range is Overflow. A magnitude too small for the target reads
// as zero (or the nearest subnormal), as IEEE rounding gives. A text that
// holds a "/" must be wholly a fraction of an inch ("1 1/8", "7/16"), read
// as its exact value rounded once (inch_fraction.h).
double StrictDouble(std::string_view text);
// The exact decimal value rounded once, straight to the nearest single.
float StrictSingle(std::string_view text);

// Lenient reading: spaces, tabs and line feeds are skipped wherever they
// stand; the longest number at the start is read; no digit reads as 0.
// A number beyond the double range is Overflow, as in the strict forms.
// A text that holds a "/" is read as the fraction at its start, and is
// TypeMismatch when none starts it: never the digits around the "/".
double LeadingValue(std::string_view text);

// The greatest whole number not above x, in x's own type.
float WholePart(float x);
double WholePart(double x);
// WholePart(x) as a 16-bit integer; outside -32768..32767 is Overflow.
Integer WholeToInteger(double x);

// Round a double to the nearest single; beyond the single range is Overflow.
float RoundToSingle(double x);

// Checked arithmetic: a result beyond the double range is Overflow; a
// non-zero value divided by zero is DivisionByZero, zero by zero Overflow.
double Add(double a, double b);
double Subtract(double a, double b);
double Multiply(double a, double b);
double Divide(double a, double b);
// Integer subtraction; a result outside -32768..32767 is Overflow.
Integer SubtractInteger(Integer a, Integer b);

// Decimal text of a count: "14", "-15".
std::string TextOfInteger(Integer n);
// The value at 7 (single) or 15 (double) significant digits, without
// trailing zeros: "7.714286", "0.5", "-135". Magnitudes from 1E+07 (1E+15
// for double) up, and below 1E-05, are written as mantissa and exponent,
// "1.5E+20", "1E-06", which the strict conversions read back (all but
// the few doubles that 15 digits round up past the largest double).
std::string TextOfSingle(float x);
std::string TextOfDouble(double x);

// The display pattern "#0.0#" applied to a number's text: at least one
// digit before the point, one or two after it, no thousands separator,
// never an exponent. Text that is not a number is TypeMismatch.
std::string FormatTwoPlaces(std::string_view text);
// FormatTwoPlaces(TextOfSingle(x)) and FormatTwoPlaces(TextOfDouble(x)),
// made from the digits without writing the text and reading it back.
std::string TwoPlacesOfSingle(float x);
std::string TwoPlacesOfDouble(double x);
// The display pattern "##0": the value rounded to a whole number.
std::string FormatWhole(float x);
// StrictSingle(FormatWhole(x)), without the text.
float RoundedWhole(float x);

}  // namespace renvik

#endif  // RENVIK_NUMERIC_TEXT_H
