#pragma once
// Numbers as text in one fixed English culture, whatever the machine's locale: group separator
// ',', decimal point '.', "NaN", "Infinity". Composite formats work as on the platform the game
// was made for ("{0}", "{0:n2}", "{0,5:D2}", "{0:#,##0}", "{{"), and displayed numbers round
// halves away from zero. Floats are taken to 7 significant digits and doubles to 15 before that
// rounding, as that platform did, so 1.005 shows as "1.01" with "F2".

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

// One argument of a composite format. It converts implicitly so calls read StringFormat("{0}", n),
// and it refers to the caller's text, so it lives only for the call.
class FormatArg {
public:
    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
        FormatArg(T value) {
        if constexpr (std::is_signed_v<T>)
            value_ = static_cast<int64_t>(value);
        else
            value_ = static_cast<uint64_t>(value);
    }
    FormatArg(bool value) : value_(value) {}
    FormatArg(char value) : value_(Character{value}) {}
    FormatArg(float value) : value_(value) {}
    FormatArg(double value) : value_(value) {}
    FormatArg(const char* text) : value_(std::string_view(text ? text : "")) {}
    FormatArg(std::string_view text) : value_(text) {}
    FormatArg(const std::string& text) : value_(std::string_view(text)) {}

    // The argument formatted alone, as its ToString(format) would; an empty format is the general form.
    std::string Format(std::string_view format) const;

private:
    struct Character {
        char c;
    };
    std::variant<int64_t, uint64_t, float, double, bool, Character, std::string_view> value_;
};

// "{index[,alignment][:format]}" items filled from `args`. Formats: standard N/n, F/f, D/d, P/p
// and G/g with an optional precision ("G" alone and "R" give the general text), or custom ones
// made of 0 # . , % ; 'quoted' and other literal characters.
// A bad item (unknown index, broken braces) is logged and copied as it stands.
std::string StringFormatArgs(std::string_view format, std::span<const FormatArg> args);

template <typename... Args>
std::string StringFormat(std::string_view format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return StringFormatArgs(format, list);
}

// One number with a format, as value.ToString(format): FormatNumber(1234.5, "n2") == "1,234.50".
inline std::string FormatNumber(const FormatArg& value, std::string_view format) {
    return value.Format(format);
}

// The shortest text that reads back to the same value: 1.5f -> "1.5", 2.0f -> "2", 0.1f -> "0.1".
std::string FormatFloat(float value);
std::string FormatDouble(double value);

// The whole text must be a number (surrounding blanks and a leading '+' are allowed).
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
std::optional<int> ParseInt(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);

// Banker's rounding: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2. Saturates at the integer range; NaN gives 0.
int64_t RoundHalfToEven(double value);
int32_t RoundHalfToEven(float value);

}  // namespace engine
