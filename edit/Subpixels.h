#pragma once
// A horizontal measure of the layout in subpixels, 64ths of a pixel (ViewMeasures.h). It is a
// type of its own so that a view's whole pixels and the layout's subpixels cannot be mixed by
// mistake: it neither comes from nor turns into a plain int without being asked.
#include <compare>

namespace skrivia::edit {

class Subpixels {
public:
    constexpr Subpixels() = default;
    constexpr explicit Subpixels(int count) : count_(count) {}

    constexpr int count() const { return count_; }

    friend constexpr auto operator<=>(Subpixels, Subpixels) = default;

    constexpr Subpixels& operator+=(Subpixels other)
    {
        count_ += other.count_;
        return *this;
    }
    constexpr Subpixels& operator-=(Subpixels other)
    {
        count_ -= other.count_;
        return *this;
    }
    friend constexpr Subpixels operator+(Subpixels a, Subpixels b) { return a += b; }
    friend constexpr Subpixels operator-(Subpixels a, Subpixels b) { return a -= b; }

    friend constexpr Subpixels operator*(Subpixels a, int times)
    {
        return Subpixels(a.count_ * times);
    }
    friend constexpr Subpixels operator*(int times, Subpixels a) { return a * times; }
    // How many whole times b goes into a, cut toward zero: the tab stops before a column.
    friend constexpr int operator/(Subpixels a, Subpixels b) { return a.count_ / b.count_; }

private:
    int count_ = 0;
};

} // namespace skrivia::edit
