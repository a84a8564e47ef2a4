#include "world/amoeba/body/amoeba_object.h"

#include "base/shell/input/amoeba_touch.h"
#include "base/shell/input/touch_camera.h"
#include "base/shell/input/touch_handler.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/behaviour/path_finder.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/amoeba/life/scene/amoeba_monitor.h"

void AmoebaObject::CopyAmoebaObjects(AmoebaObject& source) {
    _amoebaController = source.amoebaController();
    _amoebaMaster = source.amoebaMaster();
    _amoebaMonitor = source.amoebaMonitor();
    _amoebaMaker = source.amoebaMaker();
    _amoebaTouch = source.amoebaTouch();
    _behaviorManager = source.behaviorManager();
    _touchHandler = source.touchHandler();
    _pathFinder = source.pathFinder();
    _pickedUpItems =
        engine::Ref<engine::Component>(source.ResolveByLink<PickedUpItemsLink>(source._pickedUpItems, false));
    _enclosure = engine::Ref<engine::Component>(source.ResolveByLink<EnclosureLink>(source._enclosure, true));
    _touchCamera = source.touchCamera();
    _flyingItemsManager = engine::Ref<engine::Component>(
        source.ResolveByLink<FlyingItemsLink>(source._flyingItemsManager, true));
    // The insect maker belongs to a layer above: the source's handle as it stands (the copy
    // searches itself when it is empty).
    _insectMaker = source._insectMaker;
}

int AmoebaObject::LayerMaskToNumber(uint32_t mask) {
    if (mask == 0) return 0;
    int layer = 0;
    while ((mask & 1u) == 0) {
        mask >>= 1;
        ++layer;
    }
    return layer;
}

void AmoebaObject::SetToSkeletalLayer() {
    // An amoeba that the registry had no layer pair for keeps its parts on their own layers.
    if (AmoebaController* controller = amoebaController(); controller && controller->skeletalLayer >= 0)
        gameObject().setLayer(controller->skeletalLayer);
}
