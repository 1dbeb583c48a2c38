// Any bytes as a rating field, and the first four bytes as a number to print. Checked:
// - strToInt accepts exactly what a second, differently built reader accepts, with the same
//   value, and refuses everything else with its one message;
// - an accepted text printed and converted again is the same number, and so is every int32
//   printed in decimal and in each hexadecimal form.

#include "core/errors.h"
#include "core/intconv.h"

#include <charconv>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace quindle;

[[noreturn]] void fault(const char *what, std::string_view text)
{
    std::fprintf(stderr, "intconv property broken: %s for \"%.*s\"\n", what, int(text.size()),
                 text.data());
    std::abort();
}

// The conversion's rules read straight from its description, with the standard library doing
// the digits: blanks, a sign, then decimal in range or "$", "x" or "0x" and at most eight
// significant hexadecimal digits, wrapping as a 32-bit word.
std::optional<std::int32_t> reference(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    for (const std::string_view prefix : { "$", "x", "X", "0x", "0X" }) {
        if (text.starts_with(prefix)) {
            text.remove_prefix(prefix.size());
            base = 16;
            break;
        }
    }
    if (text.empty())
        return std::nullopt;
    if (base == 16) {
        const std::string_view digits
            = text.substr(std::min(text.find_first_not_of('0'), text.size()));
        if (digits.size() > 8 || text.find_first_not_of("0123456789abcdefABCDEF") != text.npos)
            return std::nullopt;
        std::uint32_t word = 0;
        if (!digits.empty()
            && std::from_chars(digits.data(), digits.data() + digits.size(), word, 16).ec
                != std::errc())
            return std::nullopt;
        return static_cast<std::int32_t>(negative ? 0u - word : word);
    }
    if (text.find_first_not_of("0123456789") != text.npos)
        return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (magnitude > (std::uint64_t(1) << 31))
        return std::nullopt;
    const std::int64_t value = negative ? -std::int64_t(magnitude) : std::int64_t(magnitude);
    if (value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> converted(std::string_view text)
{
    try {
        return strToInt(text);
    } catch (const ConvertError &e) {
        // what() ends at a zero character the text may hold. A long text is quoted shortened.
        const std::string expected = "''" + quotedInput(text) + "'' is not a valid integer value";
        if (std::strcmp(e.what(), expected.c_str()) != 0)
            fault("the message is not the conversion's", text);
        return std::nullopt;
    } catch (...) {
        fault("an error that is not ConvertError", text);
    }
}

void expectBack(const std::string &text, std::int32_t value)
{
    if (converted(text) != value)
        fault("a printed number does not convert back", text);
}

std::string printed(const char *format, std::uint32_t word)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, word);
    return buffer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::optional<std::int32_t> value = converted(text);
    if (value != reference(text))
        fault("strToInt and the reference disagree", text);
    if (value)
        expectBack(intToStr(*value), *value);

    if (size >= 4) {
        std::uint32_t word;
        std::memcpy(&word, data, sizeof word);
        const auto number = static_cast<std::int32_t>(word);
        const std::string decimal = intToStr(number);
        if (decimal != std::to_string(number))
            fault("intToStr differs from the standard printing", decimal);
        expectBack(decimal, number);
        expectBack("   " + decimal, number);
        if (number >= 0)
            expectBack("+" + decimal, number);
        expectBack(printed("$%" PRIX32, word), number);
        expectBack(printed("$%" PRIx32, word), number);
        expectBack(printed("0x%08" PRIX32, word), number);
        expectBack(printed(" x%" PRIx32, word), number);
        expectBack(printed("-$%" PRIX32, 0u - word), number);
    }
    return 0;
}
