#include "core/intconv.h"

#include "core/errors.h"

#include <charconv>

namespace quindle {

namespace {

[[noreturn]] void throwNotAnInteger(std::string_view text)
{
    throw ConvertError("''" + quotedInput(text) + "'' is not a valid integer value");
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The hexadecimal digits from `pos` to the end as a 32-bit word, or false.
bool parseHex(std::string_view text, std::size_t pos, std::uint32_t &value)
{
    if (pos == text.size())
        return false;
    value = 0;
    int significant = 0;
    for (; pos < text.size(); ++pos) {
        int digit = hexDigit(text[pos]);
        if (digit < 0)
            return false;
        if (value != 0 || digit != 0) {
            if (++significant > 8)
                return false;
        }
        value = (value << 4) | std::uint32_t(digit);
    }
    return true;
}

// The decimal digits from `pos` to the end, as long as they do not exceed `limit`.
bool parseDecimal(std::string_view text, std::size_t pos, std::uint32_t limit, std::uint32_t &value)
{
    if (pos == text.size())
        return false;
    value = 0;
    for (; pos < text.size(); ++pos) {
        char c = text[pos];
        if (c < '0' || c > '9')
            return false;
        std::uint32_t digit = std::uint32_t(c - '0');
        if (value > (limit - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    return true;
}

} // namespace

std::int32_t strToInt(std::string_view text)
{
    // Nearly every text is a few plain digits, which no rule below can refuse: up to nine of
    // them stay below 2^31.
    if (!text.empty() && text.size() <= 9) {
        std::uint32_t value = 0;
        std::size_t pos = 0;
        for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
            value = value * 10 + std::uint32_t(text[pos] - '0');
        if (pos == text.size())
            return static_cast<std::int32_t>(value);
    }

    std::size_t pos = text.find_first_not_of(' ');
    if (pos == std::string_view::npos)
        throwNotAnInteger(text);

    bool negative = false;
    if (text[pos] == '+' || text[pos] == '-') {
        negative = text[pos] == '-';
        ++pos;
    }

    std::size_t hexStart = std::string_view::npos;
    if (pos < text.size() && (text[pos] == '$' || text[pos] == 'x' || text[pos] == 'X'))
        hexStart = pos + 1;
    else if (pos + 1 < text.size() && text[pos] == '0'
             && (text[pos + 1] == 'x' || text[pos + 1] == 'X'))
        hexStart = pos + 2;

    std::uint32_t magnitude = 0;
    if (hexStart != std::string_view::npos) {
        if (!parseHex(text, hexStart, magnitude))
            throwNotAnInteger(text);
    } else {
        const std::uint32_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
        if (!parseDecimal(text, pos, limit, magnitude))
            throwNotAnInteger(text);
    }
    // Negating as an unsigned word wraps the way the 32-bit machine does.
    std::uint32_t word = negative ? 0u - magnitude : magnitude;
    return static_cast<std::int32_t>(word);
}

std::string intToStr(std::int32_t value)
{
    char digits[12];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

} // namespace quindle
