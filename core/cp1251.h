#pragma once

#include <string>
#include <string_view>

namespace quindle {

// The 8-bit code page both files are written in. In memory every text is UTF-8.
//
// Both directions are table lookups and allocate at most once per call, so they can run on
// every line of a file.

// Encodes UTF-8 text as Windows-1251. A character the code page lacks becomes its look-alike
// where it has one (Latin letters with diacritics lose them, other dashes become "-", other
// spaces " " or the no-break space, primes become quotes, fullwidth forms their ASCII
// counterparts, ...) and "?" otherwise, one byte for each character. Each maximal part of a
// malformed UTF-8 sequence (a stray continuation byte, a truncated or overlong sequence, a
// surrogate, a value past U+10FFFF) becomes one "?".
std::string toCp1251(std::string_view utf8);

// Decodes Windows-1251 bytes to UTF-8. Every byte has a meaning (0x98, which the code page
// leaves unassigned, becomes U+0098), so decoding and encoding again gives back the same bytes.
std::string fromCp1251(std::string_view bytes);

// The same conversions, appending to `out` so that a caller can reuse its buffer.
void appendToCp1251(std::string &out, std::string_view utf8);
void appendFromCp1251(std::string &out, std::string_view bytes);

} // namespace quindle
