#pragma once

#include <QCache>
#include <QCoreApplication>
#include <QFont>

#include <algorithm>
#include <memory>

namespace quindle::ui {

// What the toolkit makes once and copies from then on (the pictures of plain cells and of closed
// boxes' fields, texts laid out on one line), kept up to a total cost, counted in whatever unit
// the maker chooses (bytes, characters): past it the least recently used go first. What is kept
// is only ever what would be made again, so the cache decides time and memory, never a pixel.
//
// Key needs operator== and a qHash(Key, size_t) that ADL finds, as for QHash.
template<class Key, class T> class KeptCache
{
public:
    explicit KeptCache(qsizetype maxCost)
        : m_cache(maxCost)
    { }

    // What is kept for `key`; when nothing is, what `make()` returns (a std::unique_ptr<T>),
    // kept at the cost `cost(made)`. One that costs more than the whole cache is kept alone.
    // The reference holds until the next call.
    template<class Make, class Cost> const T &get(const Key &key, Make &&make, Cost &&cost)
    {
        if (const T *kept = m_cache.object(key))
            return *kept;
        T *made = make().release();
        m_cache.insert(key, made, std::min<qsizetype>(cost(*made), m_cache.maxCost()));
        return *made;
    }

    void clear() { m_cache.clear(); }

private:
    QCache<Key, T> m_cache;
};

// A cache for the whole program, made at its first use. What it keeps goes as the application
// ends, while the fonts its layouts and pictures hold can still be let go: the application's
// font cache lets go of every font engine then, and one still held would be lost.
template<class Key, class T, qsizetype MaxCost> KeptCache<Key, T> &programCache()
{
    static KeptCache<Key, T> *const cache = [] {
        qAddPostRoutine([] { programCache<Key, T, MaxCost>().clear(); });
        return new KeptCache<Key, T>(MaxCost);
    }();
    return *cache;
}

// A number for `font`, the same for every font equal to it, for the keys of kept things: fonts
// compare cheaply, their keys do not. Fonts are told apart as QFont tells them apart, which
// ignores the resolution.
int fontNumber(const QFont &font);

} // namespace quindle::ui
