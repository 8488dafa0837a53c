// The numeric text rules as they stood before the conversions were rewritten
// for speed, kept word for word so that the differential test can hold the
// new code to exactly the same texts and failures. Do not improve this copy.
// Inch fractions came later, and are read here another way than in the
// library: the form by a regular expression, the value by writing the exact
// quotient in decimal and letting from_chars round it.
#include "reference_numeric_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <regex>
#include <string>
#include <system_error>

namespace renvik::reference {

namespace {

[[noreturn]] void Fail(CalcFailure failure) { throw CalcError(failure); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An exponent is capped well above anything a double can use, so that digit
// positions added to it can never overflow, however long the text.
constexpr long long kExponentCap = 1'000'000'000'000'000LL;

// A number in the common syntax, found at the start of some text.
struct NumberSpan {
  bool negative = false;
  std::string_view body;  // mantissa and exponent without the sign: what from_chars reads
  std::string_view intDigits;
  std::string_view fracDigits;
  long long exponent = 0;
};

// Reads [sign] digits [. digits] [(E|e) [sign] digits] at the start of `s`.
// Returns how many characters that took; 0 when no mantissa digit was found.
// An "E" not followed by exponent digits is not part of the number.
std::size_t ScanNumber(std::string_view s, NumberSpan& out) {
  std::size_t i = 0;
  out = NumberSpan{};
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    out.negative = s[i] == '-';
    ++i;
  }
  const std::size_t bodyStart = i;
  const std::size_t intStart = i;
  while (i < s.size() && IsDigit(s[i])) ++i;
  out.intDigits = s.substr(intStart, i - intStart);
  if (i < s.size() && s[i] == '.') {
    ++i;
    const std::size_t fracStart = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    out.fracDigits = s.substr(fracStart, i - fracStart);
  }
  if (out.intDigits.empty() && out.fracDigits.empty()) return 0;

  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    std::size_t j = i + 1;
    bool expNegative = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
      expNegative = s[j] == '-';
      ++j;
    }
    if (j < s.size() && IsDigit(s[j])) {
      long long exponent = 0;
      for (; j < s.size() && IsDigit(s[j]); ++j) {
        exponent = std::min(kExponentCap, exponent * 10 + (s[j] - '0'));
      }
      out.exponent = expNegative ? -exponent : exponent;
      i = j;
    }
  }
  out.body = s.substr(bodyStart, i - bodyStart);
  return i;
}

// The power of ten of the first significant digit; negative for a magnitude
// below 1. Only used to tell overflow from underflow.
long long LeadingPowerOfTen(const NumberSpan& n) {
  const std::size_t intLead = n.intDigits.find_first_not_of('0');
  if (intLead != std::string_view::npos) {
    return static_cast<long long>(n.intDigits.size() - intLead) - 1 + n.exponent;
  }
  const std::size_t fracLead = n.fracDigits.find_first_not_of('0');
  if (fracLead != std::string_view::npos) {
    return -static_cast<long long>(fracLead) - 1 + n.exponent;
  }
  return -1;  // zero
}

// Correctly rounded conversion of a scanned number into T.
template <typename T>
T Convert(const NumberSpan& n) {
  T value{};
  const char* const end = n.body.data() + n.body.size();
  const auto [ptr, ec] = std::from_chars(n.body.data(), end, value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    if (LeadingPowerOfTen(n) >= 0) Fail(CalcFailure::Overflow);
    value = T(0);  // too small for T: IEEE rounding gives zero
  } else if (ec != std::errc() || ptr != end) {
    Fail(CalcFailure::TypeMismatch);
  }
  return n.negative ? -value : value;
}

std::string_view TrimBlanks(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

// The whole text, blanks aside, must be one number.
NumberSpan ScanStrict(std::string_view text) {
  const std::string_view trimmed = TrimBlanks(text);
  NumberSpan n;
  const std::size_t used = ScanNumber(trimmed, n);
  if (used == 0 || used != trimmed.size()) Fail(CalcFailure::TypeMismatch);
  return n;
}

bool IsLenientBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool MayBelongToNumber(char c) {
  return IsDigit(c) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

// sign, [whole (spaces | "-")] numerator "/" denominator, each 1 to 9 digits
// and never part of a longer run, between spaces.
const std::regex& FractionForm() {
  static const std::regex form(
      R"(^ *([+-]?)(?:([0-9]{1,9})(?: +|-))?([0-9]{1,9})/([0-9]{1,9})(?![0-9]) *)");
  return form;
}

// The value of a matched fraction, or TypeMismatch for a zero denominator or
// a whole number before a numerator that is not below its denominator.
template <typename T>
T FractionValue(const std::smatch& match) {
  const auto number = [&match](int part) -> std::uint64_t {
    return match[part].matched ? std::stoull(match[part].str()) : 0;
  };
  const std::uint64_t whole = number(2);
  const std::uint64_t numerator = number(3);
  const std::uint64_t denominator = number(4);
  if (denominator == 0 || (match[2].matched && numerator >= denominator)) {
    Fail(CalcFailure::TypeMismatch);
  }
  // The quotient in decimal, 150 places, then a 1 when it goes on: every
  // half between two doubles above 2^-31 ends within 90 places, so these
  // digits round as the exact value does.
  const std::uint64_t exact = whole * denominator + numerator;
  std::string digits = std::to_string(exact / denominator) + ".";
  std::uint64_t remainder = exact % denominator;
  for (int place = 0; place < 150; ++place) {
    remainder *= 10;
    digits += static_cast<char>('0' + remainder / denominator);
    remainder %= denominator;
  }
  if (remainder != 0) digits += '1';
  T value{};
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return match[1].str() == "-" ? -value : value;
}

// A text with a "/" must be wholly a fraction.
template <typename T>
bool StrictFraction(std::string_view text, T& value) {
  if (text.find('/') == std::string_view::npos) return false;
  const std::string whole(text);
  std::smatch match;
  if (!std::regex_match(whole, match, FractionForm())) Fail(CalcFailure::TypeMismatch);
  value = FractionValue<T>(match);
  return true;
}

// A text with a "/" must start with a fraction, after the skipped blanks.
bool LeadingFraction(std::string_view text, double& value) {
  if (text.find('/') == std::string_view::npos) return false;
  const std::string rest(text.substr(std::min(text.find_first_not_of(" \t\n"), text.size())));
  std::smatch match;
  if (!std::regex_search(rest, match, FractionForm(), std::regex_constants::match_continuous)) {
    Fail(CalcFailure::TypeMismatch);
  }
  value = FractionValue<double>(match);
  return true;
}

// `precision` significant digits; plain notation from 1E-05 up to below
// 10^precision, mantissa and exponent ("1.5E+20", "1E-06") outside that.
template <typename T>
std::string TextOfSignificant(T x, int precision) {
  if (!std::isfinite(x)) Fail(CalcFailure::Overflow);
  if (x == 0) return "0";  // -0 too
  char buf[64];
  const auto res =
      std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, precision - 1);
  std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));

  const bool negative = s.front() == '-';
  if (negative) s.remove_prefix(1);
  const std::size_t ePos = s.find('e');
  std::string digits;
  for (char c : s.substr(0, ePos)) {
    if (IsDigit(c)) digits += c;
  }
  int exponent = 0;
  std::string_view expText = s.substr(ePos + 1);
  const bool expNegative = expText.front() == '-';
  expText.remove_prefix(1);  // to_chars always writes the exponent's sign
  std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
  if (expNegative) exponent = -exponent;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  if (exponent >= precision || exponent < -5) {
    out += digits[0];
    if (digits.size() > 1) {
      out += '.';
      out.append(digits, 1, std::string::npos);
    }
    out += exponent < 0 ? "E-" : "E+";
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out += '0';
    char expBuf[8];
    const auto e = std::to_chars(expBuf, expBuf + sizeof expBuf, magnitude);
    out.append(expBuf, e.ptr);
  } else if (exponent >= 0) {
    const std::size_t intCount = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= intCount) {
      out += digits;
      out.append(intCount - digits.size(), '0');
    } else {
      out.append(digits, 0, intCount);
      out += '.';
      out.append(digits, intCount, std::string::npos);
    }
  } else {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
  }
  return out;
}

}  // namespace

double StrictDouble(std::string_view text) {
  double fraction = 0;
  if (StrictFraction(text, fraction)) return fraction;
  return Convert<double>(ScanStrict(text));
}

float StrictSingle(std::string_view text) {
  float fraction = 0;
  if (StrictFraction(text, fraction)) return fraction;
  return Convert<float>(ScanStrict(text));
}

double LeadingValue(std::string_view text) {
  double fraction = 0;
  if (LeadingFraction(text, fraction)) return fraction;
  // Blanks inside the number are skipped, so "1 2" reads as 12: gather the
  // characters a number could be made of, blanks dropped, then read a prefix.
  std::string compact;
  for (char c : text) {
    if (IsLenientBlank(c)) continue;
    if (!MayBelongToNumber(c)) break;
    compact += c;
  }
  NumberSpan n;
  if (ScanNumber(compact, n) == 0) return 0.0;
  return Convert<double>(n);
}

float WholePart(float x) { return std::floor(x); }

double WholePart(double x) { return std::floor(x); }

Integer WholeToInteger(double x) {
  const double whole = std::floor(x);
  if (!(whole >= std::numeric_limits<Integer>::min() &&
        whole <= std::numeric_limits<Integer>::max())) {
    Fail(CalcFailure::Overflow);
  }
  return static_cast<Integer>(whole);
}

float RoundToSingle(double x) {
  constexpr double kMax = std::numeric_limits<float>::max();
  // Halfway between the largest single and the next power of two: from here
  // on, round-to-nearest gives infinity.
  constexpr double kOverflowFrom = kMax + 0x1p103;
  if (std::isnan(x) || std::fabs(x) >= kOverflowFrom) Fail(CalcFailure::Overflow);
  if (std::fabs(x) > kMax) return static_cast<float>(std::copysign(kMax, x));
  return static_cast<float>(x);
}

namespace {
double CheckFinite(double result) {
  if (!std::isfinite(result)) Fail(CalcFailure::Overflow);
  return result;
}
}  // namespace

double Add(double a, double b) { return CheckFinite(a + b); }

double Subtract(double a, double b) { return CheckFinite(a - b); }

double Multiply(double a, double b) { return CheckFinite(a * b); }

double Divide(double a, double b) {
  if (b == 0) Fail(a == 0 ? CalcFailure::Overflow : CalcFailure::DivisionByZero);
  return CheckFinite(a / b);
}

Integer SubtractInteger(Integer a, Integer b) {
  const int result = int{a} - int{b};
  if (result < std::numeric_limits<Integer>::min() ||
      result > std::numeric_limits<Integer>::max()) {
    Fail(CalcFailure::Overflow);
  }
  return static_cast<Integer>(result);
}

std::string TextOfInteger(Integer n) {
  char buf[8];
  const auto res = std::to_chars(buf, buf + sizeof buf, int{n});
  return std::string(buf, res.ptr);
}

std::string TextOfSingle(float x) { return TextOfSignificant(x, 7); }

std::string TextOfDouble(double x) { return TextOfSignificant(x, 15); }

std::string FormatTwoPlaces(std::string_view text) {
  const NumberSpan n = ScanStrict(text);
  Convert<double>(n);  // the text must read as a number, with its failures

  // The decimal digits as written, and where the point falls among them.
  // Rounding the decimal text, not the binary value, makes what the user
  // reads round the way they would by hand: "6.585" gives "6.59".
  std::string digits(n.intDigits);
  digits.append(n.fracDigits);
  long long point = static_cast<long long>(n.intDigits.size()) + n.exponent;
  const std::size_t lead = digits.find_first_not_of('0');
  if (lead == std::string::npos) return "0.0";
  digits.erase(0, lead);
  point -= static_cast<long long>(lead);

  const auto digitAt = [&](long long i) {
    return i >= 0 && i < static_cast<long long>(digits.size()) ? digits[static_cast<std::size_t>(i)]
                                                               : '0';
  };
  // The value was read as a double above, so `point` is at most 309 here.
  std::string kept;
  for (long long i = 0; i < point; ++i) kept += digitAt(i);
  kept += digitAt(point);
  kept += digitAt(point + 1);
  // Halves go away from zero: "0.005" gives "0.01", "-0.005" gives "-0.01".
  if (digitAt(point + 2) >= '5') {
    std::size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
    if (i == 0) {
      kept.insert(kept.begin(), '1');
    } else {
      ++kept[i - 1];
    }
  }

  std::string whole = kept.substr(0, kept.size() - 2);
  std::string fraction = kept.substr(kept.size() - 2);
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  if (whole.empty()) whole = "0";
  if (fraction[1] == '0') fraction.pop_back();

  // A negative value that rounds to zero shows as "0.0", without a sign.
  const bool isZero = whole == "0" && fraction.find_first_not_of('0') == std::string::npos;
  return (n.negative && !isZero ? "-" : "") + whole + "." + fraction;
}

std::string FormatWhole(float x) {
  if (!std::isfinite(x)) Fail(CalcFailure::Overflow);
  // Halves go away from zero, as with the two-place pattern.
  const float whole = std::round(x);
  if (whole == 0) return "0";
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, whole, std::chars_format::fixed, 0);
  return std::string(buf, res.ptr);
}

}  // namespace renvik::reference
