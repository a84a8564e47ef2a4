#pragma once
// Lays an image along one edge of its parent: the whole edge, 1 % longer than the parent, and as
// thick as its sprite's proportions require.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

class AutoImageEdge : public engine::Component {
public:
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };
    static constexpr float stretch = 1.01f;

    engine::Ref<engine::ui::Image> image;
    Edge edge = Edge::Left;
    engine::Ref<engine::ui::RectTransform> imageRT;
    bool layingOut = false;

    void Layout();

    void Awake() override { Layout(); }
    void Start() override { Layout(); }
    void OnRectTransformDimensionsChange() override;

private:
    bool loggedBadSprite_ = false;
};
