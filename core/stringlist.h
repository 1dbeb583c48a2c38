#pragma once

#include <climits>
#include <string>
#include <string_view>
#include <vector>

namespace quindle {

// The runtime's string list, as far as the loader needs it.
//
// The list keeps the buffers of its items when it is emptied, so splitting one line after
// another into the same list allocates only for items longer than any before them.
class StringList
{
public:
    // Empties the list, then splits `text` at tabs: nothing is trimmed; two tabs in a row give
    // an empty field and a final tab an empty last field; a field that begins with a double
    // quote runs to the next quote that is not doubled ("" stands for one), takes tabs inside
    // as text, and leaves text between its closing quote and the next tab as a field of its
    // own; an unclosed quote takes the rest of the line. An empty text gives no fields.
    // With `maxItems`, splitting stops once the list has that many: those items are the same
    // as a whole split gives, and the rest of the text is not looked at.
    void setDelimitedText(std::string_view text, int maxItems = INT_MAX);

    void add(std::string text);
    int count() const { return static_cast<int>(m_count); }
    // Item n, counted from 0. Throws ListError "List index out of bounds (n)".
    const std::string &at(int n) const;

private:
    // A fresh item at the end, possibly reusing an earlier item's buffer.
    std::string &appendItem();

    // Items 0 to m_count - 1 are the list; those after are spare buffers.
    std::vector<std::string> m_items;
    std::size_t m_count = 0;
};

} // namespace quindle
