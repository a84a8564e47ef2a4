#pragma once
// What the minimal forms of the account prompts (display name, region, privacy) share: a titled
// placeholder panel that the back key closes when the back button is allowed. The online
// subsystem's own screens replace them in place.

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "shell/screens/screen_base.h"

class AccountPromptScreen : public ScreenBase {
public:
    bool showPendingUpdateIfNotConnected = false;

    // Shows or hides the back button; without it the back key does nothing here.
    void setAllowBackButton(bool allow) { allowBackButton_ = allow; }
    bool allowBackButton() const { return allowBackButton_; }
    void Update() override;

protected:
    // Registers T::TemplateName: a T on a placeholder panel with this title.
    template <class T>
    static void RegisterPromptTemplate(const char* title) {
        engine::Templates::Register(T::TemplateName, [title](engine::GameObject& root) {
            engine::GameObject& content = BuildPlaceholder(root, title);
            ListBannerArea(root.AddComponent<T>(), content);
        });
    }

private:
    static engine::GameObject& BuildPlaceholder(engine::GameObject& root, const char* title);
    static void ListBannerArea(ScreenBase& screen, engine::GameObject& content);
    bool allowBackButton_ = true;
};
