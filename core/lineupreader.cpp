#include "core/lineupreader.h"

#include "core/cp1251.h"
#include "core/lineupfile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quindle {

namespace {

// More separators than this on one line can only come from values typed to confuse: the line is
// refused as ambiguous rather than weighed cut by cut.
constexpr std::size_t kMaxSeparators = 256;

// A found text quoted in a message: at most 64 characters, so that no message grows with the file.
std::string quoted(std::string_view utf8)
{
    std::size_t end = 0;
    for (int chars = 0; end < utf8.size() && chars < 64; ++chars) {
        ++end;
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            ++end;
    }
    return "\"" + std::string(utf8.substr(0, end)) + (end < utf8.size() ? "...\"" : "\"");
}

std::string shouldBe(std::string_view expected, std::string_view found)
{
    return "should be " + std::string(expected) + ", not " + quoted(found);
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

bool isWholeNumber(std::string_view text)
{
    if (text.starts_with('-'))
        text.remove_prefix(1);
    return !text.empty()
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A value the field is known to hold: what the window offers for it or starts it with.
bool isKnownValue(const Field &field, std::string_view text)
{
    if (text.empty() || text == field.designed)
        return true;
    if (field.control.kind == Kind::Text)
        return isWholeNumber(text);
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
    std::vector<Best> best(count * starts);
    auto cell = [&](std::size_t k, std::size_t s) -> Best & { return best[k * starts + s]; };
    for (std::size_t s = 0; s < starts; ++s)
        cell(count - 1, s)
            = { isKnownValue(fieldOf(spec.sources[count - 1]), body.substr(start(s))) ? 1 : 0, 1 };
    for (std::size_t k = count - 1; k-- > 0;) {
        const Field &field = fieldOf(spec.sources[k]);
        for (std::size_t s = 0; s < starts; ++s) {
            Best &here = cell(k, s);
            for (std::size_t j = 0; j < at.size(); ++j) {
                const Best &rest = cell(k + 1, j + 1);
                if (at[j] < start(s) || rest.score < 0)
                    continue;
                const std::string_view part = body.substr(start(s), at[j] - start(s));
                const int score = rest.score + (isKnownValue(field, part) ? 1 : 0);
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

// Reads one line into `values`, or says what it should have been.
std::optional<std::string> readValues(const LineSpec &spec, std::string_view line,
                                      SheetValues &values)
{
    if (spec.sources.empty())
        return line == spec.prefix ? std::nullopt
                                   : std::optional(shouldBe(quoted(spec.prefix), line));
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
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const ControlRef source = spec.sources[i];
        if (source.kind == Kind::Text)
            values.text[source.number] = parts[i];
        else
            values.list[source.number] = parts[i];
    }
    return std::nullopt;
}

// The characters a save never writes into a line.
std::optional<std::string> strayCharacter(std::string_view raw)
{
    if (raw.find('\0') != std::string_view::npos)
        return "holds a zero character";
    if (raw.find('\x1a') != std::string_view::npos)
        return "holds a Ctrl-Z, which ends a text file";
    if (raw.find('\r') != std::string_view::npos)
        return "holds a carriage return inside the line";
    return std::nullopt;
}

[[noreturn]] void throwUnreadable(std::string_view fileName, const std::string &why)
{
    throw RuntimeError("The file " + std::string(fileName) + " " + why);
}

[[noreturn]] void throwReadError(std::string_view fileName, int err)
{
    throwUnreadable(fileName,
                    "cannot be read: " + std::string(inOutErrorFromErrno(err, true).what()));
}

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    { }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// The whole file, refused before reading when it is no ordinary file or too large, and when it
// grows past the limit while being read.
std::string readBounded(const std::string &path, std::string_view fileName)
{
    // O_NONBLOCK: opening a named pipe must not wait for a writer.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        throwReadError(fileName, errno);
    struct stat info;
    if (::fstat(fd.get(), &info) != 0)
        throwReadError(fileName, errno);
    if (!S_ISREG(info.st_mode))
        throwUnreadable(fileName, "is not an ordinary file");
    const auto tooLarge = [&](std::size_t size) {
        throwUnreadable(fileName,
                        "holds " + std::to_string(size) + " bytes, far more than a lineup (at most "
                            + std::to_string(kLineupSizeLimit) + ")");
    };
    const auto size = std::size_t(info.st_size);
    if (size > kLineupSizeLimit)
        tooLarge(size);
    // One byte more than the file holds shows its end in one call; a file growing meanwhile is
    // read on, but never past the limit.
    std::string bytes(size + 1, '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > kLineupSizeLimit)
                tooLarge(used);
            bytes.resize(kLineupSizeLimit + 1);
        }
        const ssize_t got = ::read(fd.get(), bytes.data() + used, bytes.size() - used);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throwReadError(fileName, errno);
        if (got == 0)
            break;
        used += std::size_t(got);
    }
    bytes.resize(used);
    return bytes;
}

} // namespace

LineupFormatError::LineupFormatError(std::string_view fileName, int line,
                                     const std::string &expected)
    : RuntimeError("The file " + std::string(fileName) + " is not a lineup: line "
                   + std::to_string(line) + " " + expected)
    , m_line(line)
{ }

SheetValues parseLineup(std::string_view bytes, std::string_view fileName)
{
    SheetValues values;
    const std::vector<LineSpec> &specs = lineupLines();
    std::size_t pos = 0;
    std::string line;
    int number = 0;
    for (const LineSpec &spec : specs) {
        ++number;
        if (pos >= bytes.size())
            throw LineupFormatError(fileName, number,
                                    "is missing: the file ends after line "
                                        + std::to_string(number - 1) + " of "
                                        + std::to_string(kLineupLines));
        const std::size_t lf = bytes.find('\n', pos);
        std::string_view raw = bytes.substr(pos, lf == std::string_view::npos ? lf : lf - pos);
        pos = lf == std::string_view::npos ? bytes.size() : lf + 1;
        if (lf != std::string_view::npos && raw.ends_with('\r'))
            raw.remove_suffix(1);
        if (const auto stray = strayCharacter(raw))
            throw LineupFormatError(fileName, number, *stray);
        line = fromCp1251(raw);
        if (const auto expected = readValues(spec, line, values))
            throw LineupFormatError(fileName, number, *expected);
    }
    if (pos < bytes.size())
        throw LineupFormatError(fileName, number + 1,
                                "should not be there: a lineup ends after line "
                                    + std::to_string(kLineupLines));
    return values;
}

SheetValues readLineup(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    const std::string_view fileName = slash == std::string::npos
        ? std::string_view(path)
        : std::string_view(path).substr(slash + 1);
    return parseLineup(readBounded(path, fileName), fileName);
}

} // namespace quindle
