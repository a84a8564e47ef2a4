#pragma once
// Asset folders of a test's own, made per test; the made assets' folder is back in use after it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/shell/managers/asset_folder.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine_test/temp_folder.h"

class OwnAssetFolderTest : public ::testing::Test {
protected:
    void SetUp() override { madeAssets_ = AssetFolder::Path(); }
    void TearDown() override { AssetFolder::SetPath(madeAssets_); }

    // The temporary folder, marked as a finished asset folder.
    static std::string MakeFolder(const engine_test::TempFolder& folder) {
        engine::Files::WriteAllText(folder / std::string(AssetFolder::finishedMark), "made\n");
        return folder.path();
    }

    static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
        engine::Files::CreateDirectory(engine::Files::ParentFolder(path));
        ASSERT_TRUE(engine::Files::WriteAllBytes(path, bytes));
    }

    static std::vector<std::string> Messages(const engine::LogCapture& log) {
        std::vector<std::string> messages;
        for (const auto& entry : log.entries()) messages.push_back(entry.message);
        return messages;
    }

private:
    std::string madeAssets_;
};
