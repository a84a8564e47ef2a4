/*
 * Loads, frames and animates the picture of one gallery entry. setEntry chooses the entry,
 * LoadEntry makes its sprite and texture, and Layout places the parts and sets the start and
 * target of the animation that Update then carries out. LoadEntry is called by Update or, with
 * delayed loading, by the gallery screen. The thumbnail owns its texture and destroys it on a
 * change of entry, on a reload and at its own end.
 */
#include "activities/media/media_viewer_entry.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "activities/media/media_viewer.h"
#include "base/shell/input/camera_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;

void MediaViewerEntry::setEntry(MediaManager::Entry entry) {
    // Setting the same entry again keeps the loaded picture, which is what makes a refill of the
    // gallery cheap.
    if (entry == entry_) return;
    entry_ = std::move(entry);
    ReleaseTexture();
    // The sprite goes as well, since the texture behind it has just been destroyed.
    if (ui::Image* image = thumbnailImage.get()) image->sprite = nullptr;
    thumbnailLoaded = false;
}

void MediaViewerEntry::ReleaseTexture() {
    // Destroyed outright and not merely let go, so other holders of this pointer must not count on
    // it after the thumbnail has moved on.
    if (texture) texture->Destroy();
    texture.reset();
}

void MediaViewerEntry::LoadEntry() {
    if (!entry_ || loading_) return;
    loading_ = true;
    ReleaseTexture();
    if (ui::Image* image = thumbnailImage.get()) {
        const engine::Rect rect = ui::RectTransform::Of(image->gameObject()).rect();
        // Width over height of the picture's place: 200 by 100 gives 2. A place without height
        // gives 0 instead of a division by zero.
        const float ratio = rect.height > 0.0f ? rect.width / rect.height : 0.0f;
        image->sprite = entry_->CreateSprite(scaleMode, texture, ratio);
    }
    // Set even when no sprite came back, so a failed load is not tried again every frame.
    thumbnailLoaded = true;
    loading_ = false;
    Layout();
}

void MediaViewerEntry::Layout() {
    const float screenWidth = float(CameraManager::screenWidth());
    // Border and shadow scale with the screen: at a width of 1024 the border is 6 and the shadow
    // 4.
    const float b = screenWidth * borderSizeFrac, s = screenWidth * shadowSizeFrac;
    ui::Image* image = thumbnailImage.get();
    if (scaleMode == MediaManager::ScaleMode::AspectFitShrinkVertical && image && image->sprite) {
        const engine::Rect spriteRect = image->sprite->rect();
        ui::RectTransform& self = ui::RectTransform::Of(gameObject());
        // Taken before the anchors change, because the old height is the starting point of the
        // shrinking below.
        const engine::Rect own = self.rect();
        if (spriteRect.height > 0.0f && spriteRect.width > 0.0f) {
            // Both vertical anchors now lie on the top edge, so offsetMin.y alone sets the height,
            // as a negative number.
            self.setAnchorMin({self.anchorMin().x, self.anchorMax().y});
            self.setOffsetMax({self.offsetMax().x, 0.0f});
            // The picture's height at the inner width, plus both borders. With a width of 212, a
            // border of 6 and a sprite of 400 by 200, that is 12 + 200 / 2 = 112, so the target is
            // -112.
            targetOffsetMin = {0.0f,
                               -(2.0f * b + (own.width - 2.0f * b) / (spriteRect.width / spriteRect.height))};
            self.setOffsetMin({0.0f, -own.height});
            engine::Color color = image->color();
            color.a = 0.0f;
            image->setColor(color);
            // Update sits out one step, so the full height and the invisible picture stand once
            // before they start to move.
            skipAnimationFrames = 1;
        }
    }
    if (image) {
        ui::RectTransform& rect = ui::RectTransform::Of(image->gameObject());
        rect.setAnchorMin({0.0f, 0.0f});
        rect.setAnchorMax({1.0f, 1.0f});
        // Insets the picture by the border on all four sides, which leaves the frame behind it
        // visible.
        rect.setOffsetMin({b, b});
        rect.setOffsetMax({-b, -b});
    }
    if (ui::Image* drop = shadow.get()) {
        ui::RectTransform& rect = ui::RectTransform::Of(drop->gameObject());
        // Equal offsets on both corners move the shadow right and down without changing its size.
        rect.setOffsetMin({s, -s});
        rect.setOffsetMax({s, -s});
    }
}

void MediaViewerEntry::SetText(const std::string& caption) {
    ui::Text* label = text.get();
    if (!label) return;
    label->setText(caption);
    label->gameObject().SetActive(!caption.empty());
}

void MediaViewerEntry::OnEntryPressed() {
    // The gallery is told first, if there is one above; onClicked is raised either way, so a
    // thumbnail also works outside a gallery.
    if (MediaViewer* viewer = gameObject().GetComponentInParent<MediaViewer>(true))
        viewer->OnEntryPressed(*this);
    onClicked.Invoke(this);
}

void MediaViewerEntry::Start() {
    if (ui::Button* button = GetComponent<ui::Button>()) {
        button->setEnabled(clickable);
        button->onClick.AddListener(*this, &MediaViewerEntry::OnEntryPressed);
    }
    if (engine::GameObject* overlay = pressOverlay.get()) overlay->SetActive(clickable);
    // Layout reads the thumbnail's own size, so that size has to be settled first.
    ui::LayoutRebuilder::ForceRebuildLayoutImmediate(ui::RectTransform::Of(gameObject()));
    Layout();
    // A blank cell hides its parts but leaves its own object active, so it still takes up its
    // place in the grid. Marking it loaded makes the loader pass it by.
    if (hideUIIfNoEntry && !entry_) {
        thumbnailLoaded = true;
        if (ui::Button* button = GetComponent<ui::Button>()) button->setEnabled(false);
        if (ui::Image* frame = GetComponent<ui::Image>()) frame->setEnabled(false);
        for (int i = 0; i < transform().childCount(); ++i)
            transform().GetChild(i)->gameObject().SetActive(false);
    }
}

void MediaViewerEntry::Update() {
    const float dt = engine::Time::deltaTime();
    if (skipAnimationFrames > 0) {
        --skipAnimationFrames;
    } else {
        ui::RectTransform& self = ui::RectTransform::Of(gameObject());
        // A target of zero means that no size animation is running.
        if (targetOffsetMin != engine::Vector2(0.0f)) {
            const engine::Vector2 at = self.offsetMin();
            // Covers a share of the remaining way each frame: at 0.02 seconds, 3 * 0.02 = 6
            // percent. The cap at 1 keeps a long frame from overshooting.
            engine::Vector2 next = at + (targetOffsetMin - at) * std::min(1.0f, sizeAnimationSpeed * dt);
            const engine::Vector2 left = targetOffsetMin - next;
            // Steps that shrink like this never quite arrive, so within 0.1 units (squared, 0.01)
            // the size jumps to the target and the animation ends.
            if (glm::dot(left, left) < 0.01f) {
                next = targetOffsetMin;
                targetOffsetMin = engine::Vector2(0.0f);
            }
            self.setOffsetMin(next);
        }
        if (ui::Image* image = thumbnailImage.get(); image && image->sprite && image->color().a < 1.0f) {
            engine::Color color = image->color();
            color.a += (1.0f - color.a) * std::min(1.0f, alphaAnimationSpeed * dt);
            // The same ending for the fade: above 0.99 the alpha becomes exactly 1, and the
            // condition above stops further work.
            if (1.0f - color.a < 0.01f) color.a = 1.0f;
            image->setColor(color);
        }
    }
    if (!thumbnailLoaded && !delayedLoading) LoadEntry();
}

void MediaViewerEntry::OnDestroy() {
    ReleaseTexture();
}

void MediaViewerEntry::RegisterTemplate() {
    if (engine::Templates::Has(TemplateName)) return;
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        ui::RectTransform::Of(root);
        auto& entry = root.AddComponent<MediaViewerEntry>();
        auto& shadowObject = ui::FillChild(root, "Shadow");
        auto& shadow = shadowObject.AddComponent<ui::Image>();
        shadow.setColor(engine::Color(0.0f, 0.0f, 0.0f, 0.35f));
        // Shadow, picture and highlight let presses through, so that they reach the frame, the
        // button's target graphic.
        shadow.raycastTarget = false;
        entry.shadow = &shadow;
        auto& frameObject = ui::FillChild(root, "Frame");
        auto& frame = frameObject.AddComponent<ui::Image>();
        frame.setColor(engine::Color::white());
        auto& button = root.AddComponent<ui::Button>();
        button.targetGraphic = &frame;
        auto& pictureObject = ui::FillChild(root, "Thumbnail");
        auto& picture = pictureObject.AddComponent<ui::Image>();
        picture.raycastTarget = false;
        entry.thumbnailImage = &picture;
        auto& overlay = ui::FillChild(root, "PressOverlay");
        auto& overlayImage = overlay.AddComponent<ui::Image>();
        overlayImage.setColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
        overlayImage.raycastTarget = false;
        entry.pressOverlay = &overlay;
        auto& caption = ui::Child(root, "Caption", {0.0f, 0.0f}, {1.0f, 0.22f});
        entry.text = &ui::AddLabel(caption, "", {.size = 22, .color = engine::Color::white()});
        caption.SetActive(false);
    });
}
