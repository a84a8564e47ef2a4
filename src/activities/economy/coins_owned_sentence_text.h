#pragma once
// "You Have 1,250 Coins" on a text element, rewritten whenever the balance changes.

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

class CoinsOwnedSentenceText : public engine::Component {
public:
    engine::Ref<engine::ui::Text> text;
    int32_t lastValue = -1;

    static std::string Sentence(int32_t coins);

    void Awake() override;
    void Start() override { Refresh(); }
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();
};
