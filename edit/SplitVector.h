#pragma once
// A vector with a gap at the place of the last change: inserting or erasing next to the gap
// costs only the elements changed, and moving the gap costs the elements it passes over. The
// line index keeps its blocks in one.
#include "text/MemoryBlock.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

namespace skrivia::edit {

template <typename T> class SplitVector {
    // Elements are moved as bytes, and the body is raw memory that no constructor has touched.
    static_assert(std::is_trivially_copyable_v<T>);

public:
    std::size_t size() const { return bodyLength_ - gapLength_; }
    bool empty() const { return size() == 0; }
    std::size_t gapStart() const { return gapStart_; }

    // Strict access: the index must be below size().
    const T& operator[](std::size_t index) const
    {
        assert(index < size());
        return body()[index < gapStart_ ? index : index + gapLength_];
    }
    T& operator[](std::size_t index)
    {
        assert(index < size());
        return body()[index < gapStart_ ? index : index + gapLength_];
    }

    // The elements before the gap and after it, in order; neither moves the gap.
    std::span<const T> before() const { return {body(), gapStart_}; }
    std::span<const T> after() const { return {body() + gapStart_ + gapLength_, size() - gapStart_}; }

    void insert(std::size_t index, std::span<const T> values)
    {
        assert(index <= size());
        makeRoom(values.size());
        moveGapTo(index);
        if (!values.empty())
            std::memcpy(body() + gapStart_, values.data(), values.size_bytes());
        gapStart_ += values.size();
        gapLength_ -= values.size();
    }
    void insert(std::size_t index, const T& value) { insert(index, std::span<const T>(&value, 1)); }

    // Inserts count elements at index and gives them to be written: until then they hold
    // whatever the memory held.
    std::span<T> insertSpace(std::size_t index, std::size_t count)
    {
        assert(index <= size());
        makeRoom(count);
        moveGapTo(index);
        const std::span<T> room(body() + gapStart_, count);
        gapStart_ += count;
        gapLength_ -= count;
        return room;
    }

    // For filling many elements at the end without a call each: moves the gap to the end, makes
    // it hold at least count, and gives where the next element goes and where the room ends.
    // appended() then says how many were put there.
    std::span<T> roomAtEnd(std::size_t count)
    {
        makeRoom(count);
        moveGapTo(size());
        return {body() + gapStart_, gapLength_};
    }
    void appended(std::size_t count)
    {
        assert(count <= gapLength_ && gapStart_ == size());
        gapStart_ += count;
        gapLength_ -= count;
    }

    void erase(std::size_t index, std::size_t count)
    {
        assert(index + count <= size());
        if (count == 0)
            return;
        // The cheaper side to move: the gap may as well swallow the range from either end.
        if (index + count == gapStart_) {
            gapStart_ = index;
        } else {
            moveGapTo(index);
        }
        gapLength_ += count;
    }

    // Adds delta to the elements in [from, to); used to apply a pending shift lazily.
    template <typename Delta> void addToRange(std::size_t from, std::size_t to, Delta delta)
    {
        assert(from <= to && to <= size());
        T* const elements = body();
        const std::size_t beforeEnd = std::min(to, gapStart_);
        for (std::size_t i = from; i < beforeEnd; ++i)
            elements[i] += delta;
        for (std::size_t i = std::max(from, gapStart_); i < to; ++i)
            elements[i + gapLength_] += delta;
    }

    // Makes the gap hold at least count more elements, so that inserting them raises nothing.
    void reserve(std::size_t count) { makeRoom(count); }
    // The elements of the new body that reserve(count) would make beside the old one; 0 when
    // the gap holds them already.
    std::size_t grownBodyFor(std::size_t count) const
    {
        return count <= gapLength_ ? 0 : size() + grownGap(count);
    }

    std::size_t capacity() const { return bodyLength_; }
    // The invariant: the gap lies within the body.
    bool valid() const { return gapStart_ + gapLength_ <= bodyLength_; }

private:
    static std::size_t bytesFor(std::size_t elements)
    {
        if (elements > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_alloc();
        return elements * sizeof(T);
    }

    T* body() const { return reinterpret_cast<T*>(body_.data()); }

    void moveGapTo(std::size_t index)
    {
        T* const elements = body();
        if (index < gapStart_) {
            std::memmove(elements + index + gapLength_, elements + index, (gapStart_ - index) * sizeof(T));
        } else if (index > gapStart_) {
            std::memmove(elements + gapStart_, elements + gapStart_ + gapLength_,
                         (index - gapStart_) * sizeof(T));
        }
        gapStart_ = index;
    }

    // Grows the gap, when it is too small, by a share of the size so that a run of inserts
    // reallocates only a logarithmic number of times. The gap stays where it is: a move
    // before the copy would copy the whole body once more.
    std::size_t grownGap(std::size_t needed) const { return std::max({needed, size() / 4, std::size_t(64)}); }

    void makeRoom(std::size_t needed)
    {
        if (needed <= gapLength_)
            return;
        const std::size_t count = size();
        const std::size_t grownGap = this->grownGap(needed);
        text::MemoryBlock block(bytesFor(count + grownGap));
        T* const to = reinterpret_cast<T*>(block.data());
        const std::size_t afterGap = count - gapStart_;
        if (gapStart_ > 0)
            std::memcpy(to, body(), gapStart_ * sizeof(T));
        if (afterGap > 0)
            std::memcpy(to + gapStart_ + grownGap, body() + gapStart_ + gapLength_, afterGap * sizeof(T));
        bodyLength_ = count + grownGap;
        gapLength_ = grownGap;
        body_ = std::move(block);
    }

    text::MemoryBlock body_;
    std::size_t bodyLength_ = 0; // elements the body holds, the gap included
    std::size_t gapStart_ = 0;   // index in the body of the gap's first element
    std::size_t gapLength_ = 0;  // bodyLength_ - size()
};

} // namespace skrivia::edit
