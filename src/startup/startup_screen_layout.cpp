#include "startup/startup_screen_layout.h"

#include <string>

#include "engine/render/color.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_anchor.h"

namespace {

void Place(engine::GameObject& object, engine::Vector2 anchorMin, engine::Vector2 anchorMax) {
    auto& rect = engine::ui::RectTransform::Of(object);
    rect.setAnchors(anchorMin, anchorMax);
    rect.setOffsetMin({0.0f, 0.0f});
    rect.setOffsetMax({0.0f, 0.0f});
}

engine::ui::Text& AddText(engine::GameObject& object, std::string_view content, int size,
                          engine::Color color) {
    auto& text = object.AddComponent<engine::ui::Text>();
    text.setText(content);
    text.fontSize = size;
    text.alignment = engine::ui::TextAnchor::MiddleCenter;
    text.raycastTarget = false;
    text.setColor(color);
    return text;
}

}  // namespace

engine::ui::Button& StartupScreenLayout::AddButton(engine::GameObject& root, std::string_view label, int slot,
                                                   int count) {
    float width = 0.9f / static_cast<float>(count);
    float left = 0.05f + width * static_cast<float>(slot);
    engine::GameObject& object = engine::GameObject::Create(std::string(label), &root.transform());
    Place(object, {left + 0.01f, 0.06f}, {left + width - 0.01f, 0.16f});
    object.AddComponent<engine::ui::Image>().setColor(engine::Color(0.36f, 0.6f, 0.5f, 1.0f));
    auto& button = object.AddComponent<engine::ui::Button>();
    engine::GameObject& labelObject = engine::GameObject::Create("Label", &object.transform());
    Place(labelObject, {0.0f, 0.0f}, {1.0f, 1.0f});
    AddText(labelObject, label, 28, engine::Color::white());
    return button;
}

engine::ui::Text& StartupScreenLayout::AddLine(engine::GameObject& root, std::string_view content, int row) {
    engine::GameObject& object = engine::GameObject::Create("Line", &root.transform());
    float top = 0.78f - 0.1f * static_cast<float>(row);
    Place(object, {0.05f, top - 0.09f}, {0.95f, top});
    return AddText(object, content, 28, engine::Color(0.16f, 0.2f, 0.22f, 1.0f));
}
