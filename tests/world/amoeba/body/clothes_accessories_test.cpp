/*
 * Checks how the maker turns a list of worn clothes into accessory objects on the amoeba's head.
 * The fixture hooks a recording component into BodyLinks::addClothesAccessory, so the maker
 * creates real game objects whose names, order and survival can be compared. Tests pass lists to
 * UpdateClothesAccessoryItems and then read ClothesAccessoryItems back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "body_test_fixture.h"
#include "engine/core/log.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/body/clothes_accessory.h"

namespace body_test {
namespace {

// Stands in for the clothes' accessory item: it keeps what it was given.
class RecordingAccessory : public engine::Component, public ClothesAccessory {
public:
    const std::shared_ptr<const ClothesInstance>& clothes() const override { return clothes_; }
    void setClothes(std::shared_ptr<const ClothesInstance> instance) override {
        clothes_ = std::move(instance);
    }
    bool HasBounds() const override { return true; }
    // At 50 units wide this is far larger than a lone sphere of radius 1.75, so joining it to the
    // body's bounds must widen them.
    engine::Bounds Bounds() const override { return {transform().position(), engine::Vector3(50, 1, 0)}; }

private:
    std::shared_ptr<const ClothesInstance> clothes_;
};

class ClothesAccessories : public BodyTest {
protected:
    void SetUp() override {
        // The base SetUp comes first because MakeAmoeba needs its enclosure and templates. The
        // hook captures nothing, and the base TearDown clears it with the other BodyLinks.
        BodyTest::SetUp();
        BodyLinks::addClothesAccessory = [](engine::GameObject& object) -> ClothesAccessory* {
            return &object.AddComponent<RecordingAccessory>();
        };
        maker = &MakeAmoeba();
    }
    // Makes a new instance on every call, so two calls with one id give equal contents at
    // different addresses. With own false, a fresh GUID makes the clothes belong to some other
    // amoeba.
    std::shared_ptr<const ClothesInstance> Wear(std::string id, bool skin = false, bool own = true) {
        auto instance = std::make_shared<ClothesInstance>();
        instance->amoebaGUID = own ? maker->guid : engine::Guid::NewGuid();
        instance->groupIsBodyTexture = skin;
        instance->fullClothesId = std::move(id);
        return instance;
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        // ClothesAccessory is an interface beside engine::Component, not derived from it, so
        // reaching the game object takes a dynamic_cast across the two bases.
        for (ClothesAccessory* item : maker->ClothesAccessoryItems())
            names.push_back(dynamic_cast<engine::Component*>(item)->gameObject().name());
        return names;
    }
    // Holds engine::Ref instead of raw pointers because a Ref tests false once its object is
    // destroyed; the survivor count depends on that.
    std::vector<engine::Ref<engine::GameObject>> Objects() const {
        std::vector<engine::Ref<engine::GameObject>> objects;
        for (ClothesAccessory* item : maker->ClothesAccessoryItems())
            objects.emplace_back(&dynamic_cast<engine::Component*>(item)->gameObject());
        return objects;
    }
    AmoebaMaker* maker = nullptr;
};

TEST_F(ClothesAccessories, TheCasesOfOneList) {
    using List = ClothesInstanceList;
    const auto hat = Wear("hats.cap"), glasses = Wear("glasses.round"), skin = Wear("skins.dots", true),
               foreign = Wear("hats.top", false, false);
    struct Case {
        std::string name;
        List before, after;
        std::vector<std::string> shown;
        int kept;  // objects of `before` that survive
    };
    // Clothes are matched by instance, not by id. In the second case the copied cap is a new
    // instance: the old cap object goes, the glasses stay, and the new cap is appended, giving
    // glasses then cap with one survivor.
    const Case cases[] = {
        {"the same list twice makes nothing new",
         {hat, glasses},
         {hat, glasses},
         {"hats.cap", "glasses.round"},
         2},
        {"an equal copy replaces the object",
         {hat, glasses},
         {Wear("hats.cap"), glasses},
         {"glasses.round", "hats.cap"},
         1},
        {"only skins remove every accessory", {hat, glasses}, {skin}, {}, 0},
        {"an empty list removes every accessory", {hat}, {}, {}, 0},
        {"another amoeba's clothes are skipped", {hat}, {foreign, hat}, {"hats.cap"}, 1},
        {"new clothes come after those that stay",
         {glasses},
         {hat, glasses},
         {"glasses.round", "hats.cap"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, so that `before` starts from nothing.
        maker->DeleteClothesAccessoryItems();
        maker->UpdateClothesAccessoryItems(c.before);
        const auto before = Objects();
        maker->UpdateClothesAccessoryItems(c.after);
        // Lets a frame pass before counting, so that objects whose destruction waits for the
        // frame's end are gone.
        game.Step();
        EXPECT_EQ(Shown(), c.shown);
        int kept = 0;
        for (const auto& object : before) kept += object ? 1 : 0;
        EXPECT_EQ(kept, c.kept);
    }
}

TEST_F(ClothesAccessories, AccessoriesSitOnTheHeadAndWidenTheBounds) {
    // Measured before anything is worn, as the width to compare with.
    const engine::Bounds body = maker->GetAmoebaAndClothesBounds();
    maker->UpdateClothesAccessoryItems({Wear("hats.cap")});
    const auto objects = Objects();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects.front()->transform().parent(), &maker->amoebaController()->head->transform());
    EXPECT_GT(maker->GetAmoebaAndClothesBounds().size().x, body.size().x);
    maker->DeleteClothesAccessoryItems();
    game.Step();
    EXPECT_FALSE(objects.front());
    EXPECT_TRUE(maker->ClothesAccessoryItems().empty());
}

TEST_F(ClothesAccessories, WithoutAHeadNothingIsAdded) {
    // Accessories are parented to the head, so without one the update has nowhere to put the cap:
    // it logs and leaves the list empty.
    maker->amoebaController()->head.reset();
    engine::LogCapture log;
    maker->UpdateClothesAccessoryItems({Wear("hats.cap")});
    EXPECT_TRUE(maker->ClothesAccessoryItems().empty());
    EXPECT_TRUE(log.Contains("No head sphere"));
}

}  // namespace
}  // namespace body_test
