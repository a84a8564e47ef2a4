#pragma once
// A modal message with up to two standard buttons (yes and cancel) and any number of extra
// buttons; a screen on its group's stack. A button or the back key ends it: the back key presses
// cancel when cancel is shown, else yes. The component that opened it (the owner) can be
// switched off while it shows.

#include <string>

#include "base/shell/screens/screen_base.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

class DialogBox : public ScreenBase {
public:
    DialogBox();
    DialogBox(const DialogBox&) = default;

    engine::Ref<engine::ui::Text> messageText;
    engine::Ref<engine::ui::Button> buttonYes;
    engine::Ref<engine::ui::Button> buttonCancel;
    engine::Ref<engine::ui::Button> buttonPrefab;  // a switched-off button copied by AddButton
    bool destroyWhenButtonPressed = true;
    engine::Ref<engine::ui::RectTransform> buttonContainer;
    // The dialog's frame and the part of it above the extra buttons (message and standard
    // buttons): each added button grows the frame by its height, about its centre, and the part
    // above keeps its size. Without them the container is left as the template places it.
    engine::Ref<engine::ui::RectTransform> frame;
    engine::Ref<engine::ui::RectTransform> mainArea;
    engine::Ref<engine::Component> disableScript;  // switched off while the dialog shows
    bool alwaysAllowEscape = false;
    // Pixels between the extra buttons, and between them and the frame's lower edge.
    static constexpr float extraButtonSpacing = 8;  // the back key works with both standard buttons hidden

    std::string buttonYesText() const { return LabelOf(buttonYes.get()); }
    void setButtonYesText(const std::string& text) { SetLabel(buttonYes.get(), text); }
    std::string buttonCancelText() const { return LabelOf(buttonCancel.get()); }
    void setButtonCancelText(const std::string& text) { SetLabel(buttonCancel.get(), text); }

    void OnYesPressed() { EndDialog(); }
    void OnNoPressed() { EndDialog(); }
    // A copy of buttonPrefab under buttonContainer whose click ends the dialog (before the
    // caller's own actions, which it binds to the returned button).
    engine::ui::Button* AddButton(const std::string& text);

    void Awake() override;
    void Start() override;
    void Update() override;

    static std::string LabelOf(const engine::ui::Button* button);
    static void SetLabel(engine::ui::Button* button, const std::string& text);

protected:
    void EndDialog();
    void FitFrameToButtons();
    // Binds a button's click to ending this dialog, through a handle to the dialog.
    void BindEnd(engine::ui::Button& button);
};
