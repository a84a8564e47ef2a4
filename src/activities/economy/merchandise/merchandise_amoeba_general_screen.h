#pragma once
// The designer screens of printed goods: up to four standard lists (the player's amoebas, the
// amoebas' paintings, colours and sizes), their entries and the product's preview, which shows
// the chosen colour, the chosen amoeba's portrait or the chosen painting. Four product screens
// fill them: an amoeba on a mug, an amoeba on a T-shirt, a painting on a mug and a painting on a
// poster.

#include <optional>
#include <string>

#include "activities/economy/merchandise/merchandise_customization_screen.h"
#include "engine/render/color.h"
#include "engine/ui/image.h"

class MerchandiseAmoebaListEntry;
class MerchandiseColorListEntry;
class MerchandiseDelayedImageListEntry;
class MerchandiseTextListEntry;

class MerchandiseAmoebaGeneralScreen : public MerchandiseCustomizationScreen {
public:
    struct OptionsList {
        static constexpr const char* Amoebas = "amoebas";
        static constexpr const char* Colors = "colors";
        static constexpr const char* Sizes = "sizes";
        static constexpr const char* Images = "images";
    };

    bool useAmoebasList = false;
    bool useImagesList = false;
    bool useColorsList = false;
    bool useSizesList = false;
    std::string amoebaListEntryPrefab;
    std::string colorListEntryPrefab;
    std::string textListEntryPrefab;
    std::string imageListEntryPrefab;
    engine::Ref<engine::ui::Image> previewImage;
    engine::Ref<engine::ui::Image> loadedImage;
    engine::Ref<engine::ui::Image> previewAmoebaImage;
    engine::Ref<engine::ui::Text> previewText;
    engine::Ref<engine::ui::Text> loadingText;
    std::string amoebaTitleString = "Amoeba";
    std::string imageTitleString = "Image";
    std::string colorTitleString = "Color";
    std::string sizeTitleString = "Size";
    std::string selectTitleString = "Select ";
    std::string amoebasEmptyMessage = "You must have at least one amoeba to buy this item.";
    std::string imagesEmptyMessage = "You must have at least one image to buy this item.";
    std::string colorsEmptyMessage =
        "There are no colors currently available to purchase. Please try again later.";
    std::string sizesEmptyMessage =
        "There are no sizes currently available to purchase. Please try again later.";

    ListGroup* AmoebasGroup() { return GetGroupWithID(OptionsList::Amoebas); }
    ListGroup* ColorsGroup() { return GetGroupWithID(OptionsList::Colors); }
    ListGroup* SizesGroup() { return GetGroupWithID(OptionsList::Sizes); }
    ListGroup* ImagesGroup() { return GetGroupWithID(OptionsList::Images); }

    void UpdateWithOptions() override;
    std::string GetOptionsString() override;

    void PopulateListWithAmoebas(ListGroup& listGroup, const std::string& listEntryPrefab);
    MerchandiseColorListEntry* AddColorToList(ListGroup& listGroup, const std::string& colorEntryPrefab,
                                              const std::string& title, const engine::Color& color,
                                              const engine::Color& overlayColor,
                                              const std::shared_ptr<engine::Sprite>& icon,
                                              std::optional<engine::Color> rightColor = std::nullopt);
    MerchandiseTextListEntry* AddTextToList(ListGroup& listGroup, const std::string& textEntryPrefab,
                                            const std::string& title);
    // Black, White and Blue on the colours list, "Black" selected.
    void AddStandardColors();
    // The entry of that title in the list, or none.
    MerchandiseOptionsListEntry* FindEntry(const std::string& listID, const std::string& title);

    void Awake() override;
    void Start() override;
    void Update() override;

protected:
    // The standard lists' summary lines.
    std::string StandardListLines();

private:
    bool hasAmoebasList_ = false;
};

class MerchandiseAmoebaMugScreen : public MerchandiseAmoebaGeneralScreen {
public:
    static constexpr const char* TemplateName = "MerchandiseAmoebaMugScreen";
    void Start() override;
    static void RegisterTemplate();
};

class MerchandiseAmoebaTShirtScreen : public MerchandiseAmoebaGeneralScreen {
public:
    static constexpr const char* TemplateName = "MerchandiseAmoebaTShirtScreen";
    void Start() override;
    static void RegisterTemplate();
};

class MerchandisePaintingScreen : public MerchandiseAmoebaGeneralScreen {
public:
    std::string dateFormat = "d MMMMM yyyy";

    void PopulateListWithPaintings(ListGroup& group, const std::string& entryPrefab);
    std::string GetOptionsString() override;

    void Awake() override;
    void Start() override;
};

class MerchandisePaintingMugScreen : public MerchandisePaintingScreen {
public:
    static constexpr const char* TemplateName = "MerchandisePaintingMugScreen";
    void Start() override;
    static void RegisterTemplate();
};

class MerchandisePaintingPosterScreen : public MerchandisePaintingScreen {
public:
    static constexpr const char* TemplateName = "MerchandisePaintingPosterScreen";
    void Start() override;
    static void RegisterTemplate();
};
