#pragma once
// A temporary data folder, a logged-in account, a recording upload sink and a log capture: what
// every storage test starts from. The account and the sink are the storage layer's own links
// (storage_links.h), filled here as the online layer fills them in the game; how the upload queue
// merges, drops and mirrors entries is the online layer's business and is tested there.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/storage/amoeba_file.h"
#include "base/storage/storage_links.h"
#include "engine/core/date_time.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine_test/temp_folder.h"

// The account whose files are written; the test sets its user id and login type.
class RecordingAccount final : public AccountLink {
public:
    RecordingAccount() { AmoebaFile::SetAccountLink(this); }
    std::string CurrentUserId() const override { return userId; }
    LoginType CurrentLoginType() const override { return loginType; }

    std::string userId;
    LoginType loginType = LoginType::None;
};

// Keeps every upload and server deletion handed to it, in order, merging and dropping nothing.
class RecordingUploads final : public UploadSink {
public:
    RecordingUploads() { AmoebaFile::SetUploadSink(this); }
    void AddEntry(const UploadRequest& request) override { entries.push_back(request); }

    std::vector<UploadRequest> entries;
};

// A small generic record, saved and loaded by name.
struct Tutorials {
    static constexpr std::string_view RecordClassName = "TutorialManager+TutorialsInfo";
    int32_t versionCode = 1;
    std::vector<std::string> seen;
    template <class V>
    void VisitFields(V& v) {
        v.Field("versionCode", versionCode);
        v.Field("seen", seen);
    }
};

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Files::SetDataFolder(temp.path());
        account = std::make_unique<RecordingAccount>();
        account->userId = "12345";
        account->loginType = LoginType::Facebook;
        queue = std::make_unique<RecordingUploads>();
        engine::DateTime::SetLocalOffsetForTests(engine::TimeSpan());
    }
    void TearDown() override {
        AmoebaFile::FlushPendingSaves();
        engine::Files::SetCrashHookForTests(nullptr);
        engine::Files::SetReadFailureHookForTests(nullptr);
        AmoebaFile::ForgetKeptFiles();
        engine::DateTime::ResetDeviceClock();
        engine::DateTime::SetLocalOffsetForTests(std::nullopt);
    }

    std::string Root() const { return temp.path() + "/p2/12345"; }
    // What the storage layer handed to the upload sink, in order.
    const std::vector<UploadRequest>& Queued() const { return queue->entries; }
    // Saves are written off the frame: a test that looks at the disk itself lets them land first.
    static void Settle() { AmoebaFile::FlushPendingSaves(); }
    std::vector<uint8_t> Read(const std::string& path) const {
        Settle();
        return engine::Files::ReadAllBytes(path).value_or(std::vector<uint8_t>());
    }
    bool OnDisk(const std::string& path) const {
        Settle();
        return engine::Files::FileExists(path);
    }
    // Files in the folder whose names begin with `prefix` (a damaged record moved aside).
    std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& prefix) const {
        Settle();
        return engine::Files::ListFiles(folder, prefix + "*");
    }

    engine_test::TempFolder temp;
    engine::LogCapture log;
    std::unique_ptr<RecordingAccount> account;
    std::unique_ptr<RecordingUploads> queue;
};
