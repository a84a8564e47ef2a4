#pragma once
// A choice among options (text and an optional image). The caption shows the chosen option; a
// click opens a list built from the switched-off template (one copy of its item per option, the
// chosen one ticked) above everything else, with a blocker behind it that closes the list when
// the player taps elsewhere.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/event.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine::ui {

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    // The template holds an item object with a Toggle; itemText and itemImage sit inside it.
    Ref<RectTransform> templateRect;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    Ref<Text> itemText;
    Ref<Image> itemImage;
    std::vector<OptionData> options;
    Event<int> onValueChanged;

    int value() const { return value_; }
    void setValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }

    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& more);
    void ClearOptions();
    void RefreshShownValue();

    void Show();
    void Hide();
    bool isExpanded() const { return bool(list_); }
    GameObject* list() const { return list_.get(); }

    void OnPointerClick(PointerEventData& data) override;
    void Start() override;
    void OnDisable() override;

private:
    void Set(int v, bool notify);
    void OnSelectItem(int index);
    GameObject* MakeBlocker(Canvas& root);

    int value_ = 0;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

}  // namespace engine::ui
