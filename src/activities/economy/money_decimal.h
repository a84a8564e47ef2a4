#pragma once
// An exact decimal amount of money for the cart: a whole number of millionths, so that sums and
// products of prices such as 0.1 + 0.2 or 3 x 19.99 come out exact. It is turned into a double
// only for display.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class MoneyDecimal {
public:
    static constexpr int64_t unitsPerOne = 1000000;

    constexpr MoneyDecimal() = default;
    static constexpr MoneyDecimal FromUnits(int64_t units) {
        MoneyDecimal d;
        d.units_ = units;
        return d;
    }
    static constexpr MoneyDecimal FromInteger(int64_t value) { return FromUnits(value * unitsPerOne); }
    // Decimal text such as "19.99" or "-0.5"; none when it is not one or has more than six decimals.
    static std::optional<MoneyDecimal> Parse(std::string_view text);

    constexpr int64_t units() const { return units_; }
    double ToDouble() const { return static_cast<double>(units_) / static_cast<double>(unitsPerOne); }
    // The exact value, without trailing zeros: "0.3", "59.97", "0".
    std::string ToString() const;

    friend constexpr MoneyDecimal operator+(MoneyDecimal a, MoneyDecimal b) {
        return FromUnits(a.units_ + b.units_);
    }
    friend constexpr MoneyDecimal operator*(MoneyDecimal a, int64_t count) {
        return FromUnits(a.units_ * count);
    }
    MoneyDecimal& operator+=(MoneyDecimal other) {
        units_ += other.units_;
        return *this;
    }
    friend constexpr bool operator==(MoneyDecimal a, MoneyDecimal b) = default;

private:
    int64_t units_ = 0;
};
