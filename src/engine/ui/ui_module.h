#pragma once
// The UI step of the frame (order 100). FrameBegin delivers pointer events (after the input
// module read this frame's input, before the components' Update). LateFrame fits screen-space
// canvases to the screen, lays out every canvas, then hands the canvases' drawing and the
// overlay to the drawing module, which draws them after its cameras.

#include <functional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/rect.h"
#include "engine/ui/event_data.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_interfaces.h"

namespace engine::ui {

class Canvas;
class Graphic;

class UiModule final : public EngineModule {
public:
    UiModule();
    ~UiModule() override;
    int Order() const override { return 100; }
    void FrameBegin() override;
    void LateFrame() override;
    void ObjectDestroyed(GameObject& object) override;

    // The module of the running engine (made when missing); Find does not make it.
    static UiModule& Get();
    static UiModule* Find();

    EventSystem& eventSystem() { return events_; }

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    // Canvases that sort on their own (roots and overriding ones), bottom-most first.
    std::vector<Canvas*> SortedCanvases() const;

    // One graphic in drawing order, with what clips it.
    struct DrawItem {
        Graphic* graphic = nullptr;
        enum class Kind { Graphic, MaskBegin, MaskEnd } kind = Kind::Graphic;
        int stencilLevel = 0;  // masks around it
        bool clipped = false;
        Rect clip;           // screen pixels, when clipped
        float alpha = 1.0f;  // canvas groups
    };
    // The graphics of one sorting canvas in drawing order, without nested sorting canvases.
    std::vector<DrawItem> CollectDrawItems(Canvas& canvas) const;
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;

    // Lays out every switched-on root canvas under which something changed since its last layout.
    void LayoutAll();
    bool drawEnabled = true;

private:
    void Collect(Transform& t, Canvas& batch, std::vector<DrawItem>& out, int stencil, bool clipped,
                 Rect clip, int& depth) const;

    // Marks the canvas above a layout part that was switched on or off; watches its settings.
    static void ComponentSwitched(Component& component);
    // Marks the canvases above the watched parts whose settings changed.
    void CheckWatchedSettings();

    EventSystem events_;
    std::vector<Ref<Canvas>> canvases_;
    struct Watched {
        Ref<Component> component;
        ILayoutSettings* settings = nullptr;
    };
    std::vector<Watched> watched_;
    bool sawEarlierParts_ = false;  // the parts switched on before the module was made are watched
};

}  // namespace engine::ui
