#pragma once
// The fish aquarium: a tank of water with its pet fish, a feeder on one side and the fish-food
// pellets that hang in the water until a fish eats them. The player taps the water to drop a
// pellet (and call the nearest amoeba), drags pellets onto the tank, and drags a finger over it
// for the fish to follow. An amoeba pokes the feeder, carries the pellet that comes out to one side
// of the tank and pushes its head in over the edge to let it go (AquariumBehavior). The fish's
// looks are drawn once per placed aquarium and kept in its config string; baby fish are born one a
// day after the aquarium was bought.
//
// Edge geometry is measured in the local frame of `fullCollider`; fish targets are in the item's
// own frame, which is also the fish's and the water's parent frame.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "world/care/fish_food_item.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/playground_item.h"

class PetFish;
class AmoebaMaker;

class FishAquariumItem : public PlaygroundItem, public Enclosure::ChangeListener {
public:
    // One pellet the aquarium follows.
    struct TrackingFood {
        engine::Ref<FishFoodItem> food;
        engine::Vector3 containedLocalPosition{0.0f};
        float initialZ = 0;

        explicit TrackingFood(FishFoodItem& pellet);
        void SetZPosition(float z);
        void RestoreZ();
        void Unuse();
    };

    // One pellet being pushed out of the feeder.
    struct DispensingFood {
        static constexpr float moveForce = 1;
        static constexpr float duration = 0.5f;
        engine::Ref<FishFoodItem> food;
        float remain = duration;

        explicit DispensingFood(FishFoodItem& pellet) : food(&pellet) {}
        // True when done: the pellet is gone, hidden or dragged, or its push time is over.
        bool MoveFood(engine::Vector2 dir, float deltaTime);
    };

    enum class Side : int { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    // One amoeba feeding the fish now.
    struct FeedingAmoeba {
        engine::Ref<AmoebaMaker> amoeba;
        float locationFrac = 0;
        Side side = Side::Left;
        float foodInAquariumDuration = 0;
        void Clear();
    };

    static constexpr float expelForce = 1;
    static constexpr const char* configBodyColor = "body";
    static constexpr const char* configEyeColor = "eye";
    static constexpr const char* configSkin = "skin";
    static constexpr char configEquals = '=';
    static constexpr char configInternalSeparator = ';';
    static constexpr char configFishSeparator = '/';
    static constexpr float prepareFeederRadiusMul = 5;
    static constexpr float prepareToFeedRadiusMul = 3;
    static constexpr float feedFishRadiusMul = 10;
    static constexpr float hasReachedFeedingPositionInAquariumDuration = 0.25f;

    // Template settings.
    engine::Ref<engine::BoxCollider2D> fullCollider;
    engine::Ref<engine::BoxCollider2D> swimmableCollider;
    engine::Ref<engine::SpriteRenderer> aquariumBorder;
    std::vector<engine::Ref<PetFish>> petFish;
    std::vector<engine::Ref<PetFish>> babyFish;
    std::vector<std::shared_ptr<engine::Sprite>> fishSkins;
    Clip feederPressAudio;
    Clip foodDropAudio;
    engine::Ref<engine::BoxCollider2D> feeder;
    std::vector<engine::Color> bodyColors{{1, 0, 0, 1}, {0, 0.75f, 0, 1}, {0.4f, 0.4f, 1, 1},
                                          {1, 1, 0, 1}, {1, 0, 1, 1},     {0, 1, 1, 1}};
    std::vector<engine::Color> pupilColors{{0, 0.67f, 0, 1}, {0, 0.24f, 0.89f, 1}, {0.43f, 0.27f, 0.15f, 1}};

    // Kept by the item.
    std::vector<FeedingAmoeba> feedingAmoebas;
    float dispenseFoodDuration = 1;
    float dispenseFoodRemain = -1;
    engine::Ref<FishFoodItem> lastDispensedFood;
    std::vector<DispensingFood> dispensingFood;
    std::vector<std::optional<engine::DateTime>> babyBirthDate;
    double babyBirthDays = 1.0;
    float dragFoodZPosition = 0;
    float containedFoodZPosition = 0;
    std::vector<TrackingFood> draggingFood;
    std::vector<TrackingFood> containedFood;
    std::vector<TrackingFood> expellingFood;
    std::vector<engine::Ref<FishFoodItem>> foodInPlayground;

    FishFoodItem* LastDispensedFood() const { return lastDispensedFood.get(); }

    // ---- The item
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionStay2D(const engine::Collision2D& collision) override;
    void SetupForPlacement() override;
    void SetupForPlayground() override;
    bool HandleTouchDown(TouchInfo& info) override;
    void HandleTouchMove(TouchInfo& info) override;
    void HandleSingleTap(TouchInfo& info) override;
    bool ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) override;
    void RemoveInUse(AmoebaMaker& amoeba) override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;

    // ---- For the fish
    void EatFood(FishFoodItem& food, PetFish* fish);
    void SetEatTarget(FishFoodItem& food);
    void ClearEatTarget(FishFoodItem& food);
    void SetFishTargetPosition(engine::Vector3 localPos, bool screenPosition);

    // ---- For the aquarium behaviour
    void RequestDispenseFood();
    void DropFood(FishFoodItem& food);
    std::vector<engine::Ref<FishFoodItem>>& GetAllExistingFood() { return foodInPlayground; }
    bool IsInsideSwimmableArea(engine::Vector3 worldPos) const;

    // ---- The feeding records and positions
    void AddFeedingAmoeba(AmoebaMaker& amoeba);
    void ResetFeedingAmoeba(AmoebaMaker& amoeba) { AddFeedingAmoeba(amoeba); }
    void RemoveFeedingAmoeba(AmoebaMaker& amoeba);
    bool IsFeedingAmoeba(const AmoebaMaker& amoeba) const;
    FeedingAmoeba* FindFeedingAmoeba(const AmoebaMaker& amoeba);
    Side GetClosestSide(AmoebaMaker& amoeba) const;
    engine::Vector3 GetPointOnEdge(AmoebaMaker& amoeba, engine::Vector3& outward);
    engine::Vector3 GetPrepareFeederPosition(AmoebaMaker& amoeba) const;
    engine::Vector3 GetPressFeederPosition(AmoebaMaker& amoeba) const;
    engine::Vector3 GetPrepareToFeedPosition(AmoebaMaker& amoeba);
    engine::Vector3 GetFeedFishPosition(AmoebaMaker& amoeba);
    engine::Vector3 GetOutwardDirectionFromFeeder() const;
    engine::Vector3 GetOutwardDirectionForFeedingAmoeba(AmoebaMaker& amoeba);
    bool HasReachedFeedingPosition(AmoebaMaker& amoeba, FishFoodItem* food);

    // ---- For other creatures
    // None for a tank without fish.
    PetFish* GetRandomFish() const;
    bool IsPartOfAquarium(const engine::GameObject* obj) const;

    // ---- The fish's looks
    void LoadFishSettings();
    void CreateInitialSettings();
    static int GetUniqueIndex(std::vector<bool>& usedIndices);
    static std::string ColorString(const engine::Color& color);
    static engine::Color StringToColor(const std::string& str);

    // ---- Pellets
    void DispenseFood();
    TrackingFood& AddContainedFood(FishFoodItem& food);
    TrackingFood& AddDraggingFood(FishFoodItem& food);
    TrackingFood& AddExpellingFood(FishFoodItem& food);
    std::optional<TrackingFood> RemoveFoodFromList(FishFoodItem& food, std::vector<TrackingFood>& list);
    void EndDraggingFood(FishFoodItem& food);
    bool RemoveExpellingFood(FishFoodItem& food);
    bool IsFoodTouchingAquarium(FishFoodItem& food) const;
    bool ShouldFoodBeKeptInside(FishFoodItem& food) const;
    void RemoveAllFood();
    void ClearAllFood();

    static const char* SideName(Side side);

private:
    bool ReadFishSettings(const std::string& config);
    void SetupBabyFish();
    void UpdateBabyFish();
    void SetFoodDepths();
    void ResetForMode();
    void ContactWith(const engine::Collision2D& collision);
    engine::Vector3 FullLocal(engine::Vector3 world) const;
    std::vector<TrackingFood>* ListOf(FishFoodItem& food, TrackingFood** record);
    static TrackingFood* Find(std::vector<TrackingFood>& list, const FishFoodItem& food);
    void InactivateFood(FishFoodItem& food);
};
