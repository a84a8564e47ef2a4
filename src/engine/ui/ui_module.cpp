/*
 * Runs the UI's share of each frame and answers what is drawn and what lies under a pointer. At
 * the start of a frame canvases are fitted and pointer events processed; at its end changed
 * layouts are rebuilt before anything is submitted for drawing. Drawing order and hit testing
 * share one walk over the object tree, so a pointer meets graphics in the reverse of the order
 * they are drawn. A static hook on components reports parts being switched, which marks layouts
 * for rebuilding and feeds the list of parts whose settings are polled.
 */
#include "engine/ui/ui_module.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/input/input_module.h"
#include "engine/render/render_module.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/ui_overlay.h"
#include "engine/ui/ui_renderer.h"

namespace engine::ui {

namespace {
// Returns the first component of the type whose own switch is on. It does not look at whether the
// object is active; Collect tests that separately.
template <class T>
T* Enabled(const GameObject& go) {
    for (auto& c : go.components())
        if (auto* t = engine::detail::ComponentCast<T>(c.get()); t && t->enabled()) return t;
    return nullptr;
}
}  // namespace

UiModule::UiModule() {
    // Pointer events need this frame's input.
    if (Engine::HasInstance()) Engine::Instance().RequireModule<InputModule>();
    // The hook is a static function without an instance, so ComponentSwitched looks the module up
    // through Find on each call.
    Component::switchedHook = &UiModule::ComponentSwitched;
}
UiModule::~UiModule() {
    // Cleared only if it still points here, so a hook installed by someone else survives.
    if (Component::switchedHook == &UiModule::ComponentSwitched) Component::switchedHook = nullptr;
}

void UiModule::ComponentSwitched(Component& component) {
    GameObject& go = component.gameObject();
    auto* rect = go.GetComponent<RectTransform>();
    if (!rect) return;
    auto* settings = engine::detail::ComponentCast<ILayoutSettings>(&component);
    // Only parts that are on get watched, and the flag keeps a part from entering the list twice.
    // Without a module the flag stays false, so the first CheckWatchedSettings can still pick the
    // part up.
    if (settings && !settings->layoutWatched && component.isActiveAndEnabled())
        if (UiModule* module = Find()) {
            settings->layoutWatched = true;
            module->watched_.push_back({Ref<Component>(component), settings});
        }
    // Reached for switching off as well as on, since either can change the layout around the part.
    if (&component == rect || settings || engine::detail::ComponentCast<ILayoutElement>(&component) ||
        engine::detail::ComponentCast<ILayoutController>(&component) ||
        engine::detail::ComponentCast<Canvas>(&component))
        LayoutRebuilder::MarkLayoutForRebuild(go);
}

void UiModule::CheckWatchedSettings() {
    if (!sawEarlierParts_) {
        // Parts switched on before the module existed were not heard of.
        sawEarlierParts_ = true;
        for (Component* c : GameObject::FindObjectsOfType<Component>(true))
            if (c->isActiveAndEnabled()) ComponentSwitched(*c);
    }
    // A part switched off leaves the list; switched on again, it joins it again.
    size_t kept = 0;
    // Compacts the list in place while polling it: survivors move down to the next kept slot, so
    // A, a destroyed B and C become A, C with kept at 2.
    for (size_t i = 0; i < watched_.size(); ++i) {
        Watched w = watched_[i];
        Component* c = w.component.get();
        // Must come before any use of the settings pointer, which points into the component and
        // dangles once that is destroyed.
        if (!c) continue;
        if (!c->isActiveAndEnabled()) {
            w.settings->layoutWatched = false;
            continue;
        }
        if (w.settings->LayoutSettingsChanged()) LayoutRebuilder::MarkLayoutForRebuild(c->gameObject());
        watched_[kept++] = w;
    }
    watched_.resize(kept);
}

UiModule& UiModule::Get() {
    return Engine::Instance().RequireModule<UiModule>();
}

UiModule* UiModule::Find() {
    return Engine::HasInstance() ? Engine::Instance().GetModule<UiModule>() : nullptr;
}

void UiModule::Register(Canvas& canvas) {
    Ref<Canvas> ref(canvas);
    if (std::find(canvases_.begin(), canvases_.end(), ref) == canvases_.end()) canvases_.push_back(ref);
}

void UiModule::Unregister(Canvas& canvas) {
    Ref<Canvas> ref(canvas);
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), ref), canvases_.end());
}

void UiModule::ObjectDestroyed(GameObject&) {
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(), [](auto& r) { return !r; }),
                    canvases_.end());
}

// Sorts by overlay flag, then camera depth, then sorting order, using the root's mode and camera
// even for a nested canvas. Keys (0, 0, 100), (0, 1, 5) and (1, 0, -3) come out in that order: an
// overlay with order -3 still lies above a camera canvas with order 100. A missing camera counts
// as depth 0, and equal keys keep registration order.
std::vector<Canvas*> UiModule::SortedCanvases() const {
    std::vector<Canvas*> out;
    for (auto& r : canvases_)
        if (Canvas* c = r.get(); c && c->isActiveAndEnabled() && c->sortsSeparately()) out.push_back(c);
    auto key = [](Canvas* c) {
        Canvas& root = c->rootCanvas();
        bool overlay = root.renderMode() == RenderMode::ScreenSpaceOverlay;
        float camDepth = 0;
        if (!overlay)
            if (Camera* cam = root.worldCamera.get()) camDepth = cam->depth;
        return std::tuple(overlay ? 1 : 0, camDepth, c->sortingOrder());
    };
    std::stable_sort(out.begin(), out.end(), [&](Canvas* a, Canvas* b) { return key(a) < key(b); });
    return out;
}

// Walks depth first, a parent before its children, so children draw over it. Stencil and clip are
// passed by value and hold for one subtree only, while depth is shared by reference and numbers
// the whole canvas.
void UiModule::Collect(Transform& t, Canvas& batch, std::vector<DrawItem>& out, int stencil, bool clipped,
                       Rect clip, int& depth) const {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    // A nested canvas that sorts separately gets its own pass through SortedCanvases, so its
    // subtree is left out here; the batch's own canvas is exempt or nothing would be collected.
    if (&t != &batch.transform())
        if (Canvas* c = Enabled<Canvas>(go); c && c->sortsSeparately()) return;
    Graphic* g = Enabled<Graphic>(go);
    Mask* mask = Enabled<Mask>(go);
    // The graphic supplies the mask's shape, so a mask without an enabled graphic masks nothing.
    bool masking = mask && g;
    float alpha = g ? CanvasGroup::AlphaAt(go) : 1.0f;
    if (g) {
        // Writes to the graphic although the method is const; RaycastAll sorts by this number, and
        // each collection assigns it anew.
        g->setDepth(depth++);
        DrawItem item;
        item.graphic = g;
        item.kind = masking ? DrawItem::Kind::MaskBegin : DrawItem::Kind::Graphic;
        item.stencilLevel = stencil;
        item.clipped = clipped;
        item.clip = clip;
        item.alpha = alpha;
        out.push_back(item);
    }
    // Comes after the object's own item is stored, so a rectangle mask clips its descendants but
    // not its own graphic. Nested masks intersect: x 0 to 100 with x 50 to 150 leaves 50 to 100.
    if (Enabled<RectMask2D>(go)) {
        if (auto* rt = go.GetComponent<RectTransform>()) {
            Rect r = RectTransformUtility::ScreenRect(*rt);
            clip = clipped ? clip.Intersect(r) : r;
            clipped = true;
        }
    }
    int childStencil = masking ? stencil + 1 : stencil;
    for (int i = 0; i < t.childCount(); ++i)
        Collect(*t.GetChild(i), batch, out, childStencil, clipped, clip, depth);
    // Closes the mask after its subtree with a copy of its opening item, so level, clip and alpha
    // match. A mask with one child graphic gives MaskBegin at level 0, Graphic at 1, MaskEnd at 0.
    // The search runs backwards because the children's items were added in between.
    if (masking) {
        DrawItem end = out.back();
        for (auto it = out.rbegin(); it != out.rend(); ++it)
            if (it->graphic == g && it->kind == DrawItem::Kind::MaskBegin) {
                end = *it;
                break;
            }
        end.kind = DrawItem::Kind::MaskEnd;
        out.push_back(end);
    }
}

std::vector<UiModule::DrawItem> UiModule::CollectDrawItems(Canvas& canvas) const {
    std::vector<DrawItem> out;
    int depth = 0;
    Collect(canvas.transform(), canvas, out, 0, false, Rect(), depth);
    return out;
}

// Returns hits front-most first: canvases are taken from the top down, and within each the hits
// are ordered by descending depth.
std::vector<RaycastResult> UiModule::RaycastAll(Vector2 screen) const {
    std::vector<RaycastResult> results;
    auto canvases = SortedCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas& canvas = **it;
        bool overlay = canvas.rootCanvas().renderMode() != RenderMode::WorldSpace;
        std::vector<RaycastResult> hits;
        for (const DrawItem& item : CollectDrawItems(canvas)) {
            // A mask's graphic appears in the list twice; skipping the closing item keeps it from
            // being hit twice.
            if (item.kind == DrawItem::Kind::MaskEnd) continue;
            Graphic* g = item.graphic;
            if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
            if (item.clipped && !item.clip.Contains(screen)) continue;
            auto& rt = g->rectTransform();
            Vector2 local;
            if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screen, local)) continue;
            Rect r = rt.rect();
            if (local.x < r.xMin() || local.x > r.xMax() || local.y < r.yMin() || local.y > r.yMax())
                continue;
            if (!g->IsRaycastLocationValid(local)) continue;
            if (!CanvasGroup::BlocksRaycastsAt(g->gameObject())) continue;
            // Stencil masks above it also stop pointers outside their rectangles.
            bool inside = true;
            for (Transform* p = g->transform().parent(); p && inside; p = p->parent()) {
                auto* mrt = p->gameObject().GetComponent<RectTransform>();
                if (mrt && Enabled<Mask>(p->gameObject()) && Enabled<Graphic>(p->gameObject()))
                    inside = RectTransformUtility::RectangleContainsScreenPoint(*mrt, screen);
            }
            if (!inside) continue;
            RaycastResult hit;
            hit.gameObject = &g->gameObject();
            hit.graphic = g;
            hit.sortingOrder = canvas.sortingOrder();
            hit.depth = g->depth();
            hit.overlay = overlay;
            hit.screenPosition = screen;
            hit.worldPosition = rt.transform().TransformPoint(Vector3(local, 0.0f));
            hits.push_back(hit);
        }
        std::stable_sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.depth > b.depth; });
        results.insert(results.end(), hits.begin(), hits.end());
    }
    return results;
}

void UiModule::FrameBegin() {
    // Fitting comes first so that the pointer events below are tested against rectangles that
    // match the current screen.
    for (auto& r : canvases_)
        if (Canvas* c = r.get(); c && c->isActiveAndEnabled()) c->FitToScreen();
    events_.Process();
}

void UiModule::LayoutAll() {
    // Runs before the loop so that settings changed during this frame are laid out in this frame.
    CheckWatchedSettings();
    // Iterates over a copy, so a canvas registered or removed during layout cannot invalidate the
    // loop.
    auto canvases = canvases_;
    for (auto& r : canvases)
        if (Canvas* c = r.get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) {
            c->FitToScreen();
            if (!c->layoutDirty()) continue;
            // Changes the layout itself makes mark the canvas again: it is laid out once more
            // next frame, until a layout changes nothing.
            c->ClearLayoutDirty();
            LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(c->gameObject()));
        }
}

void UiModule::LateFrame() {
    // Layout has to be finished before Submit reads the rectangles.
    LayoutAll();
    // Without the drawing module (logic-only runs) nothing would ever draw the submissions, and
    // a frame it does not draw would throw them away.
    auto* render = Engine::Instance().GetModule<RenderModule>();
    if (drawEnabled && render && render->drawing())
        UiRenderer::Submit(*this);
    else
        UiOverlay::Clear();
}

}  // namespace engine::ui
