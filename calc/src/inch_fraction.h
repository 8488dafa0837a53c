// Fractions of an inch as builders write them: "1 1/8", "1-1/8", "7/16",
// "-1 1/8". The readers of numeric_text.h hand every text that holds a "/"
// to these; no decimal number holds one.
#ifndef RENVIK_INCH_FRACTION_H
#define RENVIK_INCH_FRACTION_H

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace renvik {

// sign × (whole + numerator / denominator), each part at most 9 digits.
struct InchFraction {
  bool negative = false;
  std::uint32_t whole = 0;
  std::uint32_t numerator = 0;
  std::uint32_t denominator = 1;
};

// Reads, at the start of `text`:
//   spaces, [+|-], [whole (spaces | "-")] numerator "/" denominator, spaces
// where each number is a run of 1 to 9 digits 0-9 (a longer run is not one)
// and "spaces" are U+0020 only. The denominator is not 0, and after a whole
// number the numerator is below the denominator. No blank may follow the
// sign, nor stand around "/" or the joining "-". Returns how many characters
// the fraction took, trailing spaces included; 0 when the text does not
// start with one. What follows is not looked at.
std::size_t ScanInchFraction(std::string_view text, InchFraction& out);

// The readers below give the exact value rounded once, to the nearest double
// or single, halves to the even one: "1 2/3" is the double nearest 5/3,
// never 1 + 2.0 / 3, and a single is never rounded by way of a double.

// Whether a reader must take `text` as a fraction: no decimal number holds a
// "/". Inline, as every read asks it.
inline bool HoldsSlash(std::string_view text) { return text.find('/') != std::string_view::npos; }

// For the strict readers: the text must be wholly a fraction; anything else
// is TypeMismatch.
double WholeFractionAsDouble(std::string_view text);
float WholeFractionAsSingle(std::string_view text);

// For the lenient reader: after the spaces, tabs and line feeds that the
// lenient reading skips, the text must start with a fraction, whose value it
// is whatever follows; a text that does not is TypeMismatch, never a wrong
// number.
double LeadingFraction(std::string_view text);

}  // namespace renvik

#endif  // RENVIK_INCH_FRACTION_H
