// The typed pairs of the enclosure's and the account's records, over stand-in record classes that
// carry their owners' class names.

#include <gtest/gtest.h>

#include "engine/storage/record.h"
#include "storage_fixture.h"

namespace {

using engine::Guid;

// Stands in for the enclosure's own metadata class. The storage layer is handed the class name and
// the fields through RecordClassName and VisitFields, so the field names here have to match what
// the record holds. The test never calls SetLastActiveDateToCurrent itself, so a date later than
// the default after a save shows that the save called it.
struct MetaData {
    static constexpr std::string_view RecordClassName = "Enclosure+EnclosureMetaData";
    int32_t versionCode = 1;
    Guid enclosureGUID;
    engine::DateTime lastActiveDate;
    void SetLastActiveDateToCurrent() { lastActiveDate = engine::DateTime::Now(); }
    template <class V>
    void VisitFields(V& v) {
        v.Field("versionCode", versionCode);
        v.Field("enclosureGUID", enclosureGUID);
        v.Field("lastActiveDate", lastActiveDate);
    }
};

struct ShapeInfo {
    static constexpr std::string_view RecordClassName = "EnclosureMaker+EnclosureShapeInfo";
    int32_t versionCode = 1;
    Guid enclosureGUID;
    std::vector<float> points;
    // Both counters are left out of VisitFields, so a loaded record starts again from 0 and counts
    // just the hooks run on that loaded object.
    int prepared = 0, restored = 0;  // not saved
    void PrepareBeforeSerialize() { ++prepared; }
    void PrepareAfterDeserialize() { ++restored; }
    template <class V>
    void VisitFields(V& v) {
        v.Field("versionCode", versionCode);
        v.Field("enclosureGUID", enclosureGUID);
        v.Field("points", points);
    }
};

// One account-wide record of a class name.
template <int N>
struct Simple {
    // N picks the class name: 0 is the alien settings, 3 the privacy settings, 4 the image cache.
    // The order of this list is therefore tied to the numbers in the tests below. An N past the
    // end fails to compile, because the lookup is a constant expression.
    static constexpr std::string_view Names[] = {"EnclosureManager+AlienSettings",
                                                 "AccountManager+AccountInfo", "AccountManager+LaunchInfo",
                                                 "PrivacyManager+PrivacySettings", "ImageCache+Cache"};
    static constexpr std::string_view RecordClassName = Names[N];
    int32_t versionCode = 1;
    int32_t value = 0;
    template <class V>
    void VisitFields(V& v) {
        v.Field("versionCode", versionCode);
        v.Field("value", value);
    }
};

struct Message {
    static constexpr std::string_view RecordClassName = "UserMessagesManager+UserMessage";
    int32_t versionCode = 1;
    std::string messageID;
    // Not passed to VisitFields, so the file carries no type. A type other than this default on a
    // loaded message must have been set by the loader.
    UserMessageTypes messageType = UserMessageTypes::UnreadMessage;  // the folder tells it here
    std::string text;
    template <class V>
    void VisitFields(V& v) {
        v.Field("versionCode", versionCode);
        v.Field("messageID", messageID);
        v.Field("text", text);
    }
};

class OtherRecords : public StorageTest {
protected:
    // Gives the first queued entry with this file name, in the order the sink received them, or
    // null if there is none. The pointer leads into the sink's vector, so it must not be kept
    // across another save, which may add an entry and move the storage.
    const UploadRequest* QueuedFile(std::string_view file) const {
        for (const auto& entry : Queued())
            if (entry.fileName == file) return &entry;
        return nullptr;
    }
};

TEST_F(OtherRecords, EnclosureMetaDataAndShape) {
    MetaData meta;
    meta.enclosureGUID = Guid::NewGuid();
    // With true the save also stamps lastActiveDate on the caller's object, which is why the next
    // line can check meta itself and not a loaded copy.
    ASSERT_TRUE(AmoebaFile::SaveEnclosureMetaData(meta, true, UploadPriority::Medium));
    EXPECT_GT(meta.lastActiveDate, engine::DateTime());
    ShapeInfo shape;
    shape.enclosureGUID = meta.enclosureGUID;
    shape.points = {1, 2, 3};
    ASSERT_TRUE(AmoebaFile::SaveEnclosureShapeInfo(shape, UploadPriority::High));
    // The hook runs on the object passed in, once for one save.
    EXPECT_EQ(shape.prepared, 1);
    Settle();
    const std::string folder = Root() + "/enclosures/" + meta.enclosureGUID.ToString() + "/";
    EXPECT_TRUE(engine::Files::FileExists(folder + "enclosure.dat"));
    EXPECT_TRUE(engine::Files::FileExists(folder + "enclosureshape.dat"));
    // A fatal check, because the lines below follow the pointer.
    ASSERT_TRUE(QueuedFile("enclosure.dat"));
    EXPECT_EQ(QueuedFile("enclosure.dat")->objectClass, "Enclosure+EnclosureMetaData");
    EXPECT_EQ(QueuedFile("enclosure.dat")->priority, UploadPriority::Medium);
    EXPECT_EQ(QueuedFile("enclosureshape.dat")->objectClass, "EnclosureMaker+EnclosureShapeInfo");
    EXPECT_EQ(QueuedFile("enclosureshape.dat")->guidDirectory, meta.enclosureGUID.ToString());

    auto loadedMeta = AmoebaFile::LoadEnclosureMetaData<MetaData>(meta.enclosureGUID);
    ASSERT_TRUE(loadedMeta);
    EXPECT_EQ(loadedMeta->lastActiveDate, meta.lastActiveDate);
    auto loadedShape = AmoebaFile::LoadEnclosureShapeInfo<ShapeInfo>(meta.enclosureGUID);
    ASSERT_TRUE(loadedShape);
    EXPECT_EQ(loadedShape->points, shape.points);
    // The saved object had restored at 0 and the field is not in the file, so this 1 is a single
    // PrepareAfterDeserialize call made during the load.
    EXPECT_EQ(loadedShape->restored, 1);
    // A new guid has no folder on disk, so the load comes back empty and does not give a default
    // record.
    EXPECT_FALSE(AmoebaFile::LoadEnclosureShapeInfo<ShapeInfo>(Guid::NewGuid()));
    // A file of another class gives nothing.
    EXPECT_FALSE(
        (AmoebaFile::LoadOwnedRecord<MetaData>("enclosures", meta.enclosureGUID, "enclosureshape.dat")));
}

TEST_F(OtherRecords, AccountWideRecordsAtTheirPathsAndPriorities) {
    struct Case {
        const char* file;
        const char* className;
        UploadPriority priority;
    };
    // The values 10 and 13 differ, so a mix-up of the two files would show when they are read
    // back.
    Simple<0> alien{1, 10};
    Simple<3> privacy{1, 13};
    ASSERT_TRUE(AmoebaFile::SaveAlienSettings(alien));
    ASSERT_TRUE(AmoebaFile::SavePrivacySettings(privacy));
    Settle();
    const Case cases[] = {{"generalal.dat", "EnclosureManager+AlienSettings", UploadPriority::Never},
                          {"privacy.dat", "PrivacyManager+PrivacySettings", UploadPriority::High}};
    // Walks the table so that path, class name, priority and base directory are checked alike for
    // both records. The file name is printed where a missing file or entry would otherwise be hard
    // to place.
    for (const Case& c : cases) {
        EXPECT_TRUE(engine::Files::FileExists(Root() + "/userinfo/" + c.file)) << c.file;
        const auto* entry = QueuedFile(c.file);
        ASSERT_TRUE(entry) << c.file;
        EXPECT_EQ(entry->objectClass, c.className);
        EXPECT_EQ(entry->priority, c.priority);
        EXPECT_EQ(entry->baseDirectory, "userinfo");
    }
    EXPECT_EQ(AmoebaFile::LoadAlienSettings<Simple<0>>()->value, 10);
    EXPECT_EQ(AmoebaFile::LoadPrivacySettings<Simple<3>>()->value, 13);
    // The file generalal.dat exists, but it holds the class name of Simple<0>. Asking for
    // Simple<3> must fail on the name, as both classes have the same fields and would otherwise
    // read without trouble.
    EXPECT_FALSE(AmoebaFile::LoadAlienSettings<Simple<3>>());  // another class
}

TEST_F(OtherRecords, MessagesFollowTheirTypeAndReadBeatsLocal) {
    Message read{1, "m1", UserMessageTypes::ReadMessage, "read"};
    Message local{1, "m1", UserMessageTypes::LocalMessage, "local"};
    // Both messages share the id m1 and so the file name m1.dat. The local one is saved first
    // because QueuedFile returns the first match, and the queue checks below are about the local
    // copy.
    ASSERT_TRUE(AmoebaFile::SaveUserMessage(local));
    ASSERT_TRUE(AmoebaFile::SaveUserMessage(read));
    Settle();
    EXPECT_TRUE(engine::Files::FileExists(Root() + "/readmessages/m1.dat"));
    EXPECT_TRUE(engine::Files::FileExists(Root() + "/localmessages/m1.dat"));
    ASSERT_TRUE(QueuedFile("m1.dat"));
    EXPECT_EQ(QueuedFile("m1.dat")->priority, UploadPriority::Never);
    EXPECT_EQ(QueuedFile("m1.dat")->baseDirectory, "localmessages");
    auto loaded = AmoebaFile::LoadUserMessage<Message>("m1");
    ASSERT_TRUE(loaded);
    // Both folders hold an m1.dat at this point. The text tells which file was read, and the type
    // on the next line has to agree with that folder.
    EXPECT_EQ(loaded->text, "read");
    EXPECT_EQ(loaded->messageType, UserMessageTypes::ReadMessage);
    // Written straight into the unread folder, past SaveUserMessage, which would have chosen the
    // folder from messageType. The object says ReadMessage and the folder says unread, and the
    // load has to follow the folder.
    Message unread{1, "m2", UserMessageTypes::ReadMessage, "stored as read"};
    AmoebaFile::SaveObjectToDisk(unread, "unreadmessages", std::string_view(), "m2.dat",
                                 UploadPriority::Never);
    Settle();
    EXPECT_EQ(AmoebaFile::LoadUserMessage<Message>("m2")->messageType, UserMessageTypes::UnreadMessage);
    EXPECT_FALSE(AmoebaFile::LoadUserMessage<Message>("m3"));
}

TEST_F(OtherRecords, AnUnsafeMessageIdIsRefused) {
    // The id becomes part of the file name, as m1 becomes m1.dat, so an id with path steps in it
    // could lead out of the message folder. Both saving and loading turn such an id down, and the
    // refusal is logged.
    Message evil{1, "../../userinfo/generali", UserMessageTypes::ReadMessage, "x"};
    EXPECT_FALSE(AmoebaFile::SaveUserMessage(evil));
    Settle();
    EXPECT_FALSE(engine::Files::FileExists(Root() + "/userinfo/generali.dat"));
    EXPECT_FALSE(AmoebaFile::LoadUserMessage<Message>("../x"));
    EXPECT_TRUE(log.Contains("Refusing user message id"));
}

TEST_F(OtherRecords, TheImageCacheIndexLiesInTheDataRootForEveryAccount) {
    Simple<4> cache{1, 99};
    AmoebaFile::SaveImageCacheData(cache);
    Settle();
    // The path has no user id in it: it lies beside the account folder "12345" under p2, not
    // inside it.
    EXPECT_TRUE(engine::Files::FileExists(temp.path() + "/p2/imagecache/imagecachedata.dat"));
    EXPECT_TRUE(Queued().empty());
    // Switching the account changes the folder that account records go to. The cache saved under
    // the first user must still be found.
    account->userId = "777";
    EXPECT_EQ(AmoebaFile::LoadImageCacheData<Simple<4>>()->value, 99);
}

}  // namespace
