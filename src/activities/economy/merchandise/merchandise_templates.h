#pragma once
// The merchandise screens' templates: the designer's frame with its preview, heading, option
// lists, summary, price and walking buttons; the entries of the four kinds; a list's scroll view;
// the cart and its rows. The pictures come from the asset maker (a plain colour stands in when
// one is missing).

#include <string_view>

namespace engine {
class GameObject;
}
class MerchandiseAmoebaGeneralScreen;

struct MerchandiseTemplates {
    static constexpr const char* ScrollViewTemplateName = "MerchandiseOptionsScrollView";
    static constexpr const char* TextEntryTemplateName = "MerchandiseTextListEntry";
    static constexpr const char* ColorEntryTemplateName = "MerchandiseColorListEntry";
    static constexpr const char* AmoebaEntryTemplateName = "MerchandiseAmoebaListEntry";
    static constexpr const char* ImageEntryTemplateName = "MerchandiseDelayedImageListEntry";

    // The entries, the scroll view and the portrait maker (once).
    static void RegisterParts();
    // The designer's frame on `root` with the screen's widgets; `product` names the preview's
    // picture. Returns the content area.
    static engine::GameObject& BuildDesigner(engine::GameObject& root, MerchandiseAmoebaGeneralScreen& screen,
                                             std::string_view title, std::string_view product);
};
