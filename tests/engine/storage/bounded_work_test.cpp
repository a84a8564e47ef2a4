// Streams shaped to make binding slow or large through shared objects are refused by the reader's
// limits, quickly; the same shapes at a sensible size still load.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/storage/nrbf.h"
#include "nrbf_test_util.h"

namespace {

using engine::nrbf::Decode;
using engine::nrbf::DecodeStatus;
using engine::nrbf::ReadLimits;
using nrbf_test::StreamBuilder;

// The class name and field name must match what SharedGuidFanOut writes; otherwise the read would
// fail on the class, or skip the list, before reaching the limit under test.
struct Family {
    static constexpr std::string_view RecordClassName = "Test+Family";
    std::vector<engine::Guid> parentGUIDs;
    template <class V>
    void VisitFields(V& v) {
        v.Field("parentGUIDs", parentGUIDs);
    }
};

// Where the extra members stand relative to the GUID's own. Both orders are tried, so a member
// search is burdened whichever end it starts from.
enum class DecoyPlace { BeforeOwnMembers, AfterOwnMembers };

// A family whose parent list holds `references` references to one GUID object that carries
// `decoys` extra members besides its own.
std::vector<uint8_t> SharedGuidFanOut(int32_t references, int decoys, DecoyPlace place) {
    // Object 1 is the family, 3 its list and 4 the GUID; 2 is the library. The list's items point
    // forward to object 4, which is written once at the end. A reference takes five bytes, so a
    // million of them need about 5 MB, yet with 1000 decoys they stand for 1,000,000 x 1011 member
    // values.
    StreamBuilder s;
    s.Library(2, "Test");
    s.Class(1, "Test+Family", {{"parentGUIDs"}}, 2).Reference(3);
    s.ObjectArray(3, references);
    for (int32_t i = 0; i < references; ++i) s.Reference(4);

    // The third number is the primitive type and must agree with the bytes written below: type 8
    // takes four, type 7 two and type 2 one.
    std::vector<StreamBuilder::Member> own = {{"_a", 0, 8}, {"_b", 0, 7}, {"_c", 0, 7}};
    for (const char* name : {"_d", "_e", "_f", "_g", "_h", "_i", "_j", "_k"}) own.push_back({name, 0, 2});
    std::vector<StreamBuilder::Member> members;
    std::vector<StreamBuilder::Member> extra;
    for (int i = 0; i < decoys; ++i) extra.push_back({"decoy" + std::to_string(i), 0, 2});
    if (place == DecoyPlace::BeforeOwnMembers) members = extra;
    members.insert(members.end(), own.begin(), own.end());
    if (place == DecoyPlace::AfterOwnMembers) members.insert(members.end(), extra.begin(), extra.end());
    s.Class(4, "System.Guid", members);
    // Values carry no names in the stream, so they must follow in exactly the order in which the
    // class record listed its members, decoys included.
    for (const auto& m : members) {
        if (m.name == "_a")
            s.I32(0x01020304);
        else if (m.primitive == 7)
            s.Byte(5).Byte(0);
        else
            s.Byte(m.name == "_k" ? 0x0B : 0);
    }
    return s.End();
}

TEST(NrbfBoundedWork, AMillionBindingsOfOneSharedGuidAreRefused) {
    // The work has to be refused by counting it, not by carrying it out: each round would
    // otherwise visit about a billion members.
    for (DecoyPlace place : {DecoyPlace::BeforeOwnMembers, DecoyPlace::AfterOwnMembers}) {
        auto bytes = SharedGuidFanOut(1'000'000, 1000, place);
        Family family;
        auto result = Decode(bytes, family);
        EXPECT_EQ(result.status, DecodeStatus::Damaged);
        EXPECT_NE(result.error.find("more work"), std::string::npos) << result.error;
    }
    // Without decoys too: a million bindings are far more than any saved record needs.
    auto bytes = SharedGuidFanOut(1'000'000, 0, DecoyPlace::AfterOwnMembers);
    Family family;
    EXPECT_NE(Decode(bytes, family).error.find("more work"), std::string::npos);
}

TEST(NrbfBoundedWork, ASharedGuidWithDecoysLoadsAtASensibleSize) {
    for (DecoyPlace place : {DecoyPlace::BeforeOwnMembers, DecoyPlace::AfterOwnMembers}) {
        auto bytes = SharedGuidFanOut(1000, 1000, place);
        Family family;
        auto result = Decode(bytes, family);
        ASSERT_TRUE(result.ok()) << result.error;
        ASSERT_EQ(family.parentGUIDs.size(), 1000u);
        // The values written by the builder: _a is 0x01020304, _b and _c are the bytes 05 00, low
        // byte first and so 5, and only _k among the last eight is not zero.
        const engine::Guid expected(0x01020304, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0x0B);
        EXPECT_EQ(family.parentGUIDs.front(), expected);
        EXPECT_EQ(family.parentGUIDs.back(), expected);
    }
}

TEST(NrbfBoundedWork, TheWorkLimitIsASetting) {
    // 1000 references to a GUID of 11 members come to about 11,000 member values, which lies
    // between the two limits tried: 5000 refuses the stream and 20000 admits it.
    auto bytes = SharedGuidFanOut(1000, 0, DecoyPlace::AfterOwnMembers);
    Family family;
    ReadLimits tight;
    tight.maxBindWork = 5000;
    EXPECT_NE(Decode(bytes, family, tight).error.find("more work"), std::string::npos);
    ReadLimits roomy;
    roomy.maxBindWork = 20000;
    EXPECT_TRUE(Decode(bytes, family, roomy).ok());
}

// A std::map owns its keys, so each reference to the one shared dictionary makes another copy of
// the key text when it is bound.
struct Book {
    static constexpr std::string_view RecordClassName = "Test+Book";
    std::vector<std::map<std::string, float>> pages;
    template <class V>
    void VisitFields(V& v) {
        v.Field("pages", pages);
    }
};

// A book whose page list holds `references` references to one dictionary with one key of
// `keyBytes` bytes.
std::vector<uint8_t> SharedDictionaryFanOut(int32_t references, size_t keyBytes) {
    // The type arguments in a generic class name are qualified with their assembly, so this suffix
    // appears after both String and Single.
    const std::string system =
        ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
    const std::string types = "[[System.String" + system + "],[System.Single" + system + "]]";
    StreamBuilder s;
    s.Library(2, "Test");
    s.Class(1, "Test+Book", {{"pages"}}, 2).Reference(3);
    s.ObjectArray(3, references);
    for (int32_t i = 0; i < references; ++i) s.Reference(4);
    s.Class(4, "System.Collections.Generic.Dictionary`2" + types,
            {{"Version", 0, 8}, {"Comparer"}, {"HashSize", 0, 8}, {"KeyValuePairs"}});
    // Values for the four members declared above, in order: Version 1, a null Comparer (record
    // type 10), HashSize 3, and the pairs in object 5.
    s.I32(1).Byte(10).I32(3).Reference(5);
    // The array's single item is the pair itself, written in place as object 6; its key string and
    // float value follow directly.
    s.ObjectArray(5, 1);
    s.Class(6, "System.Collections.Generic.KeyValuePair`2" + types, {{"key"}, {"value", 0, 11}});
    s.String(7, std::string(keyBytes, 'k'));
    s.I32(0x3F800000);  // 1.0f
    return s.End();
}

TEST(NrbfBoundedWork, CopiedDictionaryKeysCountAgainstTheMemoryLimit) {
    // The stream holds the key once, about 4 MB, but binding it for 1000 pages would need 4 GB.
    // The size of the input alone therefore says little about the memory a read takes.
    auto bytes = SharedDictionaryFanOut(1000, 4'000'000);
    Book book;
    auto result = Decode(bytes, book);
    EXPECT_EQ(result.status, DecodeStatus::Damaged);
    EXPECT_NE(result.error.find("more memory"), std::string::npos) << result.error;

    // The same book is read into again after the failed attempt; exactly ten pages show that
    // nothing from it was left behind. Here the copies add up to only 10,000 bytes.
    bytes = SharedDictionaryFanOut(10, 1000);
    result = Decode(bytes, book);
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(book.pages.size(), 10u);
    EXPECT_EQ(book.pages[9].at(std::string(1000, 'k')), 1.0f);
}

}  // namespace
