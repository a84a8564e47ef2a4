#pragma once
// A crowd of ten-sphere amoebas in a row, grown on the device clock, and a copy of their bodies,
// shapes and joints on a plain Box2D world of its own: the reference the engine's physics of the
// same bodies is measured against.

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "amoeba_scene.h"
#include "engine/core/transform.h"

namespace amoeba_crowd {

// Grown-up genes with side growths, a blue body and black pupils: the crowd's and the drawing
// benchmark's amoebas.
GeneticsValues CrowdGenes();

struct Crowd : amoeba_scene::AmoebaScene {
    // `count` amoebas 25 units apart, grown to `spheres` spheres and settled for a second.
    explicit Crowd(int count, int spheres = 10, uint64_t seed = 7);

    // Every body stays awake: a resting body would fall asleep and cost nothing.
    void KeepAwake();
    // The game's own steps on the amoebas' objects (body parts, drawing, behaviours) on or off;
    // the bodies and joints stay.
    void GameSteps(bool on);
    // The centre of every body of the amoebas, in the order the plain copy lists them.
    std::vector<engine::Vector2> Positions() const;
    b2World& EngineWorld() const;
};

// The engine's world as it stands: its bodies (with their mass), fixtures and joints copied onto a
// world of its own. Pairs are filtered by the engine's own rule (layers, ignored pairs), so both
// worlds make the same contacts.
class PlainCopy {
public:
    explicit PlainCopy(const Crowd& crowd);
    ~PlainCopy();
    void Step(float dt);
    std::vector<engine::Vector2> Positions() const;
    int unsupportedJoints = 0;

private:
    struct Filter;
    std::unique_ptr<Filter> filter_;
    b2World world_;
    std::vector<b2Body*> bodies_;  // in the order of the engine's dynamic bodies
};

}  // namespace amoeba_crowd
