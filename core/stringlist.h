#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quindle {

// The runtime's string list, as far as the loader needs it.
class StringList
{
public:
    // Empties the list, then splits `text` at tabs: nothing is trimmed; two tabs in a row give
    // an empty field and a final tab an empty last field; a field that begins with a double
    // quote runs to the next quote that is not doubled ("" stands for one), takes tabs inside
    // as text, and leaves text between its closing quote and the next tab as a field of its
    // own; an unclosed quote takes the rest of the line. An empty text gives no fields.
    void setDelimitedText(std::string_view text);

    void add(std::string text) { m_items.push_back(std::move(text)); }
    int count() const { return static_cast<int>(m_items.size()); }
    // Item n, counted from 0. Throws ListError "List index out of bounds (n)".
    const std::string &at(int n) const;

private:
    std::vector<std::string> m_items;
};

} // namespace quindle
