#pragma once
// One option of a merchandise designer list: a button that selects it, its height as a share of
// the screen's height, the option's name and whether its picture is ready. The text entry shows a
// size, the colour entry a swatch of one colour (or two halves of a two-tone item). The amoeba and
// painting entries (their own files) show a picture that they load only when first selected.

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/color.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/event.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class MerchandiseOptionsListEntry : public engine::Component {
public:
    engine::ui::Event<MerchandiseOptionsListEntry*> onClick;
    float heightFrac = 0.09164f;
    std::string optionTitle;
    bool SuccessfullyLoaded = false;

    // The handler of the entry's button: raises onClick with this entry.
    virtual void OnButtonPressed();
    virtual void SetTitle(const std::string& title);
    // The selected entry's button cannot be pressed again.
    virtual void MarkSelected(bool selected);
    const std::string& GetTitle() const { return optionTitle; }

    // Passes a press to the designer screen among the entry's parents.
    void EntrySelected(MerchandiseOptionsListEntry* entry);
    // The entry's layout height (preferred and minimum) for its share of the screen's height.
    void ApplyHeight();

    void Awake() override;

protected:
    // Marks the entry loaded and shows the whole texture, untinted, in the picture (if any).
    void ShowLoadedPicture(engine::ui::Image* picture, const std::shared_ptr<engine::Texture2D>& texture);
};

class MerchandiseTextListEntry : public MerchandiseOptionsListEntry {
public:
    engine::Ref<engine::ui::Text> title;

    void SetTitle(const std::string& title) override;
    void Awake() override;
};

class MerchandiseColorListEntry : public MerchandiseOptionsListEntry {
public:
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::ui::Image> imageRightHalf;
    engine::Color overlayColor = engine::Color::white();
    engine::Ref<engine::ui::Text> title;

    engine::Color color() const;
    void setColor(const engine::Color& colour);
    engine::Color rightColor() const;
    // Also shows the right half.
    void setRightColor(const engine::Color& colour);

    void SetTitle(const std::string& title) override;
    void Awake() override;
};
