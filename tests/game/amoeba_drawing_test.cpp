// How the grown amoebas of the real playground are drawn: the two babies of the first pond grown
// to adults over seven days of play, and the order in which the playground's camera draws the parts
// of each: the body's outline first, the organelles over it, and the eyes (sclera, pupil, lid) on
// top; the body spheres and the spheres of their side growths draw nothing of their own. The
// bodies are shaded by the playground's amoeba light. The mitochondria show inside the bodies,
// their drawn membranes within a quarter of a pixel of where bending them now would put them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "aim_at_items.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_module.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/body/eye_script.h"
#include "world/amoeba/body/mitochondrion_script.h"
#include "world/amoeba/body/nucleus_script.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/scene/amoeba_light.h"
#include "world/playground/amoeba_playground.h"

namespace {

using game_run::GameRun;
using game_run::InPlay;
using game_run::PlaygroundInFront;

const auto Amoebas = game_run::LiveAmoebas;

class AmoebaDrawing : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        run = new GameRun();
        run->Start();
        ASSERT_TRUE(run->PlayFile(game_run::InputScriptPath("first_pond.txt")));
        ASSERT_TRUE(run->FramesUntil(InPlay, 600));
        // Nine spheres are due within 5.8 days of a baby's life.
        run->PassTime(7 * 86400.0, 1800);
        run->Frames(30);
    }
    static void TearDownTestSuite() {
        delete run;
        run = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(run, nullptr);
        ASSERT_EQ(Amoebas().size(), 2u);
        for (AmoebaMaker* amoeba : Amoebas()) ASSERT_GE(amoeba->numberOfSpheres(), 9);
    }

    // What the playground's camera draws of this amoeba, in the order it draws it.
    static std::vector<engine::Renderer*> DrawnParts(AmoebaMaker& amoeba) {
        engine::Camera* camera = engine::Camera::main();
        EXPECT_NE(camera, nullptr);
        std::vector<engine::Renderer*> parts;
        if (!camera) return parts;
        for (engine::Renderer* r : engine::RenderModule::Get().DrawingOrder(*camera))
            if (r->transform().IsChildOf(amoeba.transform())) parts.push_back(r);
        return parts;
    }
    static int Place(const std::vector<engine::Renderer*>& order, const engine::Renderer* r) {
        auto it = std::find(order.begin(), order.end(), r);
        return it == order.end() ? -1 : int(it - order.begin());
    }

    static GameRun* run;
};

GameRun* AmoebaDrawing::run = nullptr;

TEST_F(AmoebaDrawing, TheBodyComesFirstTheOrganellesOverItAndTheEyesOnTop) {
    for (AmoebaMaker* amoeba : Amoebas()) {
        SCOPED_TRACE(amoeba->gameObject().name());
        const std::vector<engine::Renderer*> order = DrawnParts(*amoeba);
        const int body = Place(order, amoeba->meshWrapper()->meshRenderer.get());
        ASSERT_EQ(body, 0);

        int organelles = 0;
        for (engine::Renderer* r : order)
            if (r->GetComponentInParent<NucleusScript>() || r->GetComponentInParent<MitochondrionScript>()) {
                EXPECT_GT(Place(order, r), body);
                ++organelles;
            }
        EXPECT_EQ(organelles, 2 + 3 * 3);  // two membranes; three mitochondria of three parts

        ASSERT_EQ(amoeba->amoebaEyes.size(), size_t(amoeba->genetics->geneticsRawValues.numberOfEyes));
        for (const auto& ref : amoeba->amoebaEyes) {
            EyeScript* eye = ref.get();
            ASSERT_NE(eye, nullptr);
            const int sclera = Place(order, eye->scleraRenderer.get());
            const int pupil = Place(order, eye->pupilRenderer.get());
            const int lid = Place(order, eye->eyelidRenderer.get());
            EXPECT_GT(sclera, body);
            EXPECT_GT(pupil, sclera);
            EXPECT_GT(lid, pupil);
            // Above the body's inside: every organelle lies under every eye.
            for (engine::Renderer* r : order) {
                if (r->GetComponentInParent<NucleusScript>() ||
                    r->GetComponentInParent<MitochondrionScript>()) {
                    EXPECT_LT(Place(order, r), sclera);
                }
            }
        }
    }
}

TEST_F(AmoebaDrawing, NoSphereDrawsADiscOfItsOwn) {
    for (AmoebaMaker* amoeba : Amoebas()) {
        SCOPED_TRACE(amoeba->gameObject().name());
        for (engine::Renderer* r : DrawnParts(*amoeba))
            EXPECT_EQ(r->GetComponent<AmoebaSphere>(), nullptr) << r->gameObject().name();
    }
}

TEST_F(AmoebaDrawing, TheBodiesAreShadedByThePlaygroundsAmoebaLight) {
    AmoebaPlayground* playground = PlaygroundInFront();
    ASSERT_NE(playground, nullptr);
    std::vector<engine::Light*> lights;
    for (engine::Light* light : engine::RenderModule::Get().lights())
        if (light->transform().IsChildOf(playground->transform()) && light->GetComponent<AmoebaLight>())
            lights.push_back(light);
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(lights[0]->type, engine::LightType::Directional);
    EXPECT_NEAR(lights[0]->intensity, 1.17f, 1e-6f);  // a light of 1, brightened once

    // A drawn frame hands that light to the shader of every amoeba's body.
    ASSERT_TRUE(run->Play("shot lit.png\n"));
    const auto* color = engine::Shader::FindGlobal("zd_LightColor");
    ASSERT_NE(color, nullptr);
    ASSERT_TRUE(std::holds_alternative<engine::Vector4>(*color));
    const engine::Vector4 lit = std::get<engine::Vector4>(*color);
    EXPECT_NEAR(lit.x, 1.17f, 1e-5f);
    EXPECT_NEAR(lit.y, 1.17f, 1e-5f);
    EXPECT_NEAR(lit.z, 1.17f, 1e-5f);
    EXPECT_EQ(lit.w, 1.0f);
    for (AmoebaMaker* amoeba : Amoebas()) {
        engine::MeshRenderer* body = amoeba->meshWrapper()->meshRenderer.get();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->sharedMaterial()->shader()->HasProperty("zd_LightColor"));
        EXPECT_TRUE(body->sharedMaterial()->shader()->HasProperty("zd_LightDirection"));
    }
}

TEST_F(AmoebaDrawing, TheMitochondriaShowWithinAQuarterPixelOfAFreshBend) {
    // A quarter of a pixel of the playground zoomed in fully (70 units high) on the game's window,
    // 720 pixels high, in world units.
    const float quarterPixel = 0.25f * 70.0f / 720.0f;
    std::vector<MitochondrionScript*> mitochondria;
    for (AmoebaMaker* amoeba : Amoebas())
        for (MitochondrionScript* m : amoeba->gameObject().GetComponentsInChildren<MitochondrionScript>())
            mitochondria.push_back(m);
    ASSERT_EQ(mitochondria.size(), 2u * 3u);
    long long kept = 0;
    for (MitochondrionScript* m : mitochondria) kept -= m->outerMembraneDistorter.bendsKept;
    // Each is seen at some look: the amoeba's eye or the top wall can lie over one for a while as
    // the amoeba crawls. At the playground's first zoom a mitochondrion is about 4 by 8 pixels.
    std::vector<bool> seen(mitochondria.size(), false);
    std::vector<std::string> unseen(mitochondria.size());
    for (int look = 0; look < 3 || (look < 30 && std::count(seen.begin(), seen.end(), false) > 0); ++look) {
        run->Frames(20);
        // A hint that came over the playground is closed as the player closes it.
        ASSERT_TRUE(game_run::CloseShownHintsAtRest(*run));
        for (size_t index = 0; index < mitochondria.size(); ++index) {
            MitochondrionScript* m = mitochondria[index];
            SCOPED_TRACE(m->transform().parent()->gameObject().name() + " look " + std::to_string(look));
            if (const ::testing::AssertionResult shown = game_run::Seen(m->gameObject(), 0.5f, 8))
                seen[index] = true;
            else
                unseen[index] = shown.message();
            const engine::Vector3 scale = m->transform().lossyScale();
            const float worldPerUnit = std::max(std::fabs(scale.x), std::fabs(scale.y));
            const std::pair<engine::Mesh*, BackboneMeshDistorter*> drawn[] = {
                {m->outerMembraneMesh.get(), &m->outerMembraneDistorter},
                {m->innerMembraneMesh.get(), &m->innerMembraneDistorter},
                {m->cristaMembraneMesh.get(), &m->cristaMembraneDistorter}};
            for (const auto& [mesh, distorter] : drawn) {
                BackboneMeshDistorter fresh = *distorter;
                fresh.keepWithin = 0;
                fresh.ForceUpdate();
                const std::vector<engine::Vector3>& bent = fresh.CreateDistortedMesh();
                ASSERT_EQ(mesh->vertices().size(), bent.size());
                float farthest = 0;
                for (size_t i = 0; i < bent.size(); ++i)
                    farthest = std::max(farthest, glm::length(mesh->vertices()[i] - bent[i]));
                EXPECT_LE(farthest * worldPerUnit, quarterPixel);
            }
        }
    }
    for (size_t index = 0; index < mitochondria.size(); ++index)
        EXPECT_TRUE(seen[index]) << "mitochondrion " << index << ": " << unseen[index];
    // Resting and crawling amoebas keep a bend for some of those frames.
    for (MitochondrionScript* m : mitochondria) kept += m->outerMembraneDistorter.bendsKept;
    EXPECT_GT(kept, 0);
}

}  // namespace
