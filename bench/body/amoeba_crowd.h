#pragma once
// A crowd of ten-sphere amoebas in a row, grown on the device clock, and a copy of their bodies,
// shapes and joints on a plain Box2D world of its own: the reference the engine's physics of the
// same bodies is measured against.

#include <box2d/box2d.h>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "amoeba_scene.h"
#include "engine/core/engine.h"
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
//
// Stepped as it is, the copy keeps the shapes it was made with. Made before the engine's steps, it
// can also follow what the game changes in them: `Record` after each of the engine's steps notes
// every shape the game made again, every static body it moved and every joint it retuned, and
// `ReplayStep` makes one step's changes with Box2D's own calls (a polygon's `Set`, `SetTransform`,
// a joint's setters, fixtures made again where their number changed) before stepping. The forces
// the game puts on the bodies are not followed: the copy's amoebas settle where the engine's crawl.
class PlainCopy {
public:
    explicit PlainCopy(const Crowd& crowd);
    ~PlainCopy();
    void Step(float dt);
    std::vector<engine::Vector2> Positions() const;
    // The centre of every static body and each of its fixtures' shapes, as one list of numbers.
    std::vector<float> StaticShapes() const;
    int unsupportedJoints = 0;

    // What the game changed in the engine's world since the copy was made or last recorded.
    void Record();
    // The next recorded step's changes made on the copy, then the step; false when none is left.
    bool ReplayStep(float dt);
    size_t recordedSteps() const { return steps_.size(); }
    // Bodies and joints the engine made after the copy (not followed).
    int unfollowed = 0;

    struct Shape {
        b2Shape::Type type = b2Shape::e_circle;
        int count = 0;  // polygon corners; 1 for a circle, 2 for an edge
        std::array<b2Vec2, b2_maxPolygonVertices> points{};
        float radius = 0;
        bool operator==(const Shape& o) const;
    };
    struct FixtureMake {
        Shape shape;
        float density = 0, friction = 0, restitution = 0, restitutionThreshold = 0;
        bool sensor = false;
        b2Filter filter;
        uintptr_t user = 0;
        bool SameBesidesShape(const FixtureMake& o) const;
    };

private:
    struct Filter;
    struct Followed {
        b2Body* copy;
        std::vector<b2Fixture*> fixtures;  // the copy's, in the order of the engine's list
        std::vector<FixtureMake> last;     // the engine's as last recorded
        b2Vec2 position;
        float angle;
    };
    struct Tuning {
        std::array<float, 8> values{};
        bool operator==(const Tuning& o) const { return values == o.values; }
    };
    struct FollowedJoint {
        b2Joint* copy;
        Tuning last;
    };
    struct BodyChange {
        size_t body = 0;
        bool remake = false;                           // every fixture made again, from `all`
        std::vector<FixtureMake> all;                  // when remade
        std::vector<std::pair<size_t, Shape>> shapes;  // otherwise: the fixtures whose shape changed
        bool moved = false;
        b2Vec2 position{0, 0};
        float angle = 0;
    };
    struct StepChanges {
        std::vector<BodyChange> bodies;
        std::vector<std::pair<size_t, Tuning>> joints;
    };
    static Tuning TuningOf(const b2Joint& joint);
    static void Retune(b2Joint& joint, const Tuning& tuning);
    void MakeFixtures(Followed& body, const std::vector<FixtureMake>& all);

    std::unique_ptr<Filter> filter_;
    b2World world_;
    const b2World* engine_;
    std::vector<b2Body*> bodies_;  // in the order of the engine's dynamic bodies
    std::vector<Followed> followed_;
    std::unordered_map<const b2Body*, size_t> followedIndex_;
    std::vector<FollowedJoint> joints_;
    std::unordered_map<const b2Joint*, size_t> jointIndex_;
    std::vector<StepChanges> steps_;
    size_t replayed_ = 0;
};

// The calling thread's CPU time, in seconds.
double ThreadSeconds();

// An engine module that has the copy it is given record what the game changed, after each of the
// engine's physics steps (none while it has no copy).
class ChangeRecorder final : public engine::EngineModule {
public:
    int Order() const override { return 2; }  // the physics module's is 0
    void FixedStep(float dt) override {
        if (!copy) return;
        copy->Record();
        ++steps;
        if (!replayAtOnce) return;
        const double started = ThreadSeconds();
        copy->ReplayStep(dt);
        replaySeconds += ThreadSeconds() - started;
    }
    PlainCopy* copy = nullptr;
    int steps = 0;  // recorded
    // The copy makes each step's changes and steps right after the engine's step, in the game's
    // frame as the engine does, and the thread's CPU time of it is added up.
    bool replayAtOnce = false;
    double replaySeconds = 0;
};

}  // namespace amoeba_crowd
