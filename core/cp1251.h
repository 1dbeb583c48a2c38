#pragma once

#include <string>
#include <string_view>

namespace quindle {

// The 8-bit code page both files are written in. In memory every text is UTF-8.

// Encodes UTF-8 text as Windows-1251. A character the code page lacks becomes its look-alike
// where it has one (Latin letters with diacritics, typographic quotes and dashes, ...) and "?"
// otherwise; a malformed UTF-8 sequence also becomes "?".
std::string toCp1251(std::string_view utf8);

// Decodes Windows-1251 bytes to UTF-8. Every byte has a meaning (0x98, which the code page
// leaves unassigned, becomes U+0098), so decoding and encoding again gives back the same bytes.
std::string fromCp1251(std::string_view bytes);

} // namespace quindle
