#pragma once
// The clothes part of the store's Clothes tab, as the store screen sees it. The clothes build it
// (they sit above the economy) and fill StoreClothesLinks in their own source as the program
// loads; a program without the clothes has an empty Clothes tab.

#include <functional>

namespace engine {
class GameObject;
namespace ui {
class Button;
}
}  // namespace engine
class StoreScreen;

class StoreClothesPart {
public:
    virtual ~StoreClothesPart() = default;

    // The cart's buy button, which the store binds to its own purchase.
    virtual engine::ui::Button* CartBuyButton() const = 0;
    virtual void ShowOrganizer(bool show) = 0;
    virtual void SetSizes(float height, int size) = 0;
    virtual int NumCartItems() const = 0;
    virtual void OnBuyButtonPressed() = 0;
    // On leaving the store: the playground's amoebas wear what they own again, and the part is
    // taken down.
    virtual void AssignPlaygroundClothes() = 0;
    virtual void Cleanup() = 0;
    virtual void setEnableVialClicks(bool enable) = 0;
};

struct StoreClothesLinks {
    // Whether the store offers clothes.
    static inline std::function<bool()> allowClothes;
    // Registers the templates of the part's rows and entries.
    static inline std::function<void()> registerTemplates;
    // Builds the part into the store's template and keeps it in the screen's
    // `clothesScreenOrganizer`: `stageParent` holds the stage's cameras and views (the whole
    // screen), `container` the tab's contents.
    static inline std::function<void(StoreScreen& screen, engine::GameObject& stageParent,
                                     engine::GameObject& container)>
        build;
};
