/*
 * Supplies the scene for tutorial tests: storage gets a fixed account and a sink that only
 * collects uploads, analytics events become readable strings, and a manager is created last, when
 * all of this is connected. Tests then compare the events and count the uploads to see what the
 * manager did.
 */
#pragma once
// The popup scene with an account whose files are written, an upload queue that writes down what
// is queued, and a tutorial manager made from its template values (no asset folder).

#include <string>
#include <vector>

#include "../popup/popup_scene.h"
#include "base/storage/amoeba_file.h"
#include "base/storage/storage_links.h"
#include "base/ui/tutorial/tutorial_manager.h"

namespace tutorial_scene {

class TestAccount : public AccountLink {
public:
    std::string CurrentUserId() const override { return "42"; }
    LoginType CurrentLoginType() const override { return LoginType::Facebook; }
};

// Requests are copied in the order they arrive and nothing is sent, so a test can count saves
// afterwards.
class TestUploads : public UploadSink {
public:
    void AddEntry(const UploadRequest& request) override { queued.push_back(request); }
    std::vector<UploadRequest> queued;
};

class TutorialScene : public popup_scene::PopupScene {
protected:
    void SetUp() override {
        PopupScene::SetUp();
        AmoebaFile::SetAccountLink(&account);
        AmoebaFile::SetUploadSink(&uploads);
        // Builds lines such as "Name key=value". The data may be null, which leaves the name
        // alone. Values must hold strings, as std::get throws for another type.
        UiLinks::customEvent = [this](std::string_view name, const UiLinks::EventData* data) {
            std::string line(name);
            if (data)
                for (const auto& [key, value] : *data) line += " " + key + "=" + std::get<std::string>(value);
            events.push_back(line);
        };
        manager = &MakeManager();
    }
    void TearDown() override {
        // Storage holds pointers to members of this fixture, so they are withdrawn before the
        // members are destroyed.
        AmoebaFile::SetAccountLink(nullptr);
        AmoebaFile::SetUploadSink(nullptr);
        PopupScene::TearDown();
    }

    TutorialManager& MakeManager() {
        auto& object = engine::GameObject::Create("TutorialManager");
        // The object is inactive until the asset folder is switched off, because the manager must
        // see that setting when it starts.
        object.SetActive(false);
        auto& m = object.AddComponent<TutorialManager>();
        m.loadFromAssetFolder = false;
        object.SetActive(true);
        return m;
    }

    // Counts only low priority uploads of the tutorial record; other files and priorities are
    // ignored.
    int SavesOfTheRecord() const {
        int n = 0;
        for (const auto& q : uploads.queued)
            n += q.fileName == "tutorials.dat" && q.priority == UploadPriority::Low ? 1 : 0;
        return n;
    }

    TestAccount account;
    TestUploads uploads;
    std::vector<std::string> events;
    TutorialManager* manager = nullptr;
};

}  // namespace tutorial_scene
