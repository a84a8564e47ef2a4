#pragma once
// The dialog in which the player renames an amoeba. The new name is saved at once (also for a
// display copy, whose own flags forbid saving), queued for the server at high priority and
// announced to the opener.

#include <string>

#include "base/shell/screens/screen_base.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/event.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

class AmoebaMaker;

class ChangeAmoebaNameScreen : public ScreenBase {
public:
    using NameChangeEvent = engine::ui::Event<const std::string&>;

    static constexpr const char* TemplateName = "ChangeAmoebaNameScreen";
    static void RegisterTemplate();

    engine::Ref<engine::ui::Text> titleText;  // its template text is a format with {0}
    engine::Ref<engine::ui::InputField> nameInput;
    NameChangeEvent onNameChanged;
    std::string initialTitleString;

    AmoebaMaker* selectedAmoeba() const { return selectedAmoeba_.get(); }
    void setSelectedAmoeba(AmoebaMaker* amoeba);

    void OnOKButtonPressed();
    void OnCancelButtonPressed();

    void Awake() override;
    void Update() override;

    // Bound in the template.
    engine::Ref<engine::ui::Button> okButton;
    engine::Ref<engine::ui::Button> cancelButton;

private:
    engine::Ref<AmoebaMaker> selectedAmoeba_;
};
