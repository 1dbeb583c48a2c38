#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quindle {

// Text to integer, as the runtime converts it: leading blanks, an optional sign, then decimal
// digits in the signed 32-bit range, or up to eight significant hexadecimal digits after "$",
// "x" or "0x" (either case). Nothing may follow. Throws ConvertError
// "''text'' is not a valid integer value".
std::int32_t strToInt(std::string_view text);

// Decimal digits, with "-" when negative.
std::string intToStr(std::int32_t value);

} // namespace quindle
