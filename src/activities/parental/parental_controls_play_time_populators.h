#pragma once
// Two labels of the parental settings: when the running temporary play time ends (with the
// buttons that only make sense in or out of one), and how long the child has played today.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

class ParentalControlsTemporaryPlayTimePopulator : public engine::Component {
public:
    engine::Ref<engine::ui::Text> playTimeText;
    engine::Ref<engine::ui::Button> buttonWhenInPlayTime;
    engine::Ref<engine::ui::Button> buttonWhenNotInPlayTime;
    std::string notInPlayTimeString = "Temporary play time has ended";
    std::string inPlayTimeString = "Temporary play time ends {0} at {1}";

    void Start() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();
};

// The label's scene text is a format: {0} today's whole play, {1} the regular play, {2} the
// temporary play, each as hours, minutes and seconds.
class ParentalControlsTodaysPlayTimePopulator : public engine::Component {
public:
    engine::Ref<engine::ui::Text> text;
    std::string initialString;
    double lastCombined = -1;
    double lastRegular = -1;
    double lastTemporary = -1;
    bool hasCombined = false;
    bool hasRegular = false;
    bool hasTemporary = false;

    // A duration in seconds as the label writes it: "1:05:09".
    static std::string DurationText(double seconds);

    void Start() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();
    bool hasInitialString_ = false;
};
