/*
 * Joins two sequences into one forward range by holding pointers to them and walking a pair of
 * iterators, the first to its end and then the second. An iterator also points back at its
 * MergeEnumerable to learn where the first sequence ends, so that object must outlive its
 * iterators.
 */
#pragma once

#include <iterator>

namespace game {

// Walks every element of a first sequence, then every element of a second, without copying
// either. Both sequences must outlive the walk.
template <class First, class Second>
class MergeEnumerable {
public:
    MergeEnumerable(const First& first, const Second& second) : _first(&first), _second(&second) {}

    class Iterator {
    public:
        using FirstIt = decltype(std::begin(std::declval<const First&>()));
        using SecondIt = decltype(std::begin(std::declval<const Second&>()));
        using value_type = typename std::iterator_traits<FirstIt>::value_type;
        using reference = typename std::iterator_traits<FirstIt>::reference;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::forward_iterator_tag;

        // A default iterator has no owner, so it may be assigned to but not dereferenced or
        // incremented.
        Iterator() = default;
        Iterator(const MergeEnumerable* owner, FirstIt first, SecondIt second)
            : _owner(owner), _first(first), _second(second) {}

        reference operator*() const { return InFirst() ? *_first : *_second; }
        Iterator& operator++() {
            if (InFirst())
                ++_first;
            else
                ++_second;
            return *this;
        }
        Iterator operator++(int) {
            auto copy = *this;
            ++*this;
            return copy;
        }
        // Both parts count: with sizes 2 and 3, _first moves 2 steps while _second waits at its
        // start, then _second moves 3, and only then does the pair equal end().
        bool operator==(const Iterator& other) const { return _first == other._first && _second == other._second; }

    private:
        bool InFirst() const { return _first != std::end(*_owner->_first); }
        const MergeEnumerable* _owner = nullptr;
        FirstIt _first{};
        SecondIt _second{};
    };

    Iterator begin() const { return Iterator(this, std::begin(*_first), std::begin(*_second)); }
    Iterator end() const { return Iterator(this, std::end(*_first), std::end(*_second)); }

private:
    const First* _first;
    const Second* _second;
};

}  // namespace game
