// The one step of reading a number that a platform's library may lack: a
// decimal in the common syntax, correctly rounded to binary. CMake chooses
// the source that carries it out (RENVIK_DECIMAL_READER).
#ifndef RENVIK_DECIMAL_READER_H
#define RENVIK_DECIMAL_READER_H

#include <string_view>

namespace renvik::detail {

enum class DecimalRead { Ok, OutOfRange, Invalid };

// `body` is digits [. digits] [(E|e) [sign] digits], without a sign or a
// blank; all of it is read, and its exact value rounded once to the target.
// OutOfRange is a magnitude too large or too small for the target, which
// the caller tells apart; `value` is then unspecified.
DecimalRead ReadDecimal(std::string_view body, double& value);
DecimalRead ReadDecimal(std::string_view body, float& value);

}  // namespace renvik::detail

#endif  // RENVIK_DECIMAL_READER_H
