// Damaged and hostile streams fail cleanly: no crash, nothing allocated past the limits, a reason.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/storage/nrbf.h"
#include "nrbf_test_util.h"

namespace {

using engine::nrbf::Decode;
using engine::nrbf::DecodeStatus;
using engine::nrbf::Document;
using engine::nrbf::Encode;
using engine::nrbf::ReadLimits;
using nrbf_test::Bytes;

// A value type nested in Node, so that the sample stream holds both kinds of record.
struct Leaf {
    static constexpr std::string_view RecordClassName = "Pet+Leaf";
    static constexpr bool RecordIsValueType = true;
    float x = 0;
    template <class V>
    void VisitFields(V& v) {
        v.Field("x", x);
    }
};

struct Node {
    static constexpr std::string_view RecordClassName = "Pet+Node";
    std::string name;
    Leaf leaf;
    engine::Guid id;
    // A node holds nodes of its own class. That gives the sample its nesting, and it is what lets
    // a patched reference form a cycle.
    std::vector<Node> children;
    std::map<std::string, float> weights;
    template <class V>
    void VisitFields(V& v) {
        v.Field("name", name);
        v.Field("leaf", leaf);
        v.Field("id", id);
        v.Field("children", children);
        v.Field("weights", weights);
    }
};

// A small stream that still has a nested node, a value type, a GUID, a list and a dictionary. The
// root's GUID is new on each call, so tests that alter bytes search for the place with Find and do
// not assume fixed contents.
std::vector<uint8_t> SampleStream() {
    Node root;
    root.name = "root";
    root.id = engine::Guid::NewGuid();
    root.weights = {{"a", 1}, {"b", 2}};
    Node child;
    child.name = "child";
    root.children = {child};
    return Encode(root, "Lib");
}

// Gives the position of the first match, or npos if there is none; callers must check for npos
// before they index with it.
size_t Find(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& pattern) {
    auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    return at == bytes.end() ? std::string::npos : static_cast<size_t>(at - bytes.begin());
}

// The 17 bytes that open a stream: record type 0, root id 1, header id -1, then version 1.0, all
// integers low byte first. The root must therefore be object 1 in whatever follows.
std::vector<uint8_t> Header() {
    return Bytes("00 01 00 00 00 FF FF FF FF 01 00 00 00 00 00 00 00");
}

// The closing 0B byte is not added here. Each body supplies it, or leaves it out when the missing
// end is the point.
std::vector<uint8_t> Stream(std::string_view body) {
    auto bytes = Header();
    auto rest = Bytes(body);
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

TEST(NrbfDamaged, EveryTruncationFails) {
    auto full = SampleStream();
    // Covers each proper prefix, from no bytes at all to the whole stream less its last byte. Even
    // the longest one must fail, because the end record is gone.
    for (size_t length = 0; length < full.size(); ++length) {
        std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
        Node node;
        auto result = Decode(cut, node);
        EXPECT_EQ(result.status, DecodeStatus::Damaged) << "length " << length;
        EXPECT_FALSE(result.error.empty());
    }
}

TEST(NrbfDamaged, RandomBytesAndMutationsNeverCrash) {
    // A fixed seed repeats the same choices of positions and values on each run; the GUID in the
    // sample still varies.
    std::mt19937 random(1234);
    auto full = SampleStream();
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes;
        // A third of the rounds use pure noise of 0 to 299 bytes; the others damage a valid
        // stream, which gets much further into the reader.
        if (round % 3 == 0) {
            bytes.resize(random() % 300);
            for (auto& b : bytes) b = static_cast<uint8_t>(random());
            // Among the noise rounds, the even ones get a valid header if they have room for it,
            // so the noise after it is read as records and not turned away at once.
            if (round % 2 == 0 && bytes.size() > 17) std::copy_n(Header().begin(), 17, bytes.begin());
        } else {
            bytes = full;
            // Overwrites one to four bytes. A new value can equal the old one or land in plain
            // data such as a name, so some of these streams may still load.
            int flips = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < flips; ++i) bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        }
        Node node;
        auto result = Decode(bytes, node);
        // Success is accepted as well; what is required is that a damaged result comes with a
        // reason.
        if (result.status == DecodeStatus::Damaged) {
            EXPECT_FALSE(result.error.empty());
        }
    }
}

TEST(NrbfDamaged, MalformedStructuresAreRefused) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // Text that must occur in the error, so a case cannot pass by failing for some other
        // cause.
        const char* reason;
    };
    // Each entry breaks one rule. Lengths are low byte first: FF FF FF 7F claims 2147483647 items,
    // which at four bytes each would be over 8 GB. String lengths hold seven bits per byte, lowest
    // first: 90 01 is 16 + 128 = 144 bytes, where only one follows. "Missing root" defines object
    // 2 only, while the header names object 1.
    std::vector<Case> cases = {
        {"no header", Bytes("01 02 03"), "no header"},
        {"version 2.0", Bytes("00 01 00 00 00 FF FF FF FF 02 00 00 00 00 00 00 00 0B"), "version"},
        {"no end", Stream("06 01 00 00 00 02 61 62"), "ends"},
        {"trailing bytes", Stream("06 01 00 00 00 02 61 62 0B 00"), "follow the end"},
        {"unknown record", Stream("13"), "unexpected record type 19"},
        {"method call", Stream("15 00 00 00 00"), "method"},
        {"huge primitive array", Stream("0F 01 00 00 00 FF FF FF 7F 08 0B"), "Too large"},
        {"primitive array past the end", Stream("0F 01 00 00 00 10 00 00 00 08 01 00 00 00 0B"),
         "past the end"},
        {"negative array length", Stream("0F 01 00 00 00 FF FF FF FF 08 0B"), "negative"},
        {"forbidden item type", Stream("0F 01 00 00 00 01 00 00 00 12 0B"), "primitive type"},
        // A million items claimed with a few bytes behind them: refused where the items run out.
        {"object array past the bytes left", Stream("10 01 00 00 00 00 00 10 00 0D 03 0B"), "record type 11"},
        {"binary array past the bytes left", Stream("07 01 00 00 00 00 01 00 00 00 00 00 10 00 02 0A 0B"),
         "record type 11"},
        {"null run past the items", Stream("10 01 00 00 00 03 00 00 00 0E FF FF FF 7F 0B"), "run of nulls"},
        {"empty null run", Stream("10 01 00 00 00 03 00 00 00 0D 00 0B"), "empty run"},
        {"huge member count", Stream("04 01 00 00 00 01 41 FF FF FF 7F"), "member count"},
        {"string longer than the stream", Stream("06 01 00 00 00 90 01 41"), "past the end"},
        {"string longer than allowed", Stream("06 01 00 00 00 FF FF FF FF 07"), "longer than allowed"},
        {"length past five bytes", Stream("06 01 00 00 00 80 80 80 80 80 01"), "too large"},
        {"broken utf-8", Stream("06 01 00 00 00 02 C3 28 0B"), "UTF-8"},
        {"string id 0", Stream("06 00 00 00 00 01 41 0B"), "not positive"},
        {"same id twice", Stream("06 01 00 00 00 01 41 06 01 00 00 00 01 42 0B"), "twice"},
        {"same member twice",
         Stream("04 01 00 00 00 01 41 02 00 00 00 01 61 01 61 00 00 08 08 01 00 00 00 02 00 00 00 0B"),
         "same member"},
        {"class without member types", Stream("02 01 00 00 00 01 41 00 00 00 00 0B"), "without member types"},
        {"unknown library", Stream("05 01 00 00 00 01 41 00 00 00 00 07 00 00 00 0B"), "library"},
        {"metadata not seen", Stream("01 01 00 00 00 05 00 00 00 0B"), "metadata"},
        {"reference to a missing object", Stream("10 01 00 00 00 01 00 00 00 09 63 00 00 00 0B"),
         "not in the stream"},
        {"reference to id 0", Stream("10 01 00 00 00 01 00 00 00 09 00 00 00 00 0B"), "not positive"},
        {"missing root", Stream("06 02 00 00 00 01 41 0B"), "root"},
        {"bad date", Stream("0F 01 00 00 00 01 00 00 00 0D FF FF FF FF FF FF FF 3F 0B"), "9999"},
        {"bad decimal", Stream("0F 01 00 00 00 01 00 00 00 05 03 31 2E 2E 0B"), "decimal"},
        {"rank 0", Stream("07 01 00 00 00 00 00 00 00 00 0B"), "rank"},
    };
    // Only Parse runs here, so these faults must be found from the stream alone, before any record
    // type is asked for.
    for (const Case& c : cases) {
        Document doc;
        EXPECT_FALSE(doc.Parse(c.bytes)) << c.what;
        EXPECT_NE(doc.error().find(c.reason), std::string::npos) << c.what << ": " << doc.error();
    }
}

TEST(NrbfDamaged, AWellFormedMinimalStreamParses) {
    Document doc;
    // Three items with exactly three bytes left.
    EXPECT_TRUE(doc.Parse(Stream("10 01 00 00 00 03 00 00 00 0D 03 0B"))) << doc.error();
    // A decimal is stored as text with its length: 2D 31 2E 35 is "-1.5". The bad decimal among
    // the cases above spells "1..". The same Document is used for both parses.
    EXPECT_TRUE(doc.Parse(Stream("0F 01 00 00 00 01 00 00 00 05 04 2D 31 2E 35 0B"))) << doc.error();
}

TEST(NrbfDamaged, ACycleOfReferencesIsRefused) {
    auto bytes = SampleStream();
    // The child list's array points at the child node; point it at the root instead.
    Document doc;
    ASSERT_TRUE(doc.Parse(bytes));
    int32_t childId = 0;
    // The root has id 1 by the header, so the other Pet+Node is the child. Its id is looked up
    // because the encoder assigns it.
    for (const auto& o : doc.objects())
        if (doc.ClassName(o) == "Pet+Node" && o.id != 1) childId = o.id;
    ASSERT_NE(childId, 0);
    // A reference is the byte 09 and a four-byte id, low byte first. Filling in just one byte is
    // enough as long as the child's id is below 256.
    std::vector<uint8_t> reference = {0x09, static_cast<uint8_t>(childId), 0, 0, 0};
    size_t at = Find(bytes, reference);
    ASSERT_NE(at, std::string::npos);
    // The root now lists itself as its own child. Following that would never end, so the read must
    // notice that it has come back to an object it is still inside.
    bytes[at + 1] = 1;
    Node node;
    auto result = Decode(bytes, node);
    EXPECT_EQ(result.status, DecodeStatus::Damaged);
    EXPECT_NE(result.error.find("refers back"), std::string::npos) << result.error;

    // 0x63 is 99, an id that no object in this small stream has.
    bytes[at + 1] = 0x63;
    result = Decode(bytes, node);
    EXPECT_EQ(result.status, DecodeStatus::Damaged);
    EXPECT_NE(result.error.find("not in the stream"), std::string::npos) << result.error;
}

TEST(NrbfDamaged, AListLongerThanItsArrayIsRefused) {
    auto bytes = SampleStream();
    // The children list says size 1, version 1: make the size 50.
    size_t at = Find(bytes, Bytes("01 00 00 00 01 00 00 00 04 05"));
    // The first pattern also asks for the two bytes after the pair. Failing that, the first place
    // where two int32 ones stand side by side is taken.
    if (at == std::string::npos) at = Find(bytes, Bytes("01 00 00 00 01 00 00 00"));
    ASSERT_NE(at, std::string::npos);
    // Changes the low byte of the size from 1 to 50, so the list claims more items than its array
    // holds.
    bytes[at] = 50;
    Node node;
    auto result = Decode(bytes, node);
    EXPECT_EQ(result.status, DecodeStatus::Damaged);
}

TEST(NrbfDamaged, LimitsBoundNestingAndMemory) {
    auto bytes = SampleStream();
    Node node;
    ReadLimits shallow;
    // The sample has a node inside a node, which is more nesting than a depth of 1 allows.
    shallow.maxDepth = 1;
    EXPECT_NE(Decode(bytes, node, shallow).error.find("nested too deeply"), std::string::npos);

    ReadLimits small;
    small.maxBoundBytes = 64;
    EXPECT_NE(Decode(bytes, node, small).error.find("more memory"), std::string::npos);

    ReadLimits fewObjects;
    fewObjects.maxObjects = 3;
    EXPECT_NE(Decode(bytes, node, fewObjects).error.find("Too many objects"), std::string::npos);

    ReadLimits tiny;
    // Shorter than the 17-byte header, so the input is turned away for its size alone.
    tiny.maxInputBytes = 16;
    EXPECT_NE(Decode(bytes, node, tiny).error.find("larger than allowed"), std::string::npos);

    // The control: the same bytes load under the default limits, so each refusal above came from
    // the one limit that was lowered.
    EXPECT_TRUE(Decode(bytes, node).ok());
}

// Writes under Node's class name but with optional children, so that real nulls can be put in a
// list which is afterwards read as plain nodes.
struct NodeOfNulls {
    static constexpr std::string_view RecordClassName = "Pet+Node";
    std::vector<std::optional<Node>> children;
    template <class V>
    void VisitFields(V& v) {
        v.Field("children", children);
    }
};

TEST(NrbfDamaged, NullItemsCannotMakeMoreRecordsThanTheLimitAllows) {
    // Each null item of a list of nodes reads as a default node: cheap in the stream, not in memory.
    NodeOfNulls nulls;
    nulls.children.resize(600);
    auto bytes = Encode(nulls, "Lib");
    Node node;
    ReadLimits limits;
    // 16384 bytes over 600 items leaves about 27 bytes each, far less than a Node with its string,
    // GUID, vector and map takes up.
    limits.maxBoundBytes = 16 * 1024;
    auto result = Decode(bytes, node, limits);
    EXPECT_EQ(result.status, DecodeStatus::Damaged);
    EXPECT_NE(result.error.find("more memory"), std::string::npos) << result.error;
    // The limit was the only obstacle: by default all 600 nulls load, and each becomes a node in
    // the list.
    ASSERT_TRUE(Decode(bytes, node).ok());
    EXPECT_EQ(node.children.size(), 600u);
}

}  // namespace
