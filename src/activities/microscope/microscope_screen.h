#pragma once
// The screen of one microscope's microbe colony. This is its minimal form: a titled panel that
// knows which microscope it belongs to (`microscopeGUID`, set by the microscope right after it
// creates the screen, before the screen starts) and a back button that closes it. The microscope
// mode replaces it in place with the colony itself.

#include "base/shell/screens/screen_base.h"
#include "engine/core/guid.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

class MicroscopeScreen : public ScreenBase {
public:
    static constexpr const char* TemplateName = "MicroscopeScreen";

    engine::Guid microscopeGUID;
    engine::Ref<engine::ui::Button> backButton;
    engine::Ref<engine::ui::Text> colonyText;
    // The microscope whose colony the screen showed when it started.
    engine::Guid startedWithGUID;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnBackButtonPressed();

    static void RegisterTemplate();
};
