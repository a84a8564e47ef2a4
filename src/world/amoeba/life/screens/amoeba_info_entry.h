#pragma once
// The common base of the list rows that show a group of amoebas (one row per enclosure or per
// friend's group): a slot per amoeba with its name, its age and its portrait or body colour, and
// an optional "Last visited {0} ago" notice that turns red after a day. The row keeps its age texts
// current by waking exactly when the next displayed whole number changes. Subclasses supply the
// data in PopulateData.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class ExtendedButton;

class AmoebaInfoEntry : public engine::Component {
public:
    static constexpr double sinceLastVisitWarningDays = 1.0;

    // One slot of the row, filled in the template.
    struct AmoebaUIEntry {
        engine::Ref<engine::GameObject> container;
        engine::Ref<engine::ui::Text> name;
        engine::Ref<engine::ui::Text> age;
        engine::Ref<engine::ui::Image> snapshot;
        std::shared_ptr<engine::Texture> destroyTexture;  // the texture this slot owns

        void ShowEntry(bool show);
        void SetSnapshotSprite(std::shared_ptr<engine::Sprite> sprite);
        void SetSnapshotColor(const engine::Color& color);
        // Shows the whole texture and owns it; the texture owned before is destroyed.
        void SetSnapshotTextureWithDestroy(std::shared_ptr<engine::Texture> texture);
        void DestroyTexture();
    };

    // One amoeba's facts, filled by PopulateData.
    struct AmoebaDataEntry {
        engine::DateTime amoebaDOB;
        std::string amoebaName;
        engine::Color amoebaColor = engine::Color::white();
        std::shared_ptr<engine::Sprite> amoebaSnapshot;
    };

    std::vector<AmoebaUIEntry> uiEntries;
    engine::Ref<ExtendedButton> mainButton;
    engine::Ref<engine::ui::Text> noticeText;
    engine::Color noticeColorGood = engine::Color::white();
    engine::Color noticeColorBad = engine::Color::red();

    std::vector<AmoebaDataEntry> amoebaDataEntries;

    const engine::DateTime& lastActiveTime() const { return lastActiveTime_; }
    void setLastActiveTime(const engine::DateTime& time) { lastActiveTime_ = time; }

    virtual void PopulateData() = 0;
    virtual void InitialUI();
    // Refreshes the notice and age texts; returns the seconds until one of them next changes
    // (infinity when nothing shown changes).
    virtual float UpdateUI();

    // The seconds until the whole number of seconds, minutes, hours or days of the span changes.
    static float GetSecondsForNextUpdate(engine::TimeSpan span);

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine UpdateRoutine();

    engine::DateTime lastActiveTime_;
};
