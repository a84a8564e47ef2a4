/*
 * The dialog's buttons all lead to EndDialog, which can pop the dialog and hands control back to
 * the component that Start disabled. Update turns the back key into a click on cancel or yes, so
 * the key and the buttons share one path. AddButton copies further buttons from a template, and
 * FitFrameToButtons then resizes the frame around them.
 */
#include "base/shell/screens/dialog_box.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"

using engine::Ref;
using engine::ui::Button;

DialogBox::DialogBox() = default;

void DialogBox::Awake() {
    ScreenBase::Awake();
    // Copies of a template start without listeners, so each dialog binds its own buttons.
    if (Button* yes = buttonYes.get()) BindEnd(*yes);
    if (Button* cancel = buttonCancel.get()) BindEnd(*cancel);
}

void DialogBox::BindEnd(Button& button) {
    button.onClick.AddListener(*this, &DialogBox::EndDialog);
}

void DialogBox::Start() {
    ScreenBase::Start();
    if (auto* rect = GetComponent<engine::ui::RectTransform>()) rect->Stretch();
    if (engine::Component* owner = disableScript.get()) owner->setEnabled(false);
}

void DialogBox::Update() {
    ScreenBase::Update();
    Button* yes = buttonYes.get();
    Button* cancel = buttonCancel.get();
    bool cancelShown = cancel && cancel->gameObject().activeInHierarchy();
    bool yesShown = yes && yes->gameObject().activeInHierarchy();
    // Back is ignored while neither button can be seen, unless alwaysAllowEscape is set.
    if (!(alwaysAllowEscape || cancelShown || yesShown)) return;
    // Only the topmost screen reacts, so a dialog lying under another one stays open.
    if (!ScreenManager::BackPressed(this) || !IsTopmostScreen()) return;
    // The click's listeners run whether the button is visible or not.
    if (cancel && cancel->gameObject().activeSelf())
        cancel->onClick.Invoke();
    else if (yes)
        yes->onClick.Invoke();
}

void DialogBox::EndDialog() {
    // The reference is copied first because popping may destroy this dialog; no member is read
    // after PopScreen. The owner is enabled again even when the dialog stays open.
    Ref<engine::Component> owner = disableScript;
    if (destroyWhenButtonPressed) PopScreen(this, false);
    if (engine::Component* o = owner.get()) o->setEnabled(true);
}

Button* DialogBox::AddButton(const std::string& text) {
    Button* prefab = buttonPrefab.get();
    if (!prefab) {
        engine::Log::Error("Dialog " + gameObject().name() + " has no button template to add a button from");
        return nullptr;
    }
    // Without a container the button goes directly under the dialog, and FitFrameToButtons leaves
    // the layout alone.
    engine::Transform* parent = buttonContainer ? &buttonContainer->transform() : &transform();
    engine::GameObject& copy = engine::Instantiate(prefab->gameObject(), parent);
    copy.SetActive(true);
    auto* button = copy.GetComponent<Button>();
    if (!button) return nullptr;
    SetLabel(button, text);
    // EndDialog is bound before the button is returned, so listeners the caller adds are
    // registered after it.
    BindEnd(*button);
    FitFrameToButtons();
    return button;
}

void DialogBox::FitFrameToButtons() {
    engine::ui::RectTransform* box = frame.get();
    engine::ui::RectTransform* main = mainArea.get();
    engine::ui::RectTransform* container = buttonContainer.get();
    Button* prefab = buttonPrefab.get();
    if (!box || !main || !container || !prefab) return;
    int count = 0;
    for (int i = 0; i < container->transform().childCount(); ++i)
        if (container->transform().GetChild(i)->gameObject().activeSelf()) ++count;
    const float height = engine::ui::RectTransform::Of(prefab->gameObject()).sizeDelta().y;
    // With three buttons of height 60 and spacing 10, `buttons` is 200 and `grown` is 220: the
    // main area's lower edge rises by 220 and the frame extends 110 both up and down. Offsets are
    // set, not accumulated, so repeated calls give the same layout.
    const float buttons = float(count) * height + float(std::max(count - 1, 0)) * extraButtonSpacing;
    const float grown = count > 0 ? buttons + 2 * extraButtonSpacing : 0.0f;
    container->setSizeDelta({container->sizeDelta().x, buttons});
    container->setAnchoredPosition({container->anchoredPosition().x, extraButtonSpacing});
    main->setOffsetMin({main->offsetMin().x, grown});
    box->setOffsetMin({box->offsetMin().x, -grown / 2});
    box->setOffsetMax({box->offsetMax().x, grown / 2});
}

// An empty result can mean no button, no label or an empty label.
std::string DialogBox::LabelOf(const Button* button) {
    if (!button) return {};
    auto* label = button->gameObject().GetComponentInChildren<engine::ui::Text>(true);
    return label ? label->text() : std::string();
}

void DialogBox::SetLabel(Button* button, const std::string& text) {
    if (!button) return;
    if (auto* label = button->gameObject().GetComponentInChildren<engine::ui::Text>(true))
        label->setText(text);
}
