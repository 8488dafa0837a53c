// The decimal reader for emscripten, whose libc++ has no floating-point
// from_chars. Its C library (musl) has strtod and strtof that round
// correctly and know no locale but "C", so there they are locale-free too.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "decimal_reader.h"

namespace renvik::detail {

namespace {

double Parse(const char* text, char** end, double /*type*/) { return std::strtod(text, end); }
float Parse(const char* text, char** end, float /*type*/) { return std::strtof(text, end); }

template <typename T>
DecimalRead Read(std::string_view body, T& value) {
  // strtod reads up to a terminating NUL, which a view need not have.
  const std::string text(body);
  char* end = nullptr;
  errno = 0;
  const T read = Parse(text.c_str(), &end, T{});
  if (end != text.c_str() + text.size()) return DecimalRead::Invalid;
  if (errno == ERANGE) {
    // musl flags underflow as well as overflow, and gives the correctly
    // rounded subnormal or zero all the same: those are values.
    if (std::isinf(read) || std::fabs(read) > std::numeric_limits<T>::max())
      return DecimalRead::OutOfRange;
  }
  value = read;
  return DecimalRead::Ok;
}

}  // namespace

DecimalRead ReadDecimal(std::string_view body, double& value) { return Read(body, value); }

DecimalRead ReadDecimal(std::string_view body, float& value) { return Read(body, value); }

}  // namespace renvik::detail
