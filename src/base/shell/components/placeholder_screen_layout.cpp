/*
 * Builds the shared panel of a screen and registers its content area for banner adjustment. Build
 * must run first, since the content object it returns is what ListBannerArea takes.
 */
#include "base/shell/components/placeholder_screen_layout.h"

#include "base/shell/screens/screen_base.h"
#include "engine/core/game_object.h"
#include "engine/render/color.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;

engine::GameObject& PlaceholderScreenLayout::Build(engine::GameObject& root, std::string_view title) {
    ui::Fill(root);
    // The opaque background covers the screen: while nothing on it changes, the screen shows its
    // last picture again.
    root.AddComponent<ui::Canvas>().keepUnchangedPicture = true;
    root.AddComponent<ui::Image>().setColor(engine::Color(0.86f, 0.93f, 0.9f, 1.0f));
    engine::GameObject& content = ui::FillChild(root, "Content");
    // The title hangs under the content area, not the root, so it moves with that area when the
    // banner shrinks it.
    ui::AddLabel(ui::Child(content, "Title", {0.05f, 0.82f}, {0.95f, 0.95f}), title,
                 {.size = 48, .color = engine::Color(0.16f, 0.2f, 0.22f, 1.0f)});
    return content;
}

void PlaceholderScreenLayout::ListBannerArea(ScreenBase& screen, engine::GameObject& content) {
    // Each call appends another entry, so call it once per content area.
    screen.bannerAdAdjustRectTransforms.emplace_back(ui::RectTransform::Of(content));
}
