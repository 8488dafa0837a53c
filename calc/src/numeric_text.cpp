#include "numeric_text.h"

#include "decimal_reader.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "inch_fraction.h"

namespace renvik {

const char* CalcError::what() const noexcept {
  switch (m_failure) {
    case CalcFailure::Overflow:
      return "Overflow (6)";
    case CalcFailure::DivisionByZero:
      return "Division by zero (11)";
    case CalcFailure::TypeMismatch:
      return "Type mismatch (13)";
  }
  return "Calculation failure";
}

namespace {

[[noreturn]] void Fail(CalcFailure failure) { throw CalcError(failure); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An exponent is capped well above anything a double can use, so that digit
// positions added to it can never overflow, however long the text.
constexpr long long kExponentCap = 1'000'000'000'000'000LL;

// A number in the common syntax, found at the start of some text.
struct NumberSpan {
  bool negative = false;
  std::string_view body;  // mantissa and exponent without the sign: what ReadDecimal reads
  std::string_view intDigits;
  std::string_view fracDigits;
  long long exponent = 0;
};

const char* SkipDigits(const char* p, const char* end) {
  while (p != end && IsDigit(*p)) ++p;
  return p;
}

// Reads [sign] digits [. digits] [(E|e) [sign] digits] at the start of `s`.
// Returns how many characters that took; 0 when no mantissa digit was found.
// An "E" not followed by exponent digits is not part of the number.
std::size_t ScanNumber(std::string_view s, NumberSpan& out) {
  out = NumberSpan{};
  const char* const begin = s.data();
  const char* const end = begin + s.size();
  const char* p = begin;
  if (p != end && (*p == '+' || *p == '-')) {
    out.negative = *p == '-';
    ++p;
  }
  const char* const body = p;
  p = SkipDigits(p, end);
  out.intDigits = std::string_view(body, static_cast<std::size_t>(p - body));
  if (p != end && *p == '.') {
    const char* const fraction = ++p;
    p = SkipDigits(p, end);
    out.fracDigits = std::string_view(fraction, static_cast<std::size_t>(p - fraction));
  }
  if (out.intDigits.empty() && out.fracDigits.empty()) return 0;

  if (p != end && (*p == 'E' || *p == 'e')) {
    const char* q = p + 1;
    bool expNegative = false;
    if (q != end && (*q == '+' || *q == '-')) {
      expNegative = *q == '-';
      ++q;
    }
    if (q != end && IsDigit(*q)) {
      long long exponent = 0;
      for (; q != end && IsDigit(*q); ++q) {
        exponent = std::min(kExponentCap, exponent * 10 + (*q - '0'));
      }
      out.exponent = expNegative ? -exponent : exponent;
      p = q;
    }
  }
  out.body = std::string_view(body, static_cast<std::size_t>(p - body));
  return static_cast<std::size_t>(p - begin);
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

// Powers of ten that a double holds exactly.
constexpr double kExactPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The commonest field text, such as "108" or "7.71": digits with at most one
// point, no sign, blank or exponent, and few enough digits that T holds them
// exactly. Their integer and the power of ten are then exact in T, so one
// division in T rounds the exact value once, as the full reader would; this
// keeps a press well under a microsecond. Returns where the plain digits
// stop, having set `value`; nothing when the text does not start so.
// Needs arithmetic done in T itself.
template <typename T>
const char* ReadPlainDecimal(const char* p, const char* end, T& value) {
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
  // At most 15 digits for a double, 6 for a single: below 2^53 and 2^24.
  constexpr int kMostDigits = std::numeric_limits<T>::digits10;
  const char* const start = p;
  std::uint64_t digits = 0;
  for (; p != end && IsDigit(*p); ++p) digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
  std::ptrdiff_t count = p - start;
  std::ptrdiff_t places = 0;
  if (p != end && *p == '.') {
    const char* const fraction = ++p;
    for (; p != end && IsDigit(*p); ++p) {
      digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    places = p - fraction;
    count += places;
  }
  if (count == 0 || count > kMostDigits) return nullptr;
  const T whole = static_cast<T>(digits);
  value = places > 0 ? whole / static_cast<T>(kExactPowers[places]) : whole;
  return p;
#else
  static_cast<void>(p);
  static_cast<void>(end);
  static_cast<void>(value);
  return nullptr;
#endif
}

// Correctly rounded conversion of a scanned number into T.
template <typename T>
T Convert(const NumberSpan& n) {
  T value{};
  switch (detail::ReadDecimal(n.body, value)) {
    case detail::DecimalRead::Ok:
      break;
    case detail::DecimalRead::OutOfRange:
      if (LeadingPowerOfTen(n) >= 0) Fail(CalcFailure::Overflow);
      value = T(0);  // too small for T: IEEE rounding gives zero
      break;
    case detail::DecimalRead::Invalid:
      Fail(CalcFailure::TypeMismatch);
  }
  return n.negative ? -value : value;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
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

// A finite, non-zero value at `precision` significant digits: the digits
// without trailing zeros, and the power of ten of the first one.
struct Significant {
  bool negative = false;
  char digits[24];  // to_chars writes at most 17 significant digits
  std::size_t count = 0;
  int exponent = 0;
};

template <typename T>
Significant SignificantDigits(T x, int precision) {
  Significant out;
  char buf[64];
  const auto res =
      std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, precision - 1);
  // "-d.ddde-dd": a sign, the digits around a point, an exponent with its sign.
  const char* p = buf;
  if (*p == '-') {
    out.negative = true;
    ++p;
  }
  for (; *p != 'e'; ++p) {
    if (IsDigit(*p)) out.digits[out.count++] = *p;
  }
  ++p;
  const bool expNegative = *p == '-';
  ++p;  // to_chars always writes the exponent's sign
  int exponent = 0;
  for (; p != res.ptr; ++p) exponent = exponent * 10 + (*p - '0');
  out.exponent = expNegative ? -exponent : exponent;
  while (out.count > 1 && out.digits[out.count - 1] == '0') --out.count;
  return out;
}

// Room for the longest text WriteSignificant makes: "-0.0000" and 15 digits,
// or "-d." and 14 digits and "E-324".
constexpr std::size_t kSignificantTextSize = 32;

// Plain notation from 1E-05 up to below 10^precision, mantissa and exponent
// ("1.5E+20", "1E-06") outside that. Returns the end of the text.
char* WriteSignificant(const Significant& s, int precision, char* out) {
  const char* const digits = s.digits;
  if (s.negative) *out++ = '-';
  if (s.exponent >= precision || s.exponent < -5) {
    *out++ = digits[0];
    if (s.count > 1) {
      *out++ = '.';
      out = std::copy(digits + 1, digits + s.count, out);
    }
    *out++ = 'E';
    *out++ = s.exponent < 0 ? '-' : '+';
    const int magnitude = s.exponent < 0 ? -s.exponent : s.exponent;
    if (magnitude < 10) *out++ = '0';
    out = std::to_chars(out, out + 3, magnitude).ptr;
  } else if (s.exponent >= 0) {
    const std::size_t intCount = static_cast<std::size_t>(s.exponent) + 1;
    if (s.count <= intCount) {
      out = std::copy(digits, digits + s.count, out);
      out = std::fill_n(out, intCount - s.count, '0');
    } else {
      out = std::copy(digits, digits + intCount, out);
      *out++ = '.';
      out = std::copy(digits + intCount, digits + s.count, out);
    }
  } else {
    *out++ = '0';
    *out++ = '.';
    out = std::fill_n(out, -s.exponent - 1, '0');
    out = std::copy(digits, digits + s.count, out);
  }
  return out;
}

template <typename T>
std::string TextOfSignificant(T x, int precision) {
  if (!std::isfinite(x)) Fail(CalcFailure::Overflow);
  if (x == 0) return "0";  // -0 too
  char text[kSignificantTextSize];
  return std::string(text, WriteSignificant(SignificantDigits(x, precision), precision, text));
}

// The display pattern "#0.0#" on a non-zero decimal number: its digits from
// the first non-zero one on, as `head` followed by `tail`, and the place of
// the point, counted in digits from that first one.
std::string TwoPlaces(bool negative, std::string_view head, std::string_view tail,
                      long long point) {
  const auto digitAt = [head, tail](long long i) {
    if (i < 0) return '0';
    const std::size_t at = static_cast<std::size_t>(i);
    if (at < head.size()) return head[at];
    if (at - head.size() < tail.size()) return tail[at - head.size()];
    return '0';
  };
  // The digits kept: from the first whole place (or the first fraction place
  // for a value below 1) to the second fraction place, after a spare place
  // for a carry. The value was read as a double, so `point` is at most 309.
  const long long first = point > 0 ? 0 : point;
  const std::size_t keptCount = static_cast<std::size_t>(point - first) + 2;
  char small[48];
  std::string large;
  char* buf = small;
  if (keptCount + 1 > sizeof small) {
    large.resize(keptCount + 1);
    buf = large.data();
  }
  buf[0] = '0';
  for (std::size_t k = 0; k < keptCount; ++k) {
    buf[k + 1] = digitAt(first + static_cast<long long>(k));
  }
  std::size_t begin = 1;
  // Halves go away from zero: "0.005" gives "0.01", "-0.005" gives "-0.01".
  if (digitAt(point + 2) >= '5') {
    std::size_t i = keptCount + 1;
    while (i > 1 && buf[i - 1] == '9') buf[--i] = '0';
    if (i == 1) {
      buf[0] = '1';
      begin = 0;
    } else {
      ++buf[i - 1];
    }
  }
  const std::size_t fraction = keptCount - 1;  // where the two places start in buf
  while (begin < fraction && buf[begin] == '0') ++begin;
  if (begin == fraction) buf[--begin] = '0';  // no whole digit left: "0"
  const bool secondPlace = buf[fraction + 1] != '0';
  // A negative value that rounds to zero shows as "0.0", without a sign.
  const bool isZero =
      fraction - begin == 1 && buf[begin] == '0' && buf[fraction] == '0' && !secondPlace;
  std::string out;
  out.reserve(fraction - begin + 4);
  if (negative && !isZero) out += '-';
  out.append(buf + begin, fraction - begin);
  out += '.';
  out += buf[fraction];
  if (secondPlace) out += buf[fraction + 1];
  return out;
}

// FormatTwoPlaces of the text TextOfSignificant writes, from its digits.
template <typename T>
std::string TwoPlacesOfSignificant(T x, int precision) {
  if (!std::isfinite(x)) Fail(CalcFailure::Overflow);
  if (x == 0) return "0.0";
  const Significant s = SignificantDigits(x, precision);
  if (s.exponent >= std::numeric_limits<double>::max_exponent10) {
    // Fifteen digits may round past the largest double, which the pattern
    // refuses as it reads the text: take the road through the text.
    char text[kSignificantTextSize];
    return FormatTwoPlaces(std::string_view(
        text, static_cast<std::size_t>(WriteSignificant(s, precision, text) - text)));
  }
  return TwoPlaces(s.negative, std::string_view(s.digits, s.count), {}, s.exponent + 1);
}

double ReadLeadingNumber(std::string_view compact) {
  NumberSpan n;
  if (ScanNumber(compact, n) == 0) return 0.0;
  return Convert<double>(n);
}

}  // namespace

double StrictDouble(std::string_view text) {
  double value = 0;
  const char* const end = text.data() + text.size();
  const char* const stop = ReadPlainDecimal(text.data(), end, value);
  if (stop != nullptr && stop == end) return value;
  if (HoldsSlash(text)) return WholeFractionAsDouble(text);
  return Convert<double>(ScanStrict(text));
}

float StrictSingle(std::string_view text) {
  float value = 0;
  const char* const end = text.data() + text.size();
  const char* const stop = ReadPlainDecimal(text.data(), end, value);
  if (stop != nullptr && stop == end) return value;
  if (HoldsSlash(text)) return WholeFractionAsSingle(text);
  return Convert<float>(ScanStrict(text));
}

double LeadingValue(std::string_view text) {
  // Blanks inside the number are skipped, so "1 2" reads as 12: the
  // number is read from the characters a number could be made of, blanks
  // dropped. Most texts have no blank before the number ends and nothing
  // number-like after it: those are read where they stand.
  const char* const end = text.data() + text.size();
  double value = 0;
  const char* const stop = ReadPlainDecimal(text.data(), end, value);
  if (stop != nullptr && stop == end) return value;
  // A text with a "/" is a fraction or nothing, read as one: skipping the
  // blanks inside it would read "1 1/8" as 11.
  if (HoldsSlash(text)) return LeadingFraction(text);
  if (stop != nullptr && !IsLenientBlank(*stop) && !MayBelongToNumber(*stop)) return value;
  NumberSpan n;
  const std::size_t used = ScanNumber(text, n);
  if (used == text.size() || (!IsLenientBlank(text[used]) && !MayBelongToNumber(text[used]))) {
    return used == 0 ? 0.0 : Convert<double>(n);
  }
  std::string compact;
  for (char c : text) {
    if (IsLenientBlank(c)) continue;
    if (!MayBelongToNumber(c)) break;
    compact += c;
  }
  return ReadLeadingNumber(compact);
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

std::string TwoPlacesOfSingle(float x) { return TwoPlacesOfSignificant(x, 7); }

std::string TwoPlacesOfDouble(double x) { return TwoPlacesOfSignificant(x, 15); }

std::string FormatTwoPlaces(std::string_view text) {
  const NumberSpan n = ScanStrict(text);
  Convert<double>(n);  // the text must read as a number, with its failures

  // The decimal digits as written, and where the point falls among them.
  // Rounding the decimal text, not the binary value, makes what the user
  // reads round the way they would by hand: "6.585" gives "6.59".
  std::string_view head = n.intDigits;
  std::string_view tail = n.fracDigits;
  long long point = static_cast<long long>(head.size()) + n.exponent;
  std::size_t lead = head.find_first_not_of('0');
  if (lead == std::string_view::npos) {
    point -= static_cast<long long>(head.size());
    head = {};
    lead = tail.find_first_not_of('0');
    if (lead == std::string_view::npos) return "0.0";
    tail.remove_prefix(lead);
  } else {
    head.remove_prefix(lead);
  }
  point -= static_cast<long long>(lead);
  return TwoPlaces(n.negative, head, tail, point);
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

float RoundedWhole(float x) {
  if (!std::isfinite(x)) Fail(CalcFailure::Overflow);
  // The pattern writes every digit of a whole single, which reads back as
  // that single; only the sign of a zero is lost on the way.
  const float whole = std::round(x);
  return whole == 0 ? 0.0F : whole;
}

}  // namespace renvik
