#include "amoeba/body/amoeba_object.h"

#include "amoeba/body/amoeba_controller.h"

void AmoebaObject::CopyAmoebaObjects(AmoebaObject& source) {
    // The source's cached handles; whatever it has not resolved yet, the copy resolves itself
    // with the same search (the parts of one amoeba share their ancestors).
    _amoebaController = source._amoebaController;
    _amoebaMaster = source._amoebaMaster;
    _amoebaMonitor = source._amoebaMonitor;
    _amoebaMaker = source._amoebaMaker;
    _amoebaTouch = source._amoebaTouch;
    _behaviorManager = source._behaviorManager;
    _touchHandler = source._touchHandler;
    _pathFinder = source._pathFinder;
    _pickedUpItems = source._pickedUpItems;
    _enclosure = source._enclosure;
    _touchCamera = source._touchCamera;
    _flyingItemsManager = source._flyingItemsManager;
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
    if (AmoebaController* controller = amoebaController()) gameObject().setLayer(controller->skeletalLayer);
}
