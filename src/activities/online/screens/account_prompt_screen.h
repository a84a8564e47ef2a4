#pragma once
// What the account prompts (display name, e-mail opt-in, region, privacy) share: a panel whose back
// button shows only while backing out is allowed; the back key then closes the screen too, while
// it is the top of its group.

#include "base/shell/screens/screen_base.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

class AccountPromptScreen : public ScreenBase {
public:
    bool showPendingUpdateIfNotConnected = true;
    engine::Ref<engine::ui::Button> backButton;

    // Shows or hides the back button; without it the back key does nothing here.
    void setAllowBackButton(bool allow);
    bool allowBackButton() const { return allowBackButton_; }
    void Start() override;
    void Update() override;
    // Closes the screen without storing anything (the back button and the back key).
    virtual void ExitWithoutSave();

protected:
    // Registers T::TemplateName: a T on a titled panel; `build` adds the screen's own controls to
    // the panel's content area.
    template <class T>
    static void RegisterPromptTemplate(const char* title,
                                       std::function<void(T&, engine::GameObject& content)> build = {}) {
        engine::Templates::Register(T::TemplateName, [title, build](engine::GameObject& root) {
            engine::GameObject& content = BuildPlaceholder(root, title);
            T& screen = root.AddComponent<T>();
            if (build) build(screen, content);
            ListBannerArea(screen, content);
        });
    }
    // A button with a caption, placed by anchors inside `parent`.
    static engine::ui::Button& AddButton(engine::GameObject& parent, const char* name, const char* caption,
                                         engine::Vector2 anchorMin, engine::Vector2 anchorMax);
    static engine::ui::Text& AddLine(engine::GameObject& parent, const char* name, const char* text,
                                     engine::Vector2 anchorMin, engine::Vector2 anchorMax, int size = 26);
    void ApplyBackButton();

private:
    static engine::GameObject& BuildPlaceholder(engine::GameObject& root, const char* title);
    static void ListBannerArea(ScreenBase& screen, engine::GameObject& content);
    bool allowBackButton_ = true;
};
