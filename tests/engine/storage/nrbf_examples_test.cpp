// The worked examples of the stream format, byte for byte, both ways.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/storage/nrbf.h"
#include "nrbf_test_util.h"

namespace {

using engine::nrbf::Decode;
using engine::nrbf::DecodeStatus;
using engine::nrbf::Encode;
using nrbf_test::Bytes;
using nrbf_test::Contains;
using nrbf_test::Lps;

// VisitFields hands over names and values in the order they take in kExample112, and the defaults
// are the values stored there, so reordering the calls or changing a default breaks the byte
// comparison.
struct ExampleRec {
    static constexpr std::string_view RecordClassName = "Example+Rec";
    static constexpr std::string_view RecordLibraryName = "GameLibrary";
    int32_t versionCode = 1;
    std::string name = "ab";
    bool flag = true;
    float value = 1.5f;
    template <class V>
    void VisitFields(V& v) {
        v.Field("versionCode", versionCode);
        v.Field("name", name);
        v.Field("flag", flag);
        v.Field("value", value);
    }
};

enum class Kind : int32_t { First = 0, Second = 1, Third = 2 };
// The argument is unnamed because just its type matters: it selects the overload, and every value
// gives the same stored class name.
std::string_view RecordEnumName(Kind) {
    return "Example+Kind";
}

struct KindHolder {
    static constexpr std::string_view RecordClassName = "Example+Holder";
    static constexpr std::string_view RecordLibraryName = "GameLibrary";
    Kind kind = Kind::Third;
    template <class V>
    void VisitFields(V& v) {
        v.Field("kind", kind);
    }
};

struct GuidPair {
    static constexpr std::string_view RecordClassName = "Example+Ids";
    static constexpr std::string_view RecordLibraryName = "GameLibrary";
    engine::Guid first;
    engine::Guid second;
    template <class V>
    void VisitFields(V& v) {
        v.Field("first", first);
        v.Field("second", second);
    }
};

// In order: a 17-byte header with root id 1, the library record (0C) with id 2, and the class
// record (05) with id 1 and four member names. Type bytes 00 01 00 00 mark the second member as a
// string; 08 01 0B are the codes of the other three. After the library id come 1, a string record
// with id 3 for "ab", 01 for true, 1.5 as 00 00 C0 3F, and 0B as the end.
const std::vector<uint8_t> kExample112 = Bytes(
    "00 01 00 00 00 FF FF FF FF 01 00 00 00 00 00 00"
    "00 0C 02 00 00 00 0B 47 61 6D 65 4C 69 62 72 61"
    "72 79 05 01 00 00 00 0B 45 78 61 6D 70 6C 65 2B"
    "52 65 63 04 00 00 00 0B 76 65 72 73 69 6F 6E 43"
    "6F 64 65 04 6E 61 6D 65 04 66 6C 61 67 05 76 61"
    "6C 75 65 00 01 00 00 08 01 0B 02 00 00 00 01 00"
    "00 00 06 03 00 00 00 02 61 62 01 00 00 C0 3F 0B");

TEST(NrbfExamples, TheWorkedRecordIsWrittenByteForByte) {
    ASSERT_EQ(kExample112.size(), 112u);
    // The record names its own library, so the second argument must leave no trace in the bytes.
    EXPECT_EQ(Encode(ExampleRec{}, "unused"), kExample112);
}

TEST(NrbfExamples, TheWorkedRecordReadsBack) {
    ExampleRec rec;
    // The defaults equal the expected values, so they are wiped first; otherwise a Decode that
    // filled nothing would pass.
    rec.versionCode = 0;
    rec.name.clear();
    rec.flag = false;
    rec.value = 0;
    auto result = Decode(kExample112, rec);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(rec.versionCode, 1);
    EXPECT_EQ(rec.name, "ab");
    EXPECT_TRUE(rec.flag);
    EXPECT_EQ(rec.value, 1.5f);
}

TEST(NrbfExamples, AListOfIntsIsWrittenByteForByte) {
    const std::string listName =
        "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089]]";
    // Below 128 the length takes one prefix byte, so the name adds 127 bytes to the total checked
    // below: 22 + 127 + 72 = 221.
    ASSERT_EQ(listName.size(), 126u);
    std::vector<uint8_t> expected =
        Bytes("00 01 00 00 00 FF FF FF FF 01 00 00 00 00 00 00 00 04 01 00 00 00");
    auto name = Lps(listName);
    expected.insert(expected.end(), name.begin(), name.end());
    // _items refers to array 2, _size is 2 and _version is 2. The array follows the class and has
    // length 4, so two zeros come after 7 and 9; a reader must stop at _size or the list would
    // come back with four elements.
    auto rest = Bytes(
        "03 00 00 00 06 5F 69 74 65 6D 73 05 5F 73 69 7A 65 08 5F 76 65 72 73 69 6F 6E"
        "07 00 00 08 08 08"
        "09 02 00 00 00 02 00 00 00 02 00 00 00"
        "0F 02 00 00 00 04 00 00 00 08"
        "07 00 00 00 09 00 00 00 00 00 00 00 00 00 00 00"
        "0B");
    expected.insert(expected.end(), rest.begin(), rest.end());
    ASSERT_EQ(expected.size(), 221u);

    EXPECT_EQ(Encode(std::vector<int32_t>{7, 9}, "unused"), expected);

    std::vector<int32_t> back;
    ASSERT_TRUE(Decode(expected, back).ok());
    EXPECT_EQ(back, (std::vector<int32_t>{7, 9}));
}

TEST(NrbfExamples, GuidsAreWrittenAsSystemGuidInline) {
    GuidPair ids;
    ids.first = *engine::Guid::Parse("00112233-4455-6677-8899-aabbccddeeff");
    ids.second = ids.first;
    auto bytes = Encode(ids, "GameLibrary");

    // Member type: SystemClass with the name System.Guid.
    EXPECT_TRUE(Contains(
        bytes, Bytes("03 03 0B 53 79 73 74 65 6D 2E 47 75 69 64 0B 53 79 73 74 65 6D 2E 47 75 69 64")));
    // The 76-byte metadata record with id -3, then the value bytes.
    std::vector<uint8_t> metadata = Bytes("04 FD FF FF FF 0B 53 79 73 74 65 6D 2E 47 75 69 64 0B 00 00 00");
    for (char c = 'a'; c <= 'k'; ++c) {
        metadata.push_back(2);
        metadata.push_back('_');
        metadata.push_back(static_cast<uint8_t>(c));
    }
    // Eleven zeros mark primitive members, then come their codes: one 08, two 07, eight 02. The
    // value follows that split: its 4-, 2- and 2-byte parts are low byte first, so 00112233
    // becomes 33 22 11 00, and the last eight bytes keep their written order.
    auto types = Bytes("00 00 00 00 00 00 00 00 00 00 00 08 07 07 02 02 02 02 02 02 02 02");
    metadata.insert(metadata.end(), types.begin(), types.end());
    ASSERT_EQ(metadata.size(), 76u);
    auto value = Bytes("33 22 11 00 55 44 77 66 88 99 AA BB CC DD EE FF");
    std::vector<uint8_t> first = metadata;
    first.insert(first.end(), value.begin(), value.end());
    EXPECT_TRUE(Contains(bytes, first));
    // The second Guid: ClassWithId, 25 bytes.
    std::vector<uint8_t> second = Bytes("01 FC FF FF FF FD FF FF FF");
    // Id -4, then -3 to point back at the metadata above, which is not repeated.
    second.insert(second.end(), value.begin(), value.end());
    EXPECT_TRUE(Contains(bytes, second));

    GuidPair back;
    ASSERT_TRUE(Decode(bytes, back).ok());
    EXPECT_EQ(back.first.ToString(), "00112233-4455-6677-8899-aabbccddeeff");
    EXPECT_EQ(back.second, back.first);
}

TEST(NrbfExamples, EnumsAreInlineClassesWithValue) {
    auto bytes = Encode(KindHolder{}, "GameLibrary");
    // Class record with id -3 and the single member value__. The first 02 00 00 00 is the library
    // id, the second the value of Kind::Third.
    auto expected = Bytes(
        "05 FD FF FF FF 0C 45 78 61 6D 70 6C 65 2B 4B 69 6E 64 01 00 00 00 07 76 61 6C 75 65 5F 5F 00 08 02 "
        "00 00 00"
        "02 00 00 00");
    EXPECT_TRUE(Contains(bytes, expected));
    KindHolder back;
    back.kind = Kind::First;
    ASSERT_TRUE(Decode(bytes, back).ok());
    EXPECT_EQ(back.kind, Kind::Third);
}

struct Moment {
    static constexpr std::string_view RecordClassName = "Example+Moment";
    engine::DateTime when;
    template <class V>
    void VisitFields(V& v) {
        v.Field("when", when);
    }
};

TEST(NrbfExamples, DateTimesCarryTheirKindInTheTopBits) {
    struct Case {
        engine::DateTimeKind kind;
        uint8_t lastByte;
    };
    for (Case c : {Case{engine::DateTimeKind::Utc, 0x48}, Case{engine::DateTimeKind::Local, 0x88},
                   Case{engine::DateTimeKind::Unspecified, 0x08}}) {
        Moment m;
        m.when = engine::DateTime(2000, 1, 1, 0, 0, 0, 0, c.kind);
        auto bytes = Encode(m, "Lib");
        // The ticks are 0x08C1220247E44000, stored low byte first. The top two bits of the last
        // byte hold the kind: 08 plus 40 is Utc, 08 plus 80 is Local, and 08 alone is Unspecified.
        // Ticks() must come back without those bits.
        std::vector<uint8_t> word = Bytes("00 40 E4 47 02 22 C1");
        word.push_back(c.lastByte);
        EXPECT_TRUE(Contains(bytes, word)) << static_cast<int>(c.kind);
        Moment back;
        ASSERT_TRUE(Decode(bytes, back).ok());
        EXPECT_EQ(back.when.Ticks(), 630822816000000000);
        EXPECT_EQ(back.when.Kind(), c.kind);
    }
}

struct Text {
    static constexpr std::string_view RecordClassName = "Example+Text";
    std::string text;
    template <class V>
    void VisitFields(V& v) {
        v.Field("text", text);
    }
};

TEST(NrbfExamples, StringLengthsUseTheShortestSevenBitForm) {
    struct Case {
        size_t length;
        const char* prefix;
    };
    // Seven bits per byte, lowest first, with the top bit set while more follow: 200 gives C8
    // (0x48 with the top bit), then 01. 127 is the last length that fits one byte, and an empty
    // string still gets a record, with length 00.
    for (Case c :
         {Case{0, "00"}, Case{2, "02"}, Case{127, "7F"}, Case{200, "C8 01"}, Case{16384, "80 80 01"}}) {
        Text t;
        t.text.assign(c.length, 'x');
        auto bytes = Encode(t, "Lib");
        std::vector<uint8_t> record = Bytes("06 03 00 00 00");
        auto prefix = Bytes(c.prefix);
        record.insert(record.end(), prefix.begin(), prefix.end());
        EXPECT_TRUE(Contains(bytes, record)) << c.length;
        Text back;
        ASSERT_TRUE(Decode(bytes, back).ok());
        EXPECT_EQ(back.text.size(), c.length);
    }
}

TEST(NrbfExamples, AStreamWhoseRootIsAStringIsAnotherClass) {
    auto bytes = Bytes("00 01 00 00 00 FF FF FF FF 01 00 00 00 00 00 00 00 06 01 00 00 00 02 61 62 0B");
    ASSERT_EQ(bytes.size(), 26u);
    engine::nrbf::Document doc;
    ASSERT_TRUE(doc.Parse(bytes)) << doc.error();
    EXPECT_EQ(doc.Text(doc.object(doc.root())), "ab");
    ExampleRec rec;
    // The stream is well formed, as the Parse above shows, so Decode must report the class
    // mismatch and not a damaged stream.
    EXPECT_EQ(Decode(bytes, rec).status, DecodeStatus::WrongClass);
}

}  // namespace
