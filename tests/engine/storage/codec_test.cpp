// Records of every field kind survive a write and a read; the reader is bound to the types asked.

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/nrbf.h"
#include "engine/storage/record_registry.h"
#include "nrbf_test_util.h"

namespace {

using engine::Guid;
using engine::RecordArray;
using engine::nrbf::Decode;
using engine::nrbf::DecodeStatus;
using engine::nrbf::Encode;

// Passed to Encode as the library that owns the test's classes. It also turns up inside generic
// names, such as the list of Pet+Entry checked below.
constexpr std::string_view kLibrary = "TestLibrary, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

enum class Mood : uint8_t { Calm = 0, Wild = 7 };
// An enum cannot hold a static RecordClassName as the structs do, so its name comes from a
// function chosen by the argument's type; the value is ignored. It sits beside the enum, where
// argument-dependent lookup can find it.
std::string_view RecordEnumName(Mood) {
    return "Pet+Mood";
}

struct Point {
    static constexpr std::string_view RecordClassName = "Point";
    // Marks the record as a value type. Entry below has no such mark, so the two cover both kinds
    // of nested record.
    static constexpr bool RecordIsValueType = true;
    float x = 0, y = 0;
    // One visitor serves writing and reading, so the names and types used by Encode and Decode
    // cannot drift apart.
    template <class V>
    void VisitFields(V& v) {
        v.Field("x", x);
        v.Field("y", y);
    }
    bool operator==(const Point&) const = default;
};

struct Entry {
    static constexpr std::string_view RecordClassName = "Pet+Entry";
    int32_t versionCode = 1;
    std::string id;
    double amount = 0;
    template <class V>
    void VisitFields(V& v) {
        v.Field("versionCode", versionCode);
        v.Field("id", id);
        v.Field("amount", amount);
    }
    bool operator==(const Entry&) const = default;
};

// Holds the field kinds under test. A new field has to be added in four more places: VisitFields,
// Filled, ExpectSame, and the expected member names in TheStreamNamesClassesMembersAndLibrary.
struct Everything {
    static constexpr std::string_view RecordClassName = "Pet+Everything";
    int32_t versionCode = 1;
    bool flag = false;
    uint8_t byteValue = 0;
    int8_t signedByte = 0;
    int16_t shortValue = 0;
    uint16_t ushortValue = 0;
    uint32_t uintValue = 0;
    int64_t longValue = 0;
    uint64_t ulongValue = 0;
    float single = 0;
    double number = 0;
    std::string text;
    engine::DateTime when;
    Guid guid;
    Mood mood = Mood::Calm;
    Point point;
    Entry entry;
    // Filled sets this one and leaves noEntry empty, so an optional record is tested both present
    // and absent.
    std::optional<Entry> maybeEntry;
    std::optional<Entry> noEntry;
    std::vector<int32_t> numbers;
    std::vector<std::string> words;
    std::vector<Guid> guids;
    std::vector<Point> points;
    std::vector<Entry> entries;
    std::vector<Mood> moods;
    std::vector<std::vector<int32_t>> nested;
    RecordArray<Point> pointArray;
    RecordArray<float> floatArray;
    std::map<std::string, float> weights;
    std::map<std::string, Entry> entryMap;
    std::map<std::string, int32_t> emptyMap;

    // The order of these calls is the order of the members in the stream, which a test below
    // compares name by name.
    template <class V>
    void VisitFields(V& v) {
        v.Field("versionCode", versionCode);
        v.Field("flag", flag);
        v.Field("byteValue", byteValue);
        v.Field("signedByte", signedByte);
        v.Field("shortValue", shortValue);
        v.Field("ushortValue", ushortValue);
        v.Field("uintValue", uintValue);
        v.Field("longValue", longValue);
        v.Field("ulongValue", ulongValue);
        v.Field("single", single);
        v.Field("number", number);
        v.Field("text", text);
        v.Field("when", when);
        v.Field("guid", guid);
        v.Field("mood", mood);
        v.Field("point", point);
        v.Field("entry", entry);
        v.Field("maybeEntry", maybeEntry);
        v.Field("noEntry", noEntry);
        v.Field("numbers", numbers);
        v.Field("words", words);
        v.Field("guids", guids);
        v.Field("points", points);
        v.Field("entries", entries);
        v.Field("moods", moods);
        v.Field("nested", nested);
        v.Field("pointArray", pointArray);
        v.Field("floatArray", floatArray);
        v.Field("weights", weights);
        v.Field("entryMap", entryMap);
        v.Field("emptyMap", emptyMap);
    }
};

// Picks values that differ from the defaults and would change if read with the wrong width or
// sign. For example, 200 does not fit a signed byte and would come back as -56, 54321 is above
// 32767, and 4000000000 is above the signed 32-bit maximum of 2147483647. noEntry and emptyMap
// stay empty on purpose of the test: absence has to survive too.
Everything Filled() {
    Everything e;
    e.flag = true;
    e.byteValue = 200;
    e.signedByte = -5;
    e.shortValue = -1234;
    e.ushortValue = 54321;
    e.uintValue = 4000000000u;
    e.longValue = -9000000000000LL;
    e.ulongValue = 18000000000000000000ull;
    e.single = 0.25f;
    e.number = -1e300;
    // Contains letters outside ASCII, so the length in UTF-8 bytes (15) differs from the number of
    // characters (13) and a mix-up of the two would show.
    e.text = "Grüße, amoeba";
    e.when = engine::DateTime(2019, 4, 3, 13, 5, 9, 0, engine::DateTimeKind::Local);
    // New GUIDs are drawn on each call, so two results of Filled are not equal. Tests that compare
    // must keep one object and reuse it.
    e.guid = Guid::NewGuid();
    e.mood = Mood::Wild;
    e.point = {1.5f, -2};
    e.entry = {1, "pong", 0.5};
    e.maybeEntry = Entry{2, "piano", 3};
    e.numbers = {1, 2, 3, 4, 5};
    // An empty string between two others, like the empty inner list in nested, checks that empty
    // items keep their place and are not dropped.
    e.words = {"a", "", "ccc"};
    e.guids = {Guid::NewGuid(), Guid::NewGuid(), Guid()};
    e.points = {{1, 2}, {3, 4}};
    e.entries = {{1, "x", 1}, {1, "y", 2}, {1, "z", 3}};
    e.moods = {Mood::Wild, Mood::Calm};
    e.nested = {{1}, {}, {2, 3}};
    e.pointArray = {{5, 6}};
    e.floatArray = {0.5f, 1.5f};
    e.weights = {{"moo", 0.1f}, {"hun", 0.2f}, {"str", 0.3f}};
    e.entryMap = {{"pong", {1, "pong", 7}}, {"piano", {1, "piano", 8}}};
    return e;
}

// Compares one field at a time, so a failure names the field that was lost or changed.
void ExpectSame(const Everything& a, const Everything& b) {
    EXPECT_EQ(a.flag, b.flag);
    EXPECT_EQ(a.byteValue, b.byteValue);
    EXPECT_EQ(a.signedByte, b.signedByte);
    EXPECT_EQ(a.shortValue, b.shortValue);
    EXPECT_EQ(a.ushortValue, b.ushortValue);
    EXPECT_EQ(a.uintValue, b.uintValue);
    EXPECT_EQ(a.longValue, b.longValue);
    EXPECT_EQ(a.ulongValue, b.ulongValue);
    EXPECT_EQ(a.single, b.single);
    // Exact comparison is right for the floating-point fields: the stream stores their bits and no
    // arithmetic is done on the way.
    EXPECT_EQ(a.number, b.number);
    EXPECT_EQ(a.text, b.text);
    // Ticks and kind are checked apart, since equal ticks alone would not show that the Local mark
    // survived.
    EXPECT_EQ(a.when.Ticks(), b.when.Ticks());
    EXPECT_EQ(a.when.Kind(), b.when.Kind());
    EXPECT_EQ(a.guid, b.guid);
    EXPECT_EQ(a.mood, b.mood);
    EXPECT_EQ(a.point, b.point);
    EXPECT_EQ(a.entry, b.entry);
    EXPECT_EQ(a.maybeEntry, b.maybeEntry);
    EXPECT_EQ(a.noEntry, b.noEntry);
    EXPECT_EQ(a.numbers, b.numbers);
    EXPECT_EQ(a.words, b.words);
    EXPECT_EQ(a.guids, b.guids);
    EXPECT_EQ(a.points, b.points);
    EXPECT_EQ(a.entries, b.entries);
    EXPECT_EQ(a.moods, b.moods);
    EXPECT_EQ(a.nested, b.nested);
    EXPECT_EQ(a.pointArray, b.pointArray);
    EXPECT_EQ(a.floatArray, b.floatArray);
    EXPECT_EQ(a.weights, b.weights);
    EXPECT_EQ(a.entryMap, b.entryMap);
    EXPECT_EQ(a.emptyMap, b.emptyMap);
}

TEST(NrbfCodec, EveryFieldKindRoundTrips) {
    Everything original = Filled();
    auto bytes = Encode(original, kLibrary);
    // Starts out with defaults, so a field the reader passed over would differ from the filled
    // original.
    Everything back;
    auto result = Decode(bytes, back);
    ASSERT_TRUE(result.ok()) << result.error;
    ExpectSame(original, back);
}

TEST(NrbfCodec, WritingTwiceGivesTheSameBytes) {
    Everything original = Filled();
    // Both calls encode the same object, as its GUIDs are random. Equal bytes mean that the output
    // depends on the record alone, and not on addresses or on state left from an earlier write.
    EXPECT_EQ(Encode(original, kLibrary), Encode(original, kLibrary));
}

TEST(NrbfCodec, TheStreamNamesClassesMembersAndLibrary) {
    auto bytes = Encode(Filled(), kLibrary);
    using nrbf_test::Contains;
    using nrbf_test::Lps;
    EXPECT_TRUE(Contains(bytes, Lps(kLibrary)));
    EXPECT_TRUE(Contains(bytes, Lps("Pet+Everything")));
    EXPECT_TRUE(Contains(bytes, Lps("Pet+Mood")));
    // Each type argument names its own library: Pet+Entry the one given to Encode, String and
    // Single mscorlib.
    EXPECT_TRUE(Contains(
        bytes, Lps("System.Collections.Generic.List`1[[Pet+Entry, " + std::string(kLibrary) + "]]")));
    EXPECT_TRUE(
        Contains(bytes, Lps("System.Collections.Generic.Dictionary`2[[System.String, mscorlib, "
                            "Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089],[System."
                            "Single, mscorlib, Version=4.0.0.0, Culture=neutral, "
                            "PublicKeyToken=b77a5c561934e089]]")));
    EXPECT_TRUE(Contains(bytes, Lps("Point[]")));

    // Document parses the stream without binding it to a C++ type, so the layout can be examined
    // as written.
    engine::nrbf::Document doc;
    ASSERT_TRUE(doc.Parse(bytes));
    const auto& root = doc.object(doc.root());
    const auto& info = doc.classOf(root);
    EXPECT_EQ(info.name, "Pet+Everything");
    std::vector<std::string_view> names;
    // Members of different classes share one flat table. A class owns the memberCount entries that
    // start at firstMember.
    for (uint32_t i = 0; i < info.memberCount; ++i) names.push_back(doc.members()[info.firstMember + i].name);
    std::vector<std::string_view> expected = {
        "versionCode", "flag",       "byteValue", "signedByte", "shortValue", "ushortValue", "uintValue",
        "longValue",   "ulongValue", "single",    "number",     "text",       "when",        "guid",
        "mood",        "point",      "entry",     "maybeEntry", "noEntry",    "numbers",     "words",
        "guids",       "points",     "entries",   "moods",      "nested",     "pointArray",  "floatArray",
        "weights",     "entryMap",   "emptyMap"};
    EXPECT_EQ(names, expected);
}

// An older version of Entry, and a newer one.
struct EntryV0 {
    // The same class name as Entry, so the reader takes these for versions of one class and the
    // differences lie in the members alone.
    static constexpr std::string_view RecordClassName = "Pet+Entry";
    std::string id;
    template <class V>
    void VisitFields(V& v) {
        v.Field("id", id);
    }
};

struct EntryV2 {
    static constexpr std::string_view RecordClassName = "Pet+Entry";
    int32_t versionCode = 2;
    std::string id;
    double amount = 0;
    // The default is not empty, so the test can tell an untouched field from one that was read as
    // an empty list.
    std::vector<std::string> tags = {"default"};
    template <class V>
    void VisitFields(V& v) {
        v.Field("versionCode", versionCode);
        // Placed between versionCode and id, unlike in Entry, so a read that went by position and
        // not by name would go wrong.
        v.Field("tags", tags);
        v.Field("id", id);
        v.Field("amount", amount);
    }
};

TEST(NrbfCodec, MissingMembersKeepTheirDefaultsAndUnknownOnesAreSkipped) {
    EntryV2 newer;
    // The stream carries only id; everything else in newer must still be what its initialisers
    // gave it.
    ASSERT_TRUE(Decode(Encode(EntryV0{"old"}, kLibrary), newer).ok());
    EXPECT_EQ(newer.id, "old");
    EXPECT_EQ(newer.versionCode, 2);
    EXPECT_EQ(newer.tags, std::vector<std::string>{"default"});

    EntryV2 source;
    source.id = "new";
    source.amount = 4;
    // Entry has no tags. The reader must step over this member and its list object and still find
    // id and amount after it.
    source.tags = {"t"};
    Entry older;
    ASSERT_TRUE(Decode(Encode(source, kLibrary), older).ok());
    EXPECT_EQ(older.id, "new");
    EXPECT_EQ(older.amount, 4);
    // Entry's own default is 1, so the 2 shows that the value came from the stream.
    EXPECT_EQ(older.versionCode, 2);
}

// Class and member names match Entry and only the type differs: the stream holds a double where
// this asks for an int32_t.
struct EntryWithIntAmount {
    static constexpr std::string_view RecordClassName = "Pet+Entry";
    int32_t amount = 0;
    template <class V>
    void VisitFields(V& v) {
        v.Field("amount", amount);
    }
};

TEST(NrbfCodec, AMemberOfAnotherTypeFailsTheRead) {
    EntryWithIntAmount wrong;
    auto result = Decode(Encode(Entry{1, "x", 2.5}, kLibrary), wrong);
    // A clash of types stops the read; the number is not converted. The message must give both the
    // expected type and the member, so that the cause can be found.
    EXPECT_EQ(result.status, DecodeStatus::Damaged);
    EXPECT_NE(result.error.find("Int32"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("amount"), std::string::npos) << result.error;
}

TEST(NrbfCodec, ARecordOfAnotherClassIsReportedAsSuch) {
    Point p;
    auto result = Decode(Encode(Entry{}, kLibrary), p);
    // Has its own status, apart from Damaged, because the stream itself is sound. rootClass tells
    // the caller what it holds.
    EXPECT_EQ(result.status, DecodeStatus::WrongClass);
    EXPECT_EQ(result.rootClass, "Pet+Entry");
}

struct Holder {
    static constexpr std::string_view RecordClassName = "Pet+Holder";
    Entry entry;
    template <class V>
    void VisitFields(V& v) {
        v.Field("entry", entry);
    }
};

// Shares Holder's class name, so the check of the root passes and the mismatch is met only inside
// entry.
struct HolderOfPoint {
    static constexpr std::string_view RecordClassName = "Pet+Holder";
    Point entry;
    template <class V>
    void VisitFields(V& v) {
        v.Field("entry", entry);
    }
};

TEST(NrbfCodec, ANestedRecordOfAnotherClassFailsTheRead) {
    HolderOfPoint wrong;
    auto result = Decode(Encode(Holder{}, kLibrary), wrong);
    // WrongClass is the answer for a different root, as in the test above; a nested mismatch
    // counts as damage to the record.
    EXPECT_EQ(result.status, DecodeStatus::Damaged);
    EXPECT_NE(result.error.find("Pet+Entry"), std::string::npos) << result.error;
}

// A list can be the outermost object too. It has no RecordClassName of its own, so this covers a
// root that is not one of the test's records.
TEST(NrbfCodec, ListsOfEveryKindReadAsRoots) {
    std::vector<Entry> entries = {{1, "a", 1}, {1, "b", 2}};
    std::vector<Entry> back;
    ASSERT_TRUE(Decode(Encode(entries, kLibrary), back).ok());
    EXPECT_EQ(back, entries);

    std::vector<std::string> words = {"x", "y"};
    std::vector<std::string> wordsBack;
    ASSERT_TRUE(Decode(Encode(words, kLibrary), wordsBack).ok());
    EXPECT_EQ(wordsBack, words);
}

TEST(NrbfCodec, TheRegistryMakesOnlyRegisteredClasses) {
    // The registry chooses the C++ type from the class name in the stream, so the caller gets a
    // std::any and does not name a type beforehand. Two classes are registered, so a choice has to
    // be made.
    engine::nrbf::RecordRegistry registry;
    registry.Register<Entry>();
    registry.Register<Point>();

    std::any out;
    auto result = registry.Decode(Encode(Entry{1, "q", 9}, kLibrary), out);
    ASSERT_TRUE(result.ok()) << result.error;
    // The pointer form of any_cast gives null when the type differs, so this stops the test before
    // the value form on the next line could throw.
    ASSERT_NE(std::any_cast<Entry>(&out), nullptr);
    EXPECT_EQ(std::any_cast<Entry>(out).id, "q");

    // Holder is not registered, although the Entry inside it is. The root class decides, and the
    // output must stay empty.
    std::any other;
    result = registry.Decode(Encode(Holder{}, kLibrary), other);
    EXPECT_EQ(result.status, DecodeStatus::UnknownClass);
    EXPECT_FALSE(other.has_value());
}

}  // namespace
