#pragma once
// Small helpers for writing expected streams in tests.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nrbf_test {

// "0A 1b ff" -> {0x0A, 0x1B, 0xFF}; spaces are ignored.
inline std::vector<uint8_t> Bytes(std::string_view hex) {
    std::vector<uint8_t> out;
    int high = -1;
    for (char c : hex) {
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0) continue;
        if (high < 0) {
            high = digit;
        } else {
            out.push_back(static_cast<uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    return out;
}

inline std::vector<uint8_t> Lps(std::string_view text) {
    std::vector<uint8_t> out;
    auto length = static_cast<uint32_t>(text.size());
    while (length >= 0x80) {
        out.push_back(static_cast<uint8_t>(length | 0x80));
        length >>= 7;
    }
    out.push_back(static_cast<uint8_t>(length));
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

inline bool Contains(const std::vector<uint8_t>& haystack, const std::vector<uint8_t>& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

}  // namespace nrbf_test

namespace nrbf_test {

// Writes a stream record by record, for shapes the writer never makes (shared objects, decoy
// members, huge fan-outs).
class StreamBuilder {
public:
    explicit StreamBuilder(int32_t rootId = 1) {
        Byte(0);
        I32(rootId);
        I32(-1);
        I32(1);
        I32(0);
    }
    StreamBuilder& Byte(uint8_t b) {
        bytes.push_back(b);
        return *this;
    }
    StreamBuilder& I32(int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    StreamBuilder& Text(std::string_view text) {
        auto lps = Lps(text);
        bytes.insert(bytes.end(), lps.begin(), lps.end());
        return *this;
    }
    StreamBuilder& Library(int32_t id, std::string_view name) { return Byte(12).I32(id).Text(name); }
    StreamBuilder& Reference(int32_t id) { return Byte(9).I32(id); }
    StreamBuilder& String(int32_t id, std::string_view text) { return Byte(6).I32(id).Text(text); }
    // A class whose members are all of one binary type (0 primitive: `detail` is the primitive
    // code; 2 object: no detail); system class when libraryId is 0.
    struct Member {
        std::string name;
        uint8_t binaryType = 2;
        uint8_t primitive = 0;
    };
    StreamBuilder& Class(int32_t id, std::string_view name, const std::vector<Member>& members,
                         int32_t libraryId = 0) {
        Byte(libraryId == 0 ? 4 : 5).I32(id).Text(name).I32(static_cast<int32_t>(members.size()));
        for (const auto& m : members) Text(m.name);
        for (const auto& m : members) Byte(m.binaryType);
        for (const auto& m : members)
            if (m.binaryType == 0) Byte(m.primitive);
        if (libraryId != 0) I32(libraryId);
        return *this;
    }
    // An array of objects; its items follow.
    StreamBuilder& ObjectArray(int32_t id, int32_t length) { return Byte(16).I32(id).I32(length); }
    std::vector<uint8_t> End() {
        Byte(11);
        return std::move(bytes);
    }

    std::vector<uint8_t> bytes;
};

}  // namespace nrbf_test
