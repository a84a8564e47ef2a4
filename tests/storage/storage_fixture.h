#pragma once
// A temporary data folder, a logged-in account whose files are mirrored, an upload queue and a
// log capture: what every storage test starts from.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine_test/temp_folder.h"
#include "online/account_manager.h"
#include "online/remote_update_manager.h"
#include "storage/amoeba_file.h"

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Files::SetDataFolder(temp.path());
        account = std::make_unique<AccountManager>();
        account->userId = "12345";
        account->loginType = LoginType::Facebook;
        queue = std::make_unique<RemoteUpdateManager>();
        engine::DateTime::SetLocalOffsetForTests(engine::TimeSpan());
    }
    void TearDown() override {
        AmoebaFile::FlushPendingSaves();
        engine::Files::SetCrashHookForTests(nullptr);
        engine::DateTime::ResetDeviceClock();
        engine::DateTime::SetLocalOffsetForTests(std::nullopt);
    }

    std::string Root() const { return temp.path() + "/p2/12345"; }
    const std::vector<RemoteUpdateManager::UpdateEntry>& Queued() const { return queue->updateEntries(); }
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
    std::unique_ptr<AccountManager> account;
    std::unique_ptr<RemoteUpdateManager> queue;
};
