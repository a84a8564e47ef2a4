// Roots and paths: the user folder follows the account, names follow their rules, and names
// from outside cannot leave the data folder.

#include <gtest/gtest.h>

#include <functional>

#include "storage_fixture.h"

namespace {

using engine::Guid;

class AmoebaFilePaths : public StorageTest {};

TEST_F(AmoebaFilePaths, TheUserRootFollowsLoginTypeAndUserId) {
    struct Case {
        const char* userId;
        LoginType type;
        const char* folder;
    };
    // An id gets its own folder here just when it is not empty and the login is Facebook. "777" on
    // a device login, an empty id and "12345" without a login all share folder "0". DataRoot ends
    // in a slash, so the folder name is simply added.
    for (Case c : {Case{"777", LoginType::Device, "0"}, Case{"", LoginType::Facebook, "0"},
                   Case{"12345", LoginType::Facebook, "12345"}, Case{"12345", LoginType::None, "0"}}) {
        EXPECT_EQ(AmoebaFile::RootForUser(c.userId, c.type), AmoebaFile::DataRoot() + c.folder) << c.userId;
    }
    EXPECT_EQ(AmoebaFile::DataRoot(), temp.path() + "/p2/");
    EXPECT_EQ(AmoebaFile::CurrentRoot(), Root());
    // With no account the root falls back to folder "0" instead of failing; saves check for the
    // account on their own.
    account.reset();
    EXPECT_EQ(AmoebaFile::CurrentRoot(), temp.path() + "/p2/0");
}

TEST_F(AmoebaFilePaths, ChangingTheUserIdBetweenSavesMovesTheSecondSave) {
    ASSERT_TRUE(AmoebaFile::MarkCurrentAccountDirectoryAsValid());
    // The root is worked out anew for each save. Were it kept from the first one, the second
    // account's record would land in the first account's folder.
    account->userId = "999";
    ASSERT_TRUE(AmoebaFile::MarkCurrentAccountDirectoryAsValid());
    EXPECT_TRUE(OnDisk(Root() + "/userinfo/accountvalid.dat"));
    EXPECT_TRUE(OnDisk(temp.path() + "/p2/999/userinfo/accountvalid.dat"));
}

TEST_F(AmoebaFilePaths, SubDirectoriesAndFilePaths) {
    Guid guid = *Guid::Parse("00112233-4455-6677-8899-aabbccddeeff");
    EXPECT_EQ(AmoebaFile::GetDataFileSubDirectory("userinfo"), "/userinfo/");
    // An empty guid folder is left out altogether, so no doubled slash appears.
    EXPECT_EQ(AmoebaFile::GetDataFileSubDirectory("userinfo", ""), "/userinfo/");
    EXPECT_EQ(AmoebaFile::GetDataFileSubDirectory("amoebas", guid.ToString()),
              "/amoebas/00112233-4455-6677-8899-aabbccddeeff/");
    EXPECT_EQ(AmoebaFile::GetDataFilePath("userinfo", "", "pc.dat"), Root() + "/userinfo/pc.dat");
    // The path is built from the name exactly as given, without adding ".dat". Adding the
    // extension is the job of GetDataFileFileName, so a caller that builds paths by hand has to
    // apply it first.
    EXPECT_EQ(AmoebaFile::GetDataFilePath("amoebas", guid.ToString(), "states"),
              Root() + "/amoebas/00112233-4455-6677-8899-aabbccddeeff/states");
    EXPECT_EQ(AmoebaFile::GetAmoebaSnapshotImagePath(guid, "a.png"),
              Root() + "/amoebasnapshots/00112233-4455-6677-8899-aabbccddeeff/a.png");
    EXPECT_EQ(AmoebaFile::GetClothesImagePath("c1"), Root() + "/clothes/c1.png");
    EXPECT_EQ(AmoebaFile::GetMerchandiseAmoebaImagePath("m1"), Root() + "/merchandise/amoebaimages/m1.png");
    EXPECT_EQ(AmoebaFile::InventoryItemDataFile(guid), "00112233-4455-6677-8899-aabbccddeeff.dat");
    // The image cache lies directly in the data root, outside the account folders, so it stays put
    // when the account changes.
    EXPECT_EQ(AmoebaFile::ImageCacheDirectory(), temp.path() + "/p2/imagecache/");
}

TEST_F(AmoebaFilePaths, TheDatRule) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Nothing but a lower-case ".dat" at the very end counts. "x.DAT" becomes "x.DAT.dat",
    // "a.dat.bak" gains a second ending, and an empty name becomes ".dat".
    for (Case c : {Case{"a.dat", "a.dat"}, Case{"a", "a.dat"}, Case{"a.dat.bak", "a.dat.bak.dat"},
                   Case{"x.DAT", "x.DAT.dat"}, Case{"", ".dat"}, Case{"tutorials.dat", "tutorials.dat"}}) {
        EXPECT_EQ(AmoebaFile::GetDataFileFileName(c.in), c.out) << c.in;
    }
}

TEST_F(AmoebaFilePaths, SystemPathsNormaliseTheirFolder) {
    // Slashes before and after the folder are dropped, however many there are, so the four
    // spellings must give one path. Otherwise a record saved under one spelling would not be found
    // under another.
    for (const char* folder : {"imagecache", "/imagecache", "imagecache/", "//imagecache/"})
        EXPECT_EQ(AmoebaFile::GetSystemPath("imagecachedata.dat", folder),
                  temp.path() + "/p2/imagecache/imagecachedata.dat")
            << folder;
    // An empty folder, or one that is just a slash, means the data root itself.
    EXPECT_EQ(AmoebaFile::GetSystemPath("x.json", ""), temp.path() + "/p2/x.json");
    EXPECT_EQ(AmoebaFile::GetSystemPath("x.json", "/"), temp.path() + "/p2/x.json");
}

TEST_F(AmoebaFilePaths, NamedFilesAndFolders) {
    // The game's name is put in lower case behind "mini", so two names that differ only in case
    // would share a file.
    EXPECT_EQ(AmoebaFile::MiniGameFileName("StupidFish"), "ministupidfish.dat");
    EXPECT_EQ(AmoebaFile::MiniGameFileName("VeriVadUveduz"), "miniverivaduveduz.dat");
    // The flag chooses between the bare folder name and the full path under the current root.
    EXPECT_EQ(AmoebaFile::GetUserMessagesDirectory(AmoebaFile::MessageTypes::ReadMessage, false),
              "readmessages");
    EXPECT_EQ(AmoebaFile::GetUserMessagesDirectory(AmoebaFile::MessageTypes::ReadMessage, true),
              Root() + "/readmessages");
    EXPECT_EQ(AmoebaFile::GetUserMessagesPath("42", AmoebaFile::MessageTypes::UnreadMessage),
              Root() + "/unreadmessages/42.dat");
    // A value outside the enum falls back to "localmessages" and is logged, so the caller still
    // gets a usable folder name.
    EXPECT_EQ(AmoebaFile::GetUserMessagesDirectory(static_cast<AmoebaFile::MessageTypes>(7), false),
              "localmessages");
    EXPECT_TRUE(log.Contains("No messages path for message type 7"));
    // The folder decides, not the file name: a file called "inventorydelete" in "inventory" is no
    // deletion record.
    EXPECT_TRUE(AmoebaFile::IsInventoryDeleteFile("inventorydelete", "anything"));
    EXPECT_FALSE(AmoebaFile::IsInventoryDeleteFile("inventory", "inventorydelete"));
    // Order counts in this comparison too, so adding or moving a folder in the list means changing
    // it here.
    EXPECT_EQ(AmoebaFile::AllDirectories(),
              (std::vector<std::string>{"amoebas", "groups", "enclosures", "itemstates", "userinfo",
                                        "inventory", "microscopes", "clothes"}));
    // The root is cut off and the slash after it stays. A path that does not lie under the root
    // comes back unchanged, so the result is not always relative.
    EXPECT_EQ(AmoebaFile::PathRelativeToCurrentRoot(Root() + "/certificates/x.jpg"), "/certificates/x.jpg");
    EXPECT_EQ(AmoebaFile::PathRelativeToCurrentRoot("/elsewhere/x.jpg"), "/elsewhere/x.jpg");
}

TEST_F(AmoebaFilePaths, WhatASafeNameIs) {
    // These are the two special folder names, both kinds of slash, a leading slash, an empty name,
    // a control character and a space.
    for (const char* bad : {"..", ".", "a/b", "a\\b", "/etc", "", "x\ny", "sp ace"}) {
        EXPECT_FALSE(AmoebaFile::IsSafePathPiece(bad)) << bad;
    }
    // Dots are refused only when they make up the whole piece as "." or "..", so "..a" is an
    // ordinary name.
    for (const char* good : {"12345", "00112233-4455-6677-8899-aabbccddeeff", "a.dat", "mini_x.dat", "..a"})
        EXPECT_TRUE(AmoebaFile::IsSafePathPiece(good)) << good;
    // 255 characters is the longest piece allowed, and 256 is refused.
    EXPECT_TRUE(AmoebaFile::IsSafePathPiece(std::string(255, 'a')));
    EXPECT_FALSE(AmoebaFile::IsSafePathPiece(std::string(256, 'a')));
}

// Each unsafe name below reaches a file or folder that exists; the refusal is all that keeps it
// from being read, written or deleted.
class UnsafeNames : public AmoebaFilePaths {
protected:
    // Lays out the files that the unsafe names would reach if they were followed, then clears what
    // doing so left in the queue and the log. Without that clearing, the tests that expect an
    // empty queue would see the record saved here.
    void SetUp() override {
        AmoebaFilePaths::SetUp();
        ASSERT_TRUE(AmoebaFile::MarkCurrentAccountDirectoryAsValid());
        AmoebaFile::SaveSystemObject(AccountValidInfo{}, "system.dat", "");
        // Shows that the record can be loaded under its proper name, so a failed load through a
        // climbing name later means that the name was refused.
        ASSERT_TRUE(AmoebaFile::LoadSystemObject<AccountValidInfo>("system.dat", ""));
        ASSERT_TRUE(engine::Files::WriteAllText(Outside() + "/keep.txt", "kept"));
        // A ".." only climbs out of a folder that exists.
        for (const char* folder : {"amoebas", "inventory", "inventorydelete", "readmessages"})
            ASSERT_TRUE(engine::Files::CreateDirectory(Root() + "/" + folder));
        queue->entries.clear();
        log.Clear();
    }
    std::string AccountValid() const { return Root() + "/userinfo/accountvalid.dat"; }
    std::string Outside() const { return temp.path() + "/outside"; }
};

TEST_F(UnsafeNames, AreNotReadNorDeleted) {
    struct Case {
        const char* what;
        std::function<void()> act;
        // The file that has to survive the act.
        std::string kept;
    };
    // Each name climbs out of the folder its call works in. From "inventory",
    // "../userinfo/accountvalid.dat" is the account's own record, and from the data root
    // "../outside" is the folder next to it.
    const Case cases[] = {
        {"message id", [] { AmoebaFile::DeleteUserMessageFiles("../userinfo/accountvalid"); },
         AccountValid()},
        {"owned item file", [] { AmoebaFile::DeleteOwnedItemFile("../userinfo/accountvalid.dat"); },
         AccountValid()},
        {"owned instance",
         [] { EXPECT_FALSE(AmoebaFile::DeleteOwnedInstanceFromDisk("../userinfo/accountvalid")); },
         AccountValid()},
        {"pending deletion", [] { AmoebaFile::DeleteDeleteItemFromDisk("../userinfo/accountvalid"); },
         AccountValid()},
        {"user folder", [] { AmoebaFile::DeleteUserDirectory("../outside", LoginType::Facebook); },
         Outside() + "/keep.txt"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so an earlier refusal can't stand for one that was never logged.
        log.Clear();
        c.act();
        EXPECT_TRUE(engine::Files::FileExists(c.kept)) << c.what;
        EXPECT_TRUE(log.Contains("Refused ")) << c.what;
    }
    // Two steps up from "userinfo" is the data root, where SetUp put system.dat.
    EXPECT_FALSE(AmoebaFile::LoadObjectFromDisk<AccountValidInfo>("userinfo", "", "../../system.dat"));
    // Here the guid folder is the unsafe part: up from "userinfo" and down again would reach the
    // valid record.
    EXPECT_FALSE(AmoebaFile::LoadObjectFromDisk<AccountValidInfo>("userinfo", "..", "userinfo/accountvalid"));
    EXPECT_FALSE(AmoebaFile::AmoebaInfoExists(".."));  // the root, which exists
    // Seen from "amoebas", "../userinfo" would find this states.dat and return its date.
    ASSERT_TRUE(engine::Files::WriteAllText(Root() + "/userinfo/states.dat", "x"));
    EXPECT_FALSE(AmoebaFile::GetAmoebaModificationDate("../userinfo"));
    EXPECT_TRUE(Queued().empty());
}

TEST_F(UnsafeNames, AreNotWritten) {
    AccountValidInfo info;
    // Each save tries another argument: the file name, the guid folder, the base folder and
    // finally the override user. Each check then looks at the very place where the file would have
    // landed.
    EXPECT_FALSE(AmoebaFile::SaveObjectToDisk(info, "userinfo", "", "../escape.dat", UploadPriority::High));
    EXPECT_FALSE(engine::Files::FileExists(Root() + "/escape.dat"));
    EXPECT_FALSE(AmoebaFile::SaveObjectToDisk(info, "userinfo", "..", "a.dat", UploadPriority::High));
    EXPECT_FALSE(engine::Files::FileExists(Root() + "/a.dat"));
    // One step up from the account's root is the data root, so the file would have been
    // p2/escape2.dat, outside every account's folder.
    EXPECT_FALSE(AmoebaFile::SaveObjectToDisk(info, "..", "", "escape2", UploadPriority::High));
    EXPECT_FALSE(engine::Files::FileExists(temp.path() + "/p2/escape2.dat"));
    EXPECT_FALSE(AmoebaFile::SaveObjectToDisk(info, "userinfo", "", "a.dat", UploadPriority::High, false,
                                              false, "../outside", LoginType::Facebook));
    EXPECT_FALSE(engine::Files::DirectoryExists(Outside() + "/userinfo"));
    // The saves with queueing left on must not reach the sink either, or the remote side would be
    // told of files that were never written.
    EXPECT_TRUE(Queued().empty());
}

TEST_F(UnsafeNames, AnAccountWhoseIdIsNoFolderNameHasNoRoot) {
    account->userId = "../outside";
    // An id that can't be a folder name gives no root at all, unlike a missing account, which
    // gives folder "0". Code that builds paths on the root has to stop at an empty one.
    EXPECT_EQ(AmoebaFile::CurrentRoot(), "");
    EXPECT_TRUE(log.Contains("Refused the user id \"../outside\" as a folder name"));
    EXPECT_FALSE(AmoebaFile::SaveUserInfoRecord(AccountValidInfo{}, "x.dat", UploadPriority::High));
    EXPECT_FALSE(engine::Files::DirectoryExists(Outside() + "/userinfo"));
    EXPECT_TRUE(Queued().empty());  // nothing written, so nothing to mirror
    // The id points at the folder that holds keep.txt, so a delete that followed it would take
    // that file along.
    AmoebaFile::DeleteCurrentUserDirectory();
    EXPECT_TRUE(engine::Files::FileExists(Outside() + "/keep.txt"));
}

}  // namespace
