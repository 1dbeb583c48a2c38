#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quindle {

// Text to integer, as the runtime converts it: leading blanks (spaces only), an optional sign,
// then either decimal digits in the signed 32-bit range, or up to eight significant (leading
// zeros aside) hexadecimal digits after "$", "x" or "0x" (either case). Nothing may follow,
// not even a blank. Hexadecimal values above 7FFFFFFF wrap into the negative range as 32-bit
// words do ("$FFFFFFFF" is -1), and a "-" before the prefix negates the value. Throws
// ConvertError "''text'' is not a valid integer value", with the text as quotedInput quotes it
// (the whole text unless it is very long).
std::int32_t strToInt(std::string_view text);

// Decimal digits, with "-" when negative.
std::string intToStr(std::int32_t value);

} // namespace quindle
