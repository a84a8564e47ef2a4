/*
 * Turns numbers into text and back, and fills composite formats. StringFormatArgs scans the format
 * string, FormatItem reads one braced item, and FormatArg::Format turns its argument into text. On
 * that path finite numbers become DecimalDigits, and rounding for display works on those decimal
 * digits. NumberText then picks a standard writer, CustomText or the general text. Parsing and
 * RoundHalfToEven stand apart from this path.
 */
#include "engine/core/number_format.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace {

// A number as decimal digits: value = 0.digits x 10^scale. No leading or trailing zeros in
// `digits`; zero has no digits and no sign.
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    // 1234.5 is "12345" with scale 4, and 0.05 is "5" with scale -1.
    int scale = 0;

    bool IsZero() const { return digits.empty(); }
    // The digit at a position counted from the first significant one; '0' outside.
    char At(int index) const {
        return index >= 0 && index < static_cast<int>(digits.size()) ? digits[index] : '0';
    }
};

void StripTrailingZeros(DecimalDigits& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    // The reset clears the sign and scale too, so -0.001 rounded to two decimals prints as "0.00"
    // without a minus.
    if (d.digits.empty()) d = DecimalDigits();
}

DecimalDigits FromInteger(uint64_t magnitude, bool negative) {
    DecimalDigits d;
    if (magnitude == 0) return d;
    d.negative = negative;
    d.digits = std::to_string(magnitude);
    // Taken before the zeros are stripped: 1200 becomes "12" with scale 4, and At supplies the
    // missing zeros later.
    d.scale = static_cast<int>(d.digits.size());
    StripTrailingZeros(d);
    return d;
}

// The value to `precision` significant digits (std::to_chars: exact and locale independent).
DecimalDigits FromFloating(double value, int precision) {
    DecimalDigits d;
    double magnitude = std::fabs(value);
    if (magnitude == 0.0) return d;
    char buffer[64];
    // Scientific form has one digit before the point, so precision - 1 after it gives the wanted
    // count. 1.005 at 15 digits is "1.00500000000000e+00", which ends up as "1005".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                                precision - 1);
    std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));  // "d.ddde+XX"
    size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.') d.digits.push_back(c);
    int exponent = 0;
    std::string_view exponentText = text.substr(e + 1);
    // from_chars does not accept a leading plus sign.
    if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    d.negative = value < 0;
    // The exponent counts from after the first digit and the scale from before it, so 1.005 has
    // exponent 0 and scale 1.
    d.scale = exponent + 1;
    StripTrailingZeros(d);
    return d;
}

// Keeps `keep` digits, rounding the rest half away from zero.
void Round(DecimalDigits& d, int keep) {
    // keep can be zero or negative for values smaller than the last decimal shown. At zero the
    // first digit still decides, so 0.5 to no decimals becomes 1; below zero all digits are
    // dropped.
    if (keep >= static_cast<int>(d.digits.size())) return;
    bool up = keep >= 0 && d.digits[keep] >= '5';
    d.digits.resize(std::max(keep, 0));
    if (up) {
        // The carry passes over nines, which would become zeros and are cut off: "12996" kept to
        // four digits becomes "13". When no other digit is left to raise, a single '1' remains and
        // the scale grows, so 9.995 to two decimals becomes "1" with scale 2, which is 10.00.
        int i = keep;
        while (i > 0 && d.digits[i - 1] == '9') --i;
        if (i == 0) {
            d.digits.assign(1, '1');
            ++d.scale;
        } else {
            ++d.digits[i - 1];
            d.digits.resize(i);
        }
    }
    StripTrailingZeros(d);
}

std::string IntegerDigits(const DecimalDigits& d) {
    if (d.scale <= 0) return "0";
    std::string out;
    for (int i = 0; i < d.scale; ++i) out.push_back(d.At(i));
    return out;
}

std::string Grouped(const std::string& integerDigits) {
    std::string out;
    int count = static_cast<int>(integerDigits.size());
    for (int i = 0; i < count; ++i) {
        // A comma goes before a digit when the digits from it to the end are a multiple of three:
        // "1234567" gets commas before the 2 and the 5.
        if (i > 0 && (count - i) % 3 == 0) out.push_back(',');
        out.push_back(integerDigits[i]);
    }
    return out;
}

// The "N" and "F" standard formats.
std::string FixedText(DecimalDigits d, int decimals, bool grouped) {
    // scale + decimals counts the digits up to the last decimal shown. 2.675 has scale 1, so two
    // decimals keep three digits of "2675" and give 2.68. Rounding may change the scale, so it
    // must come before the lines that read it.
    Round(d, d.scale + decimals);
    std::string out = d.negative ? "-" : "";
    out += grouped ? Grouped(IntegerDigits(d)) : IntegerDigits(d);
    if (decimals > 0) out.push_back('.');
    // Positions may be negative: 0.05 has scale -1, so positions -1 and 0 give '0' and '5'.
    for (int k = 0; k < decimals; ++k) out.push_back(d.At(d.scale + k));
    return out;
}

std::string PaddedIntegerText(const DecimalDigits& d, int minimumDigits) {
    std::string digits = IntegerDigits(d);
    // The sign is not counted, so -5 with "D3" is "-005". A precision of -1 pads nothing.
    if (static_cast<int>(digits.size()) < minimumDigits) digits.insert(0, minimumDigits - digits.size(), '0');
    return (d.negative ? "-" : "") + digits;
}

// The "G<n>" standard format: n significant digits, written with an exponent when it is large or small.
std::string SignificantText(DecimalDigits d, int precision) {
    Round(d, precision);
    if (d.IsZero()) return "0";
    std::string out = d.negative ? "-" : "";
    int exponent = d.scale - 1;
    // At three digits, 1234 has exponent 3, which reaches the precision, and prints as "1.23E+03";
    // 123.4 has exponent 2 and prints as "123".
    if (exponent >= precision || exponent < -5) {
        out.push_back(d.digits[0]);
        if (d.digits.size() > 1) {
            out.push_back('.');
            out.append(d.digits, 1, std::string::npos);
        }
        std::string exponentDigits = std::to_string(std::abs(exponent));
        if (exponentDigits.size() < 2) exponentDigits.insert(0, 1, '0');
        out += exponent < 0 ? "E-" : "E+";
        out += exponentDigits;
        return out;
    }
    out += IntegerDigits(d);
    if (static_cast<int>(d.digits.size()) > d.scale) out.push_back('.');
    for (int k = d.scale; k < static_cast<int>(d.digits.size()); ++k) out.push_back(d.At(k));
    return out;
}

// Returns the index of the closing quote, or the end of the format when there is none.
size_t ClosingQuote(std::string_view format, size_t open) {
    size_t close = format.find(format[open], open + 1);
    // Callers move their index to this result, so an unclosed quote takes in the rest of the
    // format and ends their loops.
    return close == std::string_view::npos ? format.size() : close;
}

// Start of section 0 (positive), 1 (negative) or 2 (zero) of a custom format; section 0 when the
// asked one is missing or empty.
size_t FindSection(std::string_view format, int section) {
    if (section == 0) return 0;
    // A quoted or escaped ';' does not split sections. In "#;(#);zero" section 1 starts at index 2
    // and section 2 at index 6.
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '\'' || c == '"') {
            i = ClosingQuote(format, i);
        } else if (c == '\\') {
            ++i;
        } else if (c == ';' && --section == 0) {
            return i + 1 < format.size() && format[i + 1] != ';' ? i + 1 : 0;
        }
    }
    return 0;
}

// What a custom format section asks for, in digit positions.
struct SectionLayout {
    int digitCount = 0;       // '0' and '#' placeholders
    int decimalPos = -1;      // placeholders before the decimal point
    int firstZero = INT_MAX;  // index of the first '0'
    int lastZero = 0;         // one past the last '0'
    int scaleAdjust = 0;      // '%' multiplies by 100, ',' before the point divides by 1000
    bool groupThousands = false;
};

SectionLayout ReadSection(std::string_view format, size_t start) {
    SectionLayout s;
    int commaPos = -1, commaCount = 0;
    for (size_t i = start; i < format.size() && format[i] != ';'; ++i) {
        switch (format[i]) {
            case '#':
                ++s.digitCount;
                break;
            case '0':
                // In "#,##0.00" firstZero is 3, lastZero ends as 6 and decimalPos is 4.
                if (s.firstZero == INT_MAX) s.firstZero = s.digitCount;
                s.lastZero = ++s.digitCount;
                break;
            case '.':
                if (s.decimalPos < 0) s.decimalPos = s.digitCount;
                break;
            case ',':
                // Commas before the first placeholder or after the point have no effect. Adjacent
                // commas count as one run. When a later run begins, the earlier one cannot touch
                // the point, so it asks for groups.
                if (s.digitCount > 0 && s.decimalPos < 0) {
                    if (commaPos >= 0) {
                        if (commaPos == s.digitCount) {
                            ++commaCount;
                            break;
                        }
                        s.groupThousands = true;
                    }
                    commaPos = s.digitCount;
                    commaCount = 1;
                }
                break;
            case '%':
                s.scaleAdjust += 2;
                break;
            case '\'':
            case '"':
                i = ClosingQuote(format, i);
                break;
            case '\\':
                ++i;
                break;
            default:
                break;
        }
    }
    if (s.decimalPos < 0) s.decimalPos = s.digitCount;
    // In "0,," the run sits at the point, so the scale drops by 6 and 12345678 prints as "12". In
    // "#,##0" it sits at 1 while the point is at 4, so it groups.
    if (commaPos >= 0) {
        // Commas right before the point scale the number; anywhere else they ask for groups.
        if (commaPos == s.decimalPos)
            s.scaleAdjust -= commaCount * 3;
        else
            s.groupThousands = true;
    }
    return s;
}

// Custom numeric formats ("#,##0", "0.00", "0.#", "0%", "#;(#);zero"), placed digit by digit the
// way the platform the game was made for does it. Exponent forms ("0E+0") are not supported.
std::string CustomText(DecimalDigits d, std::string_view format) {
    size_t section = FindSection(format, d.IsZero() ? 2 : d.negative ? 1 : 0);
    SectionLayout s;
    // Rounding can turn a small value into zero, and then the layout is read again from the zero
    // section: -0.3 with "0;(0);none" prints "none". The second pass stops at the zero check, so
    // the scale is adjusted just once.
    while (true) {
        s = ReadSection(format, section);
        if (d.IsZero()) break;
        d.scale += s.scaleAdjust;
        Round(d, d.scale + s.digitCount - s.decimalPos);
        size_t zeroSection = FindSection(format, 2);
        if (!d.IsZero() || zeroSection == section) break;
        section = zeroSection;
    }

    // Positions are counted leftwards from the decimal point (1 = the units digit).
    int firstDigit = s.firstZero < s.decimalPos ? s.decimalPos - s.firstZero : 0;
    // firstDigit is the leftmost position that must show a zero, and lastDigit lies one step right
    // of the last forced decimal: "00.0#" gives 2 and -1.
    int lastDigit = s.lastZero > s.decimalPos ? s.decimalPos - s.lastZero : 0;
    // Output starts at the leftmost position that the digits or the placeholders reach. 1234567
    // with "#,##0" starts at 7 with adjust 3.
    int digPos = std::max(d.scale, s.decimalPos);
    int adjust = d.scale - s.decimalPos;  // > 0: more integer digits than placeholders

    std::vector<int> groupAfter;  // a ',' follows the digit at position p + 1
    if (s.groupThousands) {
        // A negative adjust takes off the places that have no digit, so 12 with "#,##0" gets no
        // comma. Forced zeros do count: 5 with "0,000" prints "0,005".
        int integerDigits = std::max(firstDigit, digPos + std::min(adjust, 0));
        for (int p = 3; p < integerDigits; p += 3) groupAfter.push_back(p);
    }
    int group = static_cast<int>(groupAfter.size()) - 1;

    // A negative section brings its own marks, so -5 with "#;(#)" is "(5)", while with "#" it is
    // "-5".
    std::string out = d.negative && section == 0 ? "-" : "";
    size_t next = 0;
    auto put = [&](char digit) {
        out.push_back(digit);
        // Separators are used up from the highest position down, as output runs left to right: for
        // 1234567 they follow positions 7 and 4.
        if (group >= 0 && digPos > 1 && digPos == groupAfter[group] + 1) {
            out.push_back(',');
            --group;
        }
    };
    bool decimalWritten = false;
    for (size_t i = section; i < format.size() && format[i] != ';'; ++i) {
        char c = format[i];
        // Digits beyond the placeholders go out at the first placeholder or point, after any
        // leading literal: 123 with "$0" prints "$123".
        if (adjust > 0 && (c == '#' || c == '0' || c == '.')) {
            for (; adjust > 0; --adjust, --digPos) put(next < d.digits.size() ? d.digits[next++] : '0');
        }
        switch (c) {
            case '#':
            case '0': {
                char digit = 0;
                // A negative adjust means the number has no digit this far left, so only a forced
                // zero is written. Once the digits run out, zeros continue up to lastDigit: 1.5 is
                // "1.50" with "0.00" but "1.5" with "0.0#".
                if (adjust < 0) {
                    ++adjust;
                    if (digPos <= firstDigit) digit = '0';
                } else if (next < d.digits.size()) {
                    digit = d.digits[next++];
                } else if (digPos > lastDigit) {
                    digit = '0';
                }
                if (digit) put(digit);
                // The position moves on even when nothing was written; otherwise it would not be 0
                // at the decimal point.
                --digPos;
                break;
            }
            case '.':
                if (digPos != 0 || decimalWritten) break;
                // The point is dropped when no decimal follows: 2 is "2" with "0.#" and "2.0" with
                // "0.0".
                if (lastDigit < 0 || (s.decimalPos < s.digitCount && next < d.digits.size())) {
                    out.push_back('.');
                    decimalWritten = true;
                }
                break;
            case ',':
                break;
            case '\'':
            case '"': {
                size_t close = ClosingQuote(format, i);
                out.append(format.substr(i + 1, close - i - 1));
                i = close;
                break;
            }
            case '\\':
                if (i + 1 < format.size()) out.push_back(format[++i]);
                break;
            default:
                out.push_back(c);
                break;
        }
    }
    return out;
}

// A standard format is one letter with an optional precision of up to two digits: "N2", "d", "P0".
bool ParseStandard(std::string_view format, char& letter, int& precision) {
    if (format.empty() || format.size() > 3 || !std::isalpha(static_cast<unsigned char>(format[0])))
        return false;
    // -1 means that no precision was given, so "N" can default to two decimals while "N0" asks for
    // none.
    precision = -1;
    if (format.size() > 1) {
        precision = 0;
        for (char c : format.substr(1)) {
            if (c < '0' || c > '9') return false;
            precision = precision * 10 + (c - '0');
        }
    }
    letter = static_cast<char>(std::tolower(static_cast<unsigned char>(format[0])));
    return true;
}

std::string NumberText(const DecimalDigits& d, bool isInteger, std::string_view format,
                       const std::string& general) {
    if (format.empty()) return general;
    char letter = 0;
    int precision = -1;
    if (!ParseStandard(format, letter, precision)) return CustomText(d, format);
    switch (letter) {
        case 'n':
            return FixedText(d, precision < 0 ? 2 : precision, true);
        case 'f':
            return FixedText(d, precision < 0 ? 2 : precision, false);
        case 'p': {
            DecimalDigits percent = d;
            // Multiplying by 100 just moves the scale: 0.125 with "P1" goes from scale 0 to 2 and
            // prints "12.5%". Zero is left alone because a scale of 2 would write its integer part
            // as "00".
            if (!percent.IsZero()) percent.scale += 2;
            return FixedText(percent, precision < 0 ? 2 : precision, true) + "%";
        }
        case 'd':
            if (isInteger) return PaddedIntegerText(d, precision);
            Log::Error("The number format \"" + std::string(format) + "\" needs a whole number");
            return general;
        case 'g':
            return precision > 0 ? SignificantText(d, precision) : general;
        case 'r':
            return general;
        default:
            Log::Error("Unknown number format \"" + std::string(format) + "\"");
            return general;
    }
}

std::string NonFiniteText(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

std::string FloatingText(double value, int precision, std::string_view format, const std::string& general) {
    // FromFloating relies on this check, because to_chars writes infinity and NaN without the 'e'
    // it searches for. The format has no effect on these values.
    if (!std::isfinite(value)) return NonFiniteText(value);
    return NumberText(FromFloating(value, precision), false, format, general);
}

std::string_view Trim(std::string_view text) {
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
    text = Trim(text);
    // from_chars takes a minus but no plus, so the plus is removed here. The check after it keeps
    // "+-5" from being read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Stopping early means stray text, as in "12px". A value outside the range of T fails too.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

template <typename T>
std::string ShortestText(T value) {
    if (!std::isfinite(value)) return NonFiniteText(static_cast<double>(value));
    char buffer[64];
    // This overload writes the fewest digits that read back to the same T, so a float must not be
    // widened first: 0.1f as a double would print 0.10000000149011612.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// One format item "index[,alignment][:format]" without its braces; nothing when it is malformed.
std::optional<std::string> FormatItem(std::string_view item, std::span<const FormatArg> args) {
    size_t at = 0;
    auto skipBlanks = [&] {
        while (at < item.size() && item[at] == ' ') ++at;
    };
    auto readNumber = [&](int& value) {
        size_t start = at;
        value = 0;
        // The limit of six digits keeps the int from overflowing. A seventh stays unread and makes
        // the item malformed.
        while (at < item.size() && item[at] >= '0' && item[at] <= '9' && at - start < 6)
            value = value * 10 + (item[at++] - '0');
        return at > start;
    };
    int index = 0;
    if (!readNumber(index) || index >= static_cast<int>(args.size())) return std::nullopt;
    skipBlanks();
    int width = 0;
    bool leftAligned = false;
    if (at < item.size() && item[at] == ',') {
        ++at;
        skipBlanks();
        if (at < item.size() && item[at] == '-') {
            leftAligned = true;
            ++at;
        }
        if (!readNumber(width)) return std::nullopt;
        skipBlanks();
    }
    std::string_view format;
    if (at < item.size()) {
        if (item[at] != ':') return std::nullopt;
        format = item.substr(at + 1);
    }
    std::string text = args[index].Format(format);
    // The width is a minimum, so longer text is not cut. 7 with "{0,5:D2}" becomes "07" after
    // three spaces.
    if (static_cast<int>(text.size()) < width) {
        size_t pad = width - text.size();
        if (leftAligned)
            text.append(pad, ' ');
        else
            text.insert(0, pad, ' ');
    }
    return text;
}

void ReportBadFormat(std::string_view format, std::string_view what) {
    Log::Error("Bad composite format \"" + std::string(format) + "\": " + std::string(what));
}

}  // namespace

std::string FormatArg::Format(std::string_view format) const {
    struct Visitor {
        std::string_view format;
        std::string operator()(int64_t v) const {
            // Negating as unsigned also works for the lowest int64_t, whose magnitude does not fit
            // in an int64_t.
            uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
            return NumberText(FromInteger(magnitude, v < 0), true, format, std::to_string(v));
        }
        std::string operator()(uint64_t v) const {
            return NumberText(FromInteger(v, false), true, format, std::to_string(v));
        }
        std::string operator()(float v) const {
            // 0.1f widened to double is about 0.100000001490116, and seven digits bring it back to
            // 0.1.
            return FloatingText(static_cast<double>(v), 7, format, FormatFloat(v));
        }
        std::string operator()(double v) const { return FloatingText(v, 15, format, FormatDouble(v)); }
        // Booleans, characters and text ignore the format.
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(Character v) const { return std::string(1, v.c); }
        std::string operator()(std::string_view v) const { return std::string(v); }
    };
    return std::visit(Visitor{format}, value_);
}

std::string StringFormatArgs(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    for (size_t i = 0; i < format.size();) {
        char c = format[i];
        bool doubled = i + 1 < format.size() && format[i + 1] == c;
        // Doubled braces are tested before items, so "{{{0}}}" with 5 gives "{5}".
        if ((c == '{' || c == '}') && doubled) {
            out.push_back(c);
            i += 2;
        } else if (c == '{') {
            size_t close = format.find('}', i);
            if (close == std::string_view::npos) {
                ReportBadFormat(format, "a '{' is never closed");
                out.append(format.substr(i));
                break;
            }
            auto text = FormatItem(format.substr(i + 1, close - i - 1), args);
            if (text) {
                // Inserted text is not scanned again, so braces inside an argument come out as
                // they are.
                out += *text;
            } else {
                ReportBadFormat(format, "the item " + std::string(format.substr(i, close - i + 1)) +
                                            " is malformed or has no argument");
                out.append(format.substr(i, close - i + 1));
            }
            i = close + 1;
        } else {
            if (c == '}') ReportBadFormat(format, "a '}' has no matching '{'");
            out.push_back(c);
            ++i;
        }
    }
    return out;
}

std::string FormatFloat(float value) {
    return ShortestText(value);
}
std::string FormatDouble(double value) {
    return ShortestText(value);
}

std::optional<float> ParseFloat(std::string_view text) {
    return ParseNumber<float>(text);
}
std::optional<double> ParseDouble(std::string_view text) {
    return ParseNumber<double>(text);
}
std::optional<int> ParseInt(std::string_view text) {
    return ParseNumber<int>(text);
}
std::optional<int64_t> ParseInt64(std::string_view text) {
    return ParseNumber<int64_t>(text);
}

int64_t RoundHalfToEven(double value) {
    if (std::isnan(value)) return 0;
    double below = std::floor(value);
    double fraction = value - below;
    double rounded = below;
    // floor keeps the fraction positive for negative values: -2.5 has below -3 and fraction 0.5,
    // and as -3 is odd it goes up to -2. 2.5 has the even 2 below it and stays there.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) rounded = below + 1.0;
    constexpr double kTwoTo63 = 9223372036854775808.0;
    // Casting an out-of-range double is undefined, so the limits are tested first. 2^63 itself
    // does not fit, hence >=, while -2^63 does, hence <. Infinities also end here, since their NaN
    // fraction fails both tests above.
    if (rounded >= kTwoTo63) return std::numeric_limits<int64_t>::max();
    if (rounded < -kTwoTo63) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(rounded);
}

int32_t RoundHalfToEven(float value) {
    // Widening is exact, so halves stay halves, and the cast selects the double overload instead
    // of calling this one again.
    int64_t rounded = RoundHalfToEven(static_cast<double>(value));
    return static_cast<int32_t>(std::clamp<int64_t>(rounded, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace engine
