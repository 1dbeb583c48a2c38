#include "core/lineupreader.h"

#include "core/textfile.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace quindle {

namespace {

// More separators than this on one line can only come from values typed to confuse: the line is
// refused as ambiguous rather than weighed cut by cut.
constexpr std::size_t kMaxSeparators = 256;

std::string shouldBe(std::string_view expected, std::string_view found)
{
    return "should be " + std::string(expected) + ", not \"" + quotedInput(found) + "\"";
}

const Field &fieldOf(ControlRef control)
{
    static const auto fields = [] {
        std::array<std::array<const Field *, kListFields + 1>, 3> byKind {};
        for (const FieldRef &ref : sheetFields())
            byKind[static_cast<int>(ref.field->control.kind)][ref.field->control.number]
                = ref.field;
        return byKind;
    }();
    return *fields[static_cast<int>(control.kind)][control.number];
}

// Whether a stretch of a text is a whole number ("-" and digits, or digits), in a time that does
// not grow with the stretch: a long line is cut in many ways.
class WholeNumbers
{
public:
    explicit WholeNumbers(std::string_view text)
        : m_text(text)
        , m_othersBefore(text.size() + 1, 0)
    {
        for (std::size_t i = 0; i < text.size(); ++i)
            m_othersBefore[i + 1] = m_othersBefore[i] + (text[i] < '0' || text[i] > '9' ? 1 : 0);
    }

    // The characters from `from` up to `to`.
    bool at(std::size_t from, std::size_t to) const
    {
        if (from < to && m_text[from] == '-')
            ++from;
        return from < to && m_othersBefore[to] == m_othersBefore[from];
    }

private:
    std::string_view m_text;
    std::vector<std::size_t> m_othersBefore;
};

// A value the field is known to hold: what the window offers for it or starts it with.
// `wholeNumber`: whether the text is a whole number.
bool isKnownValue(const Field &field, std::string_view text, bool wholeNumber)
{
    if (text.empty() || text == field.designed)
        return true;
    if (field.control.kind == Kind::Text)
        return wholeNumber;
    const auto items = vocabulary(field.vocab);
    return std::find(items.begin(), items.end(), text) != items.end();
}

enum class Cut { One, None, Ambiguous };

// Cuts `body` into one part per source at occurrences of `separator`, taking the cut with the
// most known values (see the header). Occurrences may overlap (" счет счет "); the separators
// of one cut may not.
Cut cutValues(std::string_view body, const LineSpec &spec, std::vector<std::string_view> &parts)
{
    const std::size_t count = spec.sources.size();
    const std::string_view separator = spec.separator;
    std::vector<std::size_t> at;
    for (std::size_t pos = body.find(separator); pos != std::string_view::npos;
         pos = body.find(separator, pos + 1)) {
        if (at.size() == kMaxSeparators)
            return Cut::Ambiguous;
        at.push_back(pos);
    }
    if (at.size() < count - 1)
        return Cut::None;

    // Part k starting at start(s), where s = 0 is the body's start and s = j + 1 the end of
    // separator j: the best score of parts k to the last, how many cuts reach it (two is
    // enough to know) and the separator that ends part k in the best cut.
    struct Best
    {
        int score = -1;
        int ways = 0;
        std::size_t next = 0;
    };
    const std::size_t starts = at.size() + 1;
    auto start = [&](std::size_t s) { return s == 0 ? 0 : at[s - 1] + separator.size(); };
    const WholeNumbers wholeNumber(body);
    auto known = [&](const Field &field, std::size_t from, std::size_t to) {
        return isKnownValue(field, body.substr(from, to - from), wholeNumber.at(from, to)) ? 1 : 0;
    };
    std::vector<Best> best(count * starts);
    auto cell = [&](std::size_t k, std::size_t s) -> Best & { return best[k * starts + s]; };
    for (std::size_t s = 0; s < starts; ++s)
        cell(count - 1, s) = { known(fieldOf(spec.sources[count - 1]), start(s), body.size()), 1 };
    for (std::size_t k = count - 1; k-- > 0;) {
        const Field &field = fieldOf(spec.sources[k]);
        for (std::size_t s = 0; s < starts; ++s) {
            Best &here = cell(k, s);
            for (std::size_t j = 0; j < at.size(); ++j) {
                const Best &rest = cell(k + 1, j + 1);
                if (at[j] < start(s) || rest.score < 0)
                    continue;
                const int score = rest.score + known(field, start(s), at[j]);
                if (score > here.score)
                    here = { score, rest.ways, j };
                else if (score == here.score)
                    here.ways = std::min(2, here.ways + rest.ways);
            }
        }
    }
    if (cell(0, 0).score < 0)
        return Cut::None;
    if (cell(0, 0).ways > 1)
        return Cut::Ambiguous;
    parts.clear();
    std::size_t s = 0;
    for (std::size_t k = 0; k + 1 < count; ++k) {
        const std::size_t j = cell(k, s).next;
        parts.push_back(body.substr(start(s), at[j] - start(s)));
        s = j + 1;
    }
    parts.push_back(body.substr(start(s)));
    return Cut::One;
}

// What a composite line should look like, for messages: "таймауты " followed by 4 values
// joined by "-".
std::string composite(const LineSpec &spec)
{
    if (spec.sources.size() == 1)
        return "a value followed by \"" + spec.suffix + "\"";
    std::string what = spec.prefix.empty() ? "" : "\"" + spec.prefix + "\" followed by ";
    return what + std::to_string(spec.sources.size()) + " values joined by \"" + spec.separator
        + "\"";
}

// Characters of a UTF-8 text: the bytes that begin one.
std::size_t characters(std::string_view text)
{
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The most characters a line of `spec` can have: every value at the field limit, a check box
// FALSE.
std::size_t longestLine(const LineSpec &spec)
{
    std::size_t length = characters(spec.prefix) + characters(spec.suffix);
    if (!spec.sources.empty())
        length += (spec.sources.size() - 1) * characters(spec.separator);
    for (const ControlRef source : spec.sources)
        length += source.kind == Kind::Check ? 5 : std::size_t(kFieldLengthLimit);
    return length;
}

// Reads one line into `values`, or says what it should have been.
std::optional<std::string> readValues(const LineSpec &spec, std::string_view line,
                                      SheetValues &values)
{
    if (spec.sources.empty())
        return line == spec.prefix ? std::nullopt
                                   : std::optional(shouldBe("\"" + spec.prefix + "\"", line));
    if (spec.sources.size() == 1 && spec.sources[0].kind == Kind::Check) {
        if (line != "TRUE" && line != "FALSE")
            return shouldBe("TRUE or FALSE", line);
        values.check[spec.sources[0].number] = line == "TRUE";
        return std::nullopt;
    }
    const bool framed = line.size() >= spec.prefix.size() + spec.suffix.size()
        && line.starts_with(spec.prefix) && line.ends_with(spec.suffix);
    if (!framed)
        return shouldBe(composite(spec), line);
    // A line of several values longer than any save could write is refused before it is cut,
    // which takes time in proportion to its length.
    if (const std::size_t longest = longestLine(spec);
        spec.sources.size() > 1 && line.size() > longest && characters(line) > longest)
        return "is too long: " + std::to_string(characters(line)) + " characters, more than the "
            + std::to_string(longest) + " it has with every value at the "
            + std::to_string(kFieldLengthLimit) + " characters a field can hold";
    const std::string_view body
        = line.substr(spec.prefix.size(), line.size() - spec.prefix.size() - spec.suffix.size());
    std::vector<std::string_view> parts { body };
    if (spec.sources.size() > 1) {
        switch (cutValues(body, spec, parts)) {
        case Cut::One:
            break;
        case Cut::None:
            return shouldBe(composite(spec), line);
        case Cut::Ambiguous:
            return "should be " + composite(spec)
                + ", but a value holds the separator and the line can be read in more than one way";
        }
    }
    for (const std::string_view part : parts) {
        if (const std::size_t length = characters(part); length > std::size_t(kFieldLengthLimit))
            return "holds a value of " + std::to_string(length) + " characters, more than the "
                + std::to_string(kFieldLengthLimit) + " a field can hold";
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const ControlRef source = spec.sources[i];
        if (source.kind == Kind::Text)
            values.text[source.number] = parts[i];
        else
            values.list[source.number] = parts[i];
    }
    return std::nullopt;
}

} // namespace

LineupFormatError::LineupFormatError(std::string_view fileName, int line,
                                     const std::string &expected)
    : RuntimeError("The file " + std::string(fileName) + " is not a lineup: line "
                   + std::to_string(line) + " " + expected)
    , m_line(line)
{ }

std::size_t lineupSizeLimit()
{
    static const std::size_t limit = [] {
        // Windows-1251 in the file: a byte a character, and CR LF.
        std::size_t bytes = 0;
        for (const LineSpec &spec : lineupLines())
            bytes += longestLine(spec) + 2;
        return bytes;
    }();
    return limit;
}

SheetValues parseLineup(TextReader &reader, std::string_view fileName)
{
    SheetValues values;
    std::string line;
    int number = 0;
    for (const LineSpec &spec : lineupLines()) {
        ++number;
        if (reader.eof())
            throw LineupFormatError(fileName, number,
                                    number == 1 ? "is missing: the file is empty"
                                                : "is missing: the file ends after line "
                                            + std::to_string(number - 1) + " of "
                                            + std::to_string(kLineupLines));
        reader.readLine(line);
        // A save refuses a zero character, and an edit field could not hold it.
        if (line.find('\0') != std::string::npos)
            throw LineupFormatError(fileName, number, "holds a zero character");
        if (const auto expected = readValues(spec, line, values))
            throw LineupFormatError(fileName, number, *expected);
    }
    if (!reader.eof())
        throw LineupFormatError(fileName, number + 1,
                                "should not be there: a lineup ends after line "
                                    + std::to_string(kLineupLines));
    return values;
}

SheetValues parseLineup(std::string bytes, std::string_view fileName)
{
    TextReader reader = TextReader::fromBytes(std::move(bytes));
    return parseLineup(reader, fileName);
}

SheetValues readLineup(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    try {
        TextReader reader(path, lineupSizeLimit());
        return parseLineup(reader, fileName);
    } catch (const InOutError &error) {
        throw RuntimeError("The file " + fileName + " cannot be read: " + error.what());
    }
}

} // namespace quindle
