#include "shell/components/placeholder_screen_layout.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/render/color.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_anchor.h"

void PlaceholderScreenLayout::Build(engine::GameObject& root, std::string_view title) {
    engine::ui::RectTransform::Of(root).Stretch();
    root.AddComponent<engine::ui::Canvas>();
    root.AddComponent<engine::ui::Image>().setColor(engine::Color(0.86f, 0.93f, 0.9f, 1.0f));

    engine::GameObject& titleObject = engine::GameObject::Create("Title", &root.transform());
    auto& rect = engine::ui::RectTransform::Of(titleObject);
    rect.setAnchors({0.05f, 0.82f}, {0.95f, 0.95f});
    rect.setOffsetMin({0.0f, 0.0f});
    rect.setOffsetMax({0.0f, 0.0f});
    auto& text = titleObject.AddComponent<engine::ui::Text>();
    text.setText(title);
    text.fontSize = 48;
    text.alignment = engine::ui::TextAnchor::MiddleCenter;
    text.raycastTarget = false;
    text.setColor(engine::Color(0.16f, 0.2f, 0.22f, 1.0f));
}
