#pragma once
// A vector with a gap at the place of the last change: inserting or erasing next to the gap
// costs only the elements changed, and moving the gap costs the elements it passes over. The
// document's bytes and its line starts are both held in one.
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace skrivia::edit {

template <typename T> class SplitVector {
public:
    std::size_t size() const { return body_.size() - gapLength_; }
    bool empty() const { return size() == 0; }
    std::size_t gapStart() const { return gapStart_; }

    // Strict access: the index must be below size().
    const T& operator[](std::size_t index) const
    {
        assert(index < size());
        return body_[index < gapStart_ ? index : index + gapLength_];
    }
    T& operator[](std::size_t index)
    {
        assert(index < size());
        return body_[index < gapStart_ ? index : index + gapLength_];
    }

    // The elements before the gap and after it, in order; neither moves the gap.
    std::span<const T> before() const { return {body_.data(), gapStart_}; }
    std::span<const T> after() const
    {
        return {body_.data() + gapStart_ + gapLength_, size() - gapStart_};
    }

    void insert(std::size_t index, std::span<const T> values)
    {
        assert(index <= size());
        makeRoom(values.size());
        moveGapTo(index);
        std::copy(values.begin(), values.end(), body_.begin() + std::ptrdiff_t(gapStart_));
        gapStart_ += values.size();
        gapLength_ -= values.size();
    }

    void insert(std::size_t index, const T& value) { insert(index, std::span<const T>(&value, 1)); }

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

    // Replaces everything with values, leaving the gap at the front so that the first edit
    // near the start moves nothing, with room for spare more elements.
    void assignWithGapAtFront(std::span<const T> values, std::size_t spare)
    {
        std::vector<T> body(values.size() + spare);
        std::copy(values.begin(), values.end(), body.begin() + std::ptrdiff_t(spare));
        body_ = std::move(body);
        gapStart_ = 0;
        gapLength_ = spare;
    }

    // Adds delta to the elements in [from, to); used to apply a pending shift lazily.
    template <typename Delta> void addToRange(std::size_t from, std::size_t to, Delta delta)
    {
        assert(from <= to && to <= size());
        const std::size_t beforeEnd = std::min(to, gapStart_);
        for (std::size_t i = from; i < beforeEnd; ++i)
            body_[i] += delta;
        for (std::size_t i = std::max(from, gapStart_); i < to; ++i)
            body_[i + gapLength_] += delta;
    }

    std::size_t capacity() const { return body_.size(); }

    // The invariant: the gap lies within the body.
    bool valid() const { return gapStart_ + gapLength_ <= body_.size(); }

private:
    void moveGapTo(std::size_t index)
    {
        if (index < gapStart_) {
            std::move_backward(body_.begin() + std::ptrdiff_t(index),
                               body_.begin() + std::ptrdiff_t(gapStart_),
                               body_.begin() + std::ptrdiff_t(gapStart_ + gapLength_));
        } else if (index > gapStart_) {
            std::move(body_.begin() + std::ptrdiff_t(gapStart_ + gapLength_),
                      body_.begin() + std::ptrdiff_t(index + gapLength_),
                      body_.begin() + std::ptrdiff_t(gapStart_));
        }
        gapStart_ = index;
    }

    // Grows the gap, when it is too small, by a share of the size so that a run of inserts
    // reallocates only a logarithmic number of times. The gap stays where it is: a move
    // before the copy would copy the whole body once more.
    void makeRoom(std::size_t needed)
    {
        if (needed <= gapLength_)
            return;
        const std::size_t grownGap = std::max({needed, size() / 4, std::size_t(64)});
        std::vector<T> body(size() + grownGap);
        const auto gapEnd = body_.begin() + std::ptrdiff_t(gapStart_ + gapLength_);
        std::move(body_.begin(), body_.begin() + std::ptrdiff_t(gapStart_), body.begin());
        std::move(gapEnd, body_.end(), body.begin() + std::ptrdiff_t(gapStart_ + grownGap));
        body_ = std::move(body);
        gapLength_ = grownGap;
    }

    std::vector<T> body_;
    std::size_t gapStart_ = 0;  // index in body_ of the gap's first element
    std::size_t gapLength_ = 0; // body_.size() - size()
};

} // namespace skrivia::edit
