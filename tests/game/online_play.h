#pragma once
// What the whole-game tests of the online features do as the player: taps on the interface,
// frames that leave a server's thread time to answer, the dialogs and screens in front.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/shell/screens/dialog_box.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "world/amoeba/life/screens/enclosure_amoebas_list.h"
#include "world/playground/amoeba_home_screen.h"

namespace online_play {

using game_run::GameRun;
using game_run::InPlay;
using game_run::ScreenInFront;

// A tap in the middle of a rectangle of the interface.
inline std::string TapOn(const engine::ui::RectTransform& rect) {
    const engine::Rect r = engine::ui::RectTransformUtility::ScreenRect(rect);
    return "down 0 " + game_run::ScriptPixel(r.x + r.width * 0.5f, r.y + r.height * 0.5f) +
           "\nwait 3\nup 0\nwait 1\n";
}

template <class T>
inline std::string TapOn(const engine::Ref<T>& component) {
    return TapOn(engine::ui::RectTransform::Of(component->gameObject()));
}

// The dialog in front whose message starts with `text`, or null.
inline DialogBox* DialogSaying(const std::string& text) {
    auto* dialog = dynamic_cast<DialogBox*>(ScreenInFront());
    if (!dialog || !dialog->messageText || dialog->messageText->text().rfind(text, 0) != 0) return nullptr;
    return dialog;
}

// The screens of the normal group, bottom first, by name.
inline std::string Stack() {
    std::string names;
    if (ScreenManager* screens = ScreenManager::Manager())
        for (ScreenBase* screen : screens->GetAllActiveScreens(ScreenManager::ScreenGroup::Normal))
            names += (names.empty() ? "" : ", ") + screen->gameObject().name();
    return names.empty() ? "nothing" : names;
}

// Frames until `done`, ten at a time, letting the server's thread answer in between.
inline bool Until(GameRun& run, const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames; i += 10) {
        if (run.FramesUntil(done, 10)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

// A step that waits on another thread (the server, a video being prepared): frames with a pause between them
// until it is done, for at least the frames given and, when those pass first, until a minute of the wall's
// time has (a loaded machine answers late, whatever the frames count).
inline bool UntilAnswered(GameRun& run, const std::function<bool()>& done, int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0;; i += 10) {
        if (run.FramesUntil(done, 10)) return true;
        if (i >= frames && std::chrono::steady_clock::now() - start > std::chrono::minutes(1)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Frames until the dialog saying `text` is in front (the server answering in between); null when
// none came.
inline DialogBox* AwaitDialog(GameRun& run, const std::string& text) {
    DialogBox* dialog = nullptr;
    for (int i = 0; i < 600 && !(dialog = DialogSaying(text)); ++i) {
        run.Frames(5);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!dialog) ADD_FAILURE() << "no dialog saying \"" << text << "\"; the screens: " << Stack();
    return dialog;
}

// The home screen in front, or null.
inline AmoebaHomeScreen* HomeInFront() {
    return dynamic_cast<AmoebaHomeScreen*>(ScreenInFront());
}

// The home screen's row of the one enclosure, tapped: its playground in play.
inline void IntoTheEnclosure(GameRun& run) {
    EnclosureAmoebasListEntry* row = nullptr;
    ASSERT_TRUE(run.FramesUntil(
        [&] {
            AmoebaHomeScreen* home = HomeInFront();
            auto rows = home && home->amoebasList ? home->amoebasList->Rows()
                                                  : std::vector<EnclosureAmoebasListEntry*>{};
            row = rows.size() == 1 ? rows[0] : nullptr;
            return row != nullptr;
        },
        600))
        << Stack();
    run.Frames(30);
    ASSERT_TRUE(run.Play(TapOn(engine::ui::RectTransform::Of(row->gameObject()))));
    ASSERT_TRUE(run.FramesUntil(InPlay, 900)) << Stack();
}

// The backend's settings file in the data folder, as the server takes it with --settings: a level
// table whose first level is within the points of the first day's visit, the next one far off.
inline void WriteLevelWithinTheFirstVisit(const std::string& dataFolder) {
    std::ofstream(engine::Files::Combine(dataFolder, "backend_settings.json"))
        << R"({"levels": [{"title": "Pond Visitor", "icon": "Pond", "coins": 25, "threshold": 20},
                          {"title": "Amoeba Sitter", "icon": "Droplet", "coins": 50, "threshold": 100000}]})";
}

}  // namespace online_play
