/*
 * Moves a canvas that still overlays the screen into camera space once, on waking. It asks the
 * screen manager about the group of the screen found above it, and a canvas that already has a
 * world camera or another render mode keeps its settings.
 */
#include "base/ui/layout/auto_canvas.h"

#include "base/shell/input/camera_manager.h"
#include "base/shell/screens/screen_base.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/game_object.h"

namespace ui = engine::ui;

void AutoCanvas::Awake() {
    const ScreenBase* screen = gameObject().GetComponentInParent<ScreenBase>(true);
    // Without a screen above it, the canvas counts as Normal.
    ScreenManager::ScreenGroup group = screen ? screen->screenGroup : ScreenManager::ScreenGroup::Normal;
    ScreenManager* manager = ScreenManager::Manager();
    if (!manager || !manager->ShouldAutoConfigCanvases(group)) return;
    canvas = gameObject().GetComponent<ui::Canvas>();
    ui::Canvas* c = canvas.get();
    if (!c || !manager->makeCanvasesCameraSpace || c->renderMode() != ui::RenderMode::ScreenSpaceOverlay ||
        c->worldCamera)
        return;
    engine::Camera* camera = CameraManager::main() ? CameraManager::main() : engine::Camera::main();
    c->worldCamera = camera;
    c->setRenderMode(ui::RenderMode::ScreenSpaceCamera);
}
