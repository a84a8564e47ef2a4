#pragma once
// A 128-bit identifier for amoebas, enclosures, groups and owned items. Bytes are kept in the
// byte-array order of the platform the game's records come from: the first three fields
// (_a int32, _b and _c int16) little-endian, then the eight bytes _d.._k as written.

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Guid {
public:
    constexpr Guid() = default;  // Empty()
    Guid(int32_t a, int16_t b, int16_t c, uint8_t d, uint8_t e, uint8_t f, uint8_t g, uint8_t h, uint8_t i,
         uint8_t j, uint8_t k);

    static constexpr Guid Empty() { return Guid(); }
    // Random, version 4, from the operating system's random source.
    static Guid NewGuid();

    // "00112233-4455-6677-8899-aabbccddeeff", hex digits in either case; nothing for any other text.
    static std::optional<Guid> Parse(std::string_view text);
    std::string ToString() const;  // 36 characters, lower case

    std::array<uint8_t, 16> ToByteArray() const { return bytes_; }
    static Guid FromByteArray(const std::array<uint8_t, 16>& bytes);

    // The record fields.
    int32_t a() const;
    int16_t b() const;
    int16_t c() const;
    uint8_t d() const { return bytes_[8]; }
    uint8_t e() const { return bytes_[9]; }
    uint8_t f() const { return bytes_[10]; }
    uint8_t g() const { return bytes_[11]; }
    uint8_t h() const { return bytes_[12]; }
    uint8_t i() const { return bytes_[13]; }
    uint8_t j() const { return bytes_[14]; }
    uint8_t k() const { return bytes_[15]; }

    bool IsEmpty() const { return *this == Guid(); }

    bool operator==(const Guid& other) const = default;
    // Orders as the texts do (fields compared as unsigned numbers, then the bytes).
    std::strong_ordering operator<=>(const Guid& other) const;

private:
    std::array<uint8_t, 16> bytes_{};
};

}  // namespace engine

template <>
struct std::hash<engine::Guid> {
    size_t operator()(const engine::Guid& guid) const noexcept;
};
