#include "activities/minigames/mini_game_scene_parts.h"

#include "base/shell/managers/asset_folder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_build.h"

namespace MiniGame::SceneParts {

namespace ui = engine::ui;
using engine::GameObject;
using engine::Vector2;

ui::Image& AddImage(GameObject& object, const char* sprite, engine::Color color) {
    auto& image = object.AddComponent<ui::Image>();
    if (sprite) image.sprite = AssetFolder::LoadSprite(sprite).sprite;
    image.setColor(color);
    return image;
}

ui::Button& AddSpriteButton(GameObject& parent, std::string_view name, Vector2 min, Vector2 max,
                            std::string_view caption, const char* sprite, int captionSize) {
    GameObject& object = ui::Child(parent, name, min, max);
    AddImage(object, sprite);
    return ui::AddButton(object, caption, {.size = captionSize, .color = engine::Color::white()});
}

GameObject& DialogFrame(GameObject& root, MiniGameDialogBox& dialog, Vector2 boxMin, Vector2 boxMax) {
    GameObject& dim = ui::FillChild(root, "Background");
    AddImage(dim, nullptr, engine::Color(0, 0, 0, 0.55f));
    dialog.background = ui::RectTransform::Of(dim);
    GameObject& slide = ui::FillChild(root, "Contents");
    dialog.contents = ui::RectTransform::Of(slide);
    GameObject& shadow = ui::Child(slide, "Shadow", boxMin, boxMax);
    AddImage(shadow, "minigames/box_shadow").type = ui::Image::Type::Sliced;
    GameObject& box = ui::Child(slide, "Box", boxMin, boxMax);
    auto& image = AddImage(box, "minigames/box");
    image.type = ui::Image::Type::Sliced;
    image.border = engine::Vector4(28);
    auto& boxShadow = slide.AddComponent<MiniGameBoxShadow>();
    boxShadow.box = ui::RectTransform::Of(box);
    boxShadow.shadow = shadow.GetComponent<ui::Image>();
    return box;
}

void AddEndButtons(GameObject& box, MiniGameEndScreen& screen, float bottom, float top) {
    engine::Ref<MiniGameEndScreen> self(screen);
    ui::Button& home = AddSpriteButton(box, "EndButton", {0.08f, bottom}, {0.46f, top}, "Home",
                                       "minigames/leaderboard_button");
    home.gameObject().setTag(MiniGameDialogBox::disableAnimateOutTag);
    home.onClick.AddListener([self] {
        if (auto* s = self.get()) s->OnEndButtonPressed();
    });
    ui::Button& retry =
        AddSpriteButton(box, "RetryButton", {0.54f, bottom}, {0.92f, top}, "Retry", "minigames/level_button");
    retry.gameObject().setTag(MiniGameDialogBox::disableAnimateOutTag);
    retry.onClick.AddListener([self] {
        if (auto* s = self.get()) s->OnRetryButtonPressed();
    });
}

void BuildWaitPanel(GameObject& root, Vector2 boxMin, Vector2 boxMax) {
    ui::Fill(root);
    auto& panel = root.AddComponent<MiniGameWaitPanel>();
    GameObject& box = DialogFrame(root, panel, boxMin, boxMax);
    panel.waitText = ui::AddLabel(ui::FillChild(box, "WaitText", 20), "Please wait", {.size = 30});
}

}  // namespace MiniGame::SceneParts
