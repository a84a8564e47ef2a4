/*
 * Makes, parses, prints, orders and hashes 128-bit identifiers. NewGuid fills the bytes from a
 * seeded stream if one is set, otherwise from the system, then stamps the version and variant
 * bits. Parse and ToString go through one table that maps stored order to text order. The seeded
 * stream is shared by all threads and is used only under its mutex.
 */
#include "engine/core/guid.h"
#include "engine/core/guid_seed.h"

#include "engine/core/log.h"
#include "engine/core/random.h"

#include <sys/random.h>

#include <mutex>
#include <random>

namespace engine {
namespace {

// Text position of each byte of the byte array: the first three fields read backwards.
constexpr int kTextOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};

// Returns -1 for a character that is no hex digit, which Parse takes as a reason to reject the
// text.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Byte `shift / 8` of a field, counted from the low end.
uint8_t ByteOf(int64_t field, int shift) {
    // Only the low eight bits survive the cast, so the sign extension of a negative field does no
    // harm: -2 as an int32 gives FE, FF, FF, FF.
    return static_cast<uint8_t>(static_cast<uint64_t>(field) >> shift);
}

bool IsHyphenPosition(size_t at) {
    return at == 8 || at == 13 || at == 18 || at == 23;
}

// The stream of a run that replays; without one, identifiers come from the system's source.
struct SeededSource {
    std::mutex mutex;
    std::optional<RandomStream> stream;
};

// Built on the first call, so it is ready even if an identifier is made during static
// initialisation.
SeededSource& Seeded() {
    static SeededSource source;
    return source;
}

bool FillSeeded(std::array<uint8_t, 16>& bytes) {
    SeededSource& source = Seeded();
    std::lock_guard lock(source.mutex);
    // Returning false leaves the bytes untouched and sends FillRandom to the system source.
    if (!source.stream) return false;
    for (size_t at = 0; at < bytes.size(); at += 4) {
        const uint32_t word = source.stream->NextUInt();
        // Each word is stored low byte first by shifting, so a seed gives the same bytes whatever
        // the machine's byte order: 0x04030201 becomes 01 02 03 04.
        for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(word >> (8 * i));
    }
    return true;
}

void FillRandom(std::array<uint8_t, 16>& bytes) {
    if (FillSeeded(bytes)) return;
    size_t filled = 0;
    while (filled < bytes.size()) {
        // A call may deliver fewer bytes than asked, so the loop goes on from where the last one
        // stopped; zero or an error ends it.
        ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got <= 0) break;
        filled += static_cast<size_t>(got);
    }
    if (filled == bytes.size()) return;
    // getrandom is missing or failing; random_device still reads the system's source.
    Log::Warning("The system random source failed; making a GUID from std::random_device");
    std::random_device device;
    // Overwrites all sixteen bytes, including those getrandom had already filled.
    for (auto& byte : bytes) byte = static_cast<uint8_t>(device());
}

}  // namespace

Guid::Guid(int32_t a, int16_t b, int16_t c, uint8_t d, uint8_t e, uint8_t f, uint8_t g, uint8_t h, uint8_t i,
           uint8_t j, uint8_t k)
    : bytes_{ByteOf(a, 0),
             ByteOf(a, 8),
             ByteOf(a, 16),
             ByteOf(a, 24),
             ByteOf(b, 0),
             ByteOf(b, 8),
             ByteOf(c, 0),
             ByteOf(c, 8),
             d,
             e,
             f,
             g,
             h,
             i,
             j,
             k} {}

void UseGuidSeedForTests(std::optional<uint64_t> seed) {
    SeededSource& source = Seeded();
    std::lock_guard lock(source.mutex);
    // Drops the old stream first, so passing the same seed again restarts the sequence; a seed of
    // 0 is still a seed, and only an empty optional returns to the system source.
    source.stream.reset();
    if (seed) source.stream.emplace(*seed);
}

Guid Guid::NewGuid() {
    Guid guid;
    FillRandom(guid.bytes_);
    // Byte 7 is the high byte of the third field, so its high nibble is the first digit of the
    // third text group: AB becomes 4B.
    guid.bytes_[7] = static_cast<uint8_t>((guid.bytes_[7] & 0x0F) | 0x40);  // version 4 (high nibble of _c)
    // Keeps the low six bits and sets the top two to 10, so FF becomes BF.
    guid.bytes_[8] = static_cast<uint8_t>((guid.bytes_[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return guid;
}

std::optional<Guid> Guid::Parse(std::string_view text) {
    // 32 digits and 4 hyphens; with the length fixed, nibble cannot run past the end of
    // inTextOrder.
    if (text.size() != 36) return std::nullopt;
    uint8_t inTextOrder[16] = {};
    size_t nibble = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        if (IsHyphenPosition(at)) {
            if (text[at] != '-') return std::nullopt;
            continue;
        }
        int value = HexValue(text[at]);
        if (value < 0) return std::nullopt;
        // The first digit of a pair moves up as the second arrives: "a7" goes from 0A to A7.
        inTextOrder[nibble / 2] = static_cast<uint8_t>(inTextOrder[nibble / 2] << 4 | value);
        ++nibble;
    }
    Guid guid;
    // A text starting "00112233" is stored as 33 22 11 00, and a() then reads 0x00112233.
    for (int byte = 0; byte < 16; ++byte) guid.bytes_[byte] = inTextOrder[kTextOrder[byte]];
    return guid;
}

std::string Guid::ToString() const {
    static constexpr char kHex[] = "0123456789abcdef";
    uint8_t inTextOrder[16];
    // The table only swaps positions in pairs or mirrors them, so it is its own inverse and serves
    // both directions.
    for (int byte = 0; byte < 16; ++byte) inTextOrder[kTextOrder[byte]] = bytes_[byte];
    std::string out;
    out.reserve(36);
    for (int n = 0; n < 16; ++n) {
        if (n == 4 || n == 6 || n == 8 || n == 10) out.push_back('-');
        out.push_back(kHex[inTextOrder[n] >> 4]);
        out.push_back(kHex[inTextOrder[n] & 0x0F]);
    }
    return out;
}

Guid Guid::FromByteArray(const std::array<uint8_t, 16>& bytes) {
    Guid guid;
    guid.bytes_ = bytes;
    return guid;
}

int32_t Guid::a() const {
    // The bytes are widened to unsigned before shifting, so the top byte never lands in a signed
    // sign bit.
    return static_cast<int32_t>(uint32_t(bytes_[0]) | uint32_t(bytes_[1]) << 8 | uint32_t(bytes_[2]) << 16 |
                                uint32_t(bytes_[3]) << 24);
}

int16_t Guid::b() const {
    return static_cast<int16_t>(bytes_[4] | bytes_[5] << 8);
}

int16_t Guid::c() const {
    return static_cast<int16_t>(bytes_[6] | bytes_[7] << 8);
}

std::strong_ordering Guid::operator<=>(const Guid& other) const {
    // Compared as signed numbers, a field of ffffffff would be -1 and sort before 00000001, unlike
    // its text.
    if (auto order = static_cast<uint32_t>(a()) <=> static_cast<uint32_t>(other.a()); order != 0)
        return order;
    if (auto order = static_cast<uint16_t>(b()) <=> static_cast<uint16_t>(other.b()); order != 0)
        return order;
    if (auto order = static_cast<uint16_t>(c()) <=> static_cast<uint16_t>(other.c()); order != 0)
        return order;
    for (int n = 8; n < 16; ++n)
        if (auto order = bytes_[n] <=> other.bytes_[n]; order != 0) return order;
    return std::strong_ordering::equal;
}

}  // namespace engine

size_t std::hash<engine::Guid>::operator()(const engine::Guid& guid) const noexcept {
    // FNV-1a over the bytes: the random bits of a version 4 GUID spread well enough.
    uint64_t mixed = 1469598103934665603ull;
    // Every byte takes part, as in operator==, so equal identifiers hash alike.
    for (uint8_t byte : guid.ToByteArray()) mixed = (mixed ^ byte) * 1099511628211ull;
    return static_cast<size_t>(mixed);
}
