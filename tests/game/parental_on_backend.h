#pragma once
// A parental passcode and address that a test gives the player, kept both in the device's file and
// on the backend account, as a set-up from the game leaves them: the game takes the backend's copy
// when it starts, so a passcode kept only in the file would be gone at the next start.

#include <gtest/gtest.h>

#include <string>

#include "activities/online/account_manager.h"
#include "backend/backend_service.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/files.h"
#include "game_run/game_run.h"

namespace game_run {

// Parental settings set up as the parent leaves them: the passcode 123456 (kept as its digest)
// and an address.
inline ParentalControlsSettings SetUpByTheParent() {
    ParentalControlsSettings stored;
    stored.passcodeHash = "e10adc3949ba59abbe56e057f20f883e";
    stored.email = "parent@example.com";
    return stored;
}

// Saves `stored` into the running game's pc.dat, quits the run and writes the same digest and
// address to the account on the backend. The next Start reads them back.
inline void KeepParentalSettingsAndQuit(GameRun& run, ParentalControlsSettings stored) {
    const std::string passcodeHash = stored.passcodeHash;
    const std::string email = stored.email;
    ASSERT_TRUE(AmoebaFile::SaveParentalControlsSettings(stored));
    const std::string player = AccountManager::Manager()->userId;
    ASSERT_FALSE(player.empty());
    const std::string database = engine::Files::Combine(engine::Files::DataFolder(), "backend.sqlite");
    run.Quit();
    std::string error;
    auto backend = backend::BackendService::Open(database, {}, error);
    ASSERT_TRUE(backend) << error;
    backend::ParentalRow row;
    row.passcodeHash = passcodeHash;
    row.email = email;
    ASSERT_TRUE(backend->WithStore(
        [&](backend::BackendStore& store) { return store.SetParentalControls(player, row, 1'800'000'000); }));
}

}  // namespace game_run
