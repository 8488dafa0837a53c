#include "inch_fraction.h"

#include <cmath>
#include <limits>

#include "numeric_text.h"

namespace renvik {

namespace {

constexpr std::size_t kMostDigits = 9;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipSpaces(std::string_view text, std::size_t at) {
  while (at < text.size() && text[at] == ' ') ++at;
  return at;
}

// A whole run of digits at `at`, read when it is 1 to 9 digits long. Returns
// where the run ends, or 0 (never the end of a run) when it is no number.
std::size_t TakeNumber(std::string_view text, std::size_t at, std::uint32_t& number) {
  std::size_t end = at;
  number = 0;
  while (end < text.size() && IsDigit(text[end])) {
    if (end - at == kMostDigits) return 0;
    number = number * 10 + static_cast<std::uint32_t>(text[end] - '0');
    ++end;
  }
  return end == at ? 0 : end;
}

// n / d rounded once to the nearest T, halves to the even one, for
// 0 < n < 2^60 and 0 < d < 2^30. No standard function divides exactly: the
// quotient is worked out bit by bit from the integers, which a 9-digit part
// keeps within 64 bits.
template <typename T>
T RoundedQuotient(std::uint64_t n, std::uint64_t d) {
  constexpr int kBits = std::numeric_limits<T>::digits;  // 53 or 24, the leading bit included
  constexpr std::uint64_t kLeast = std::uint64_t{1} << kBits;
  // n / d = (q + r / d) * 2^exponent; q is brought to kBits + 1 bits, the
  // last of them the rounding bit, and every bit below it is `sticky`.
  std::uint64_t q = n / d;
  std::uint64_t r = n % d;
  int exponent = 0;
  bool sticky = false;
  while (q >= 2 * kLeast) {
    sticky = sticky || (q & 1) != 0;
    q >>= 1;
    ++exponent;
  }
  while (q < kLeast) {
    r <<= 1;
    q <<= 1;
    if (r >= d) {
      q |= 1;
      r -= d;
    }
    --exponent;
  }
  sticky = sticky || r != 0;
  std::uint64_t significand = q >> 1;
  if ((q & 1) != 0 && (sticky || (significand & 1) != 0)) ++significand;
  // Up to 2^kBits, which T holds exactly; 2^-30 to 2^60 is well inside T's
  // range, so the scaling is exact too.
  return std::ldexp(static_cast<T>(significand), exponent + 1);
}

template <typename T>
T ValueOf(const InchFraction& f) {
  const std::uint64_t numerator =
      std::uint64_t{f.whole} * f.denominator + std::uint64_t{f.numerator};
  const T magnitude = numerator == 0 ? T(0) : RoundedQuotient<T>(numerator, f.denominator);
  return f.negative ? -magnitude : magnitude;
}

template <typename T>
T WholeFraction(std::string_view text) {
  InchFraction fraction;
  const std::size_t used = ScanInchFraction(text, fraction);
  if (used == 0 || used != text.size()) throw CalcError(CalcFailure::TypeMismatch);
  return ValueOf<T>(fraction);
}

}  // namespace

std::size_t ScanInchFraction(std::string_view text, InchFraction& out) {
  out = InchFraction{};
  std::size_t at = SkipSpaces(text, 0);
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    out.negative = text[at] == '-';
    ++at;
  }
  std::uint32_t first = 0;
  at = TakeNumber(text, at, first);
  if (at == 0 || at == text.size()) return 0;
  bool hasWhole = false;
  if (text[at] == ' ' || text[at] == '-') {
    hasWhole = true;
    out.whole = first;
    at = text[at] == '-' ? at + 1 : SkipSpaces(text, at);
    at = TakeNumber(text, at, out.numerator);
    if (at == 0 || at == text.size()) return 0;
  } else {
    out.numerator = first;
  }
  if (text[at] != '/') return 0;
  at = TakeNumber(text, at + 1, out.denominator);
  if (at == 0 || out.denominator == 0) return 0;
  if (hasWhole && out.numerator >= out.denominator) return 0;
  return SkipSpaces(text, at);
}

double WholeFractionAsDouble(std::string_view text) { return WholeFraction<double>(text); }

float WholeFractionAsSingle(std::string_view text) { return WholeFraction<float>(text); }

double LeadingFraction(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n')) ++at;
  InchFraction fraction;
  if (ScanInchFraction(text.substr(at), fraction) == 0) {
    throw CalcError(CalcFailure::TypeMismatch);
  }
  return ValueOf<double>(fraction);
}

}  // namespace renvik
