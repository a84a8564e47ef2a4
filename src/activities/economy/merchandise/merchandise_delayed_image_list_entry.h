#pragma once
// A designer option that is one of the amoebas' paintings: its painters, its date and, once the
// entry is first selected, the painting itself, read from its file. The entry owns the painting's
// texture; until it has loaded, the entry shows its template's picture.

#include <memory>
#include <string>

#include "activities/economy/merchandise/merchandise_options_list_entry.h"
#include "engine/render/texture_2d.h"

class MerchandiseDelayedImageListEntry : public MerchandiseOptionsListEntry {
public:
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> subTitle;
    std::string imagePath;
    float selfHeightFrac = 0.157f;
    std::shared_ptr<engine::Texture2D> loadedTexture;
    bool hasLoaded = false;

    engine::Color color() const;
    void setColor(const engine::Color& colour);

    void SetTitle(const std::string& title) override;
    void MarkSelected(bool selected) override;
    void LoadImage();

    void Awake() override;
    void OnDestroy() override;
};
