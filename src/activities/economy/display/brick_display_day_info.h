#pragma once
// One weekday's row on the display settings screen: the day's name and its schedule on two lines,
// refreshed every frame. Pressing the row opens the day's screen.

#include "base/shell/screens/screen_base.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

class BrickDisplayDayInfo : public engine::Component {
public:
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> contents;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<ScreenBase> parentScreen;

    int dayOfWeek() const { return dayOfWeek_; }
    void setDayOfWeek(int day) {
        dayOfWeek_ = day;
        UpdateUI();
    }
    void UpdateUI();
    void OnPressed();

    void Awake() override;
    void Start() override { UpdateUI(); }
    void Update() override { UpdateUI(); }

    // The row on `object` for that weekday.
    static BrickDisplayDayInfo& Build(engine::GameObject& object, int dayOfWeek);

private:
    int dayOfWeek_ = 0;
};
