#pragma once
// The screen that explains badges, with the picture of the player's last badge (or the
// unknown-badge picture before the first). OK and the back key close it.

#include "base/shell/screens/screen_base.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

class BadgesInstructionsScreen : public ScreenBase {
public:
    static constexpr const char* TemplateName = "BadgesInstructionsScreen";

    engine::Ref<engine::ui::Image> badgeImage;
    engine::Ref<engine::ui::Button> okButton;

    void OnOKButtonPressed();

    void Awake() override;
    void Start() override;
    void Update() override;

    static void RegisterTemplate();
};
