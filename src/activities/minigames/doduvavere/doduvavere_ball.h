#pragma once
// A ball the player flings at the board's items; it carries the tag the items know balls by.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/rigidbody2d.h"

namespace DoduvavereGame {

class DoduvavereController;

class DoduvavereBall : public engine::Component {
public:
    engine::Ref<engine::Rigidbody2D> rb;
    engine::Ref<DoduvavereController> gameController;

    DoduvavereBall() = default;
    DoduvavereBall(const DoduvavereBall&) = default;

    void Awake() override;
};

}  // namespace DoduvavereGame
