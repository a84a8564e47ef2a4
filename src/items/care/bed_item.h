#pragma once
// A bed: the start position of its amoeba. Minimal form: the tag, its amoeba and the collider
// that contains the amoeba in edit mode; the sleep places build it in full.

#include "amoeba/body/amoeba_maker.h"
#include "engine/core/object.h"
#include "engine/physics/collider2d.h"
#include "playground/playground_item.h"

class BedItem : public PlaygroundItem {
public:
    static constexpr const char* Tag = "AmoebaStartPosition";
    engine::Ref<AmoebaMaker> amoeba;
    engine::Ref<engine::Collider2D> containerCollider;

    void Awake() override {
        gameObject().setTag(Tag);
        PlaygroundItem::Awake();
    }
};
