// The decimal reader where the standard library has floating-point
// from_chars, which is correctly rounded and locale-free.
#include <charconv>
#include <system_error>

#include "decimal_reader.h"

namespace renvik::detail {

namespace {

template <typename T>
DecimalRead Read(std::string_view body, T& value) {
  const char* const end = body.data() + body.size();
  const auto [ptr, ec] = std::from_chars(body.data(), end, value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) return DecimalRead::OutOfRange;
  if (ec != std::errc() || ptr != end) return DecimalRead::Invalid;
  return DecimalRead::Ok;
}

}  // namespace

DecimalRead ReadDecimal(std::string_view body, double& value) { return Read(body, value); }

DecimalRead ReadDecimal(std::string_view body, float& value) { return Read(body, value); }

}  // namespace renvik::detail
