/*
 * Splits a tab-delimited line into a list whose strings are reused from one split to the next.
 * Emptying only resets m_count, and appendItem then hands out the old strings again, cleared.
 */
#include "core/stringlist.h"

#include "core/errors.h"

namespace quindle {

namespace {

constexpr char kDelimiter = '\t';
constexpr char kQuote = '"';

} // namespace

// The reference holds only until the next call, which may grow the vector and move the items.
std::string &StringList::appendItem()
{
    if (m_count == m_items.size())
        m_items.emplace_back();
    std::string &item = m_items[m_count++];
    item.clear();
    return item;
}

void StringList::add(std::string text)
{
    appendItem() = std::move(text);
}

const std::string &StringList::at(int n) const
{
    // Checked against the count, not the vector's size, because spare items past it can still hold
    // old text.
    if (n < 0 || n >= count())
        throw ListError("List index out of bounds (" + std::to_string(n) + ")");
    return m_items[std::size_t(n)];
}

// `text` must not view an item of this list, as items are overwritten during the split. For
// example, "a""b"c, a tab and d give three fields: a"b, c and d.
void StringList::setDelimitedText(std::string_view text, int maxItems)
{
    m_count = 0;
    const std::size_t size = text.size();
    const std::size_t most = maxItems < 0 ? 0 : std::size_t(maxItems);
    std::size_t pos = 0;
    while (pos < size && m_count < most) {
        std::string &field = appendItem();
        if (text[pos] == kQuote) {
            // Up to the next quote that is not doubled; no closing quote takes the rest.
            ++pos;
            while (pos < size) {
                std::size_t quote = text.find(kQuote, pos);
                if (quote == std::string_view::npos) {
                    field.append(text.substr(pos));
                    pos = size;
                    break;
                }
                field.append(text.substr(pos, quote - pos));
                pos = quote + 1;
                if (pos < size && text[pos] == kQuote) {
                    field.push_back(kQuote);
                    ++pos;
                } else {
                    break;
                }
            }
        } else {
            std::size_t tab = text.find(kDelimiter, pos);
            std::size_t end = tab == std::string_view::npos ? size : tab;
            field.append(text.substr(pos, end - pos));
            pos = end;
        }

        if (pos < size && text[pos] == kDelimiter) {
            ++pos;
            // The loop ends at the end of the text, so the empty field after a final tab has to be
            // added here.
            if (pos == size && m_count < most)
                appendItem(); // a final tab: one more, empty field
        }
        // Anything else after a closing quote starts the next field right there.
    }
}

} // namespace quindle
