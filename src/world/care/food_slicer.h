#pragma once
// The food slicer: cuts a food's picture into strips across the eating direction (slice groups,
// the front strip eaten first), bites circular holes into the front of the food with a few
// tangent cuts, advances to the next strip when the front one is gone, writes and reads back the
// eaten amount, tells the eater where to aim and bite, and makes trimmed copies of the outline for
// the food's selection outline and drag collider. All cutting goes through the engine's sprite
// cutter; its pieces are the slices.

#include <array>
#include <climits>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/cutting/sprite_cutter.h"
#include "engine/physics/collider2d.h"
#include "engine/render/bounds.h"
#include "engine/render/color.h"

class FoodItem;
class PathFinder;

// A marker a food's template may carry on its sprite object; it does nothing.
class FoodSlicerInitialObject : public engine::Component {};

class FoodSlicer : public engine::Component {
public:
    enum class SliceDirection { LeftToRight = 0, RightToLeft = 1, TopToBottom = 2, BottomToTop = 3 };
    using Slice = engine::Ref<engine::GameObject>;
    struct SliceGroup {
        std::vector<Slice> slices;
        int groupNumber = 0;
        int groupBites = 0;
    };

    FoodSlicer() = default;
    FoodSlicer(const FoodSlicer&) = default;

    engine::Ref<engine::GameObject> targetObject;
    engine::Ref<engine::GameObject> sliceMarkerPrefab;
    float groupDimFrac = 0.1f;
    SliceDirection sliceDirection = SliceDirection::BottomToTop;
    int maxCutDepth = INT_MAX;
    engine::Bounds initialLocalBounds;
    float initialLocalBoundsRadius = 0;
    engine::Vector3 initialLossyScale{1.0f};
    engine::Bounds currentFullBounds;
    std::vector<SliceGroup> sliceGroups;
    int groupsMade = 0;
    bool showDebugging = false;
    engine::Ref<FoodItem> owningFoodItem;
    bool useParentObjects = true;
    std::vector<Slice> availableToSlice;
    std::vector<Slice> slicesToRemove;
    std::vector<int> priorityNumbers;
    std::vector<engine::Ref<engine::GameObject>> testMarkers;
    int shownTestMarkers = 0;
    std::array<engine::Color, 4> testColors{engine::Color::white(), engine::Color(1, 0, 0, 1),
                                            engine::Color(0, 1, 0, 1), engine::Color(0, 0, 1, 1)};
    float biteAngle = 180;
    int slicesPerBite = 4;
    float firstSliceAngleOffset = 0;
    bool useRandomFirstSliceOffset = false;
    float minDimensionForSlice = 0.1f;
    engine::Ref<engine::Collider2D> initialCollider;
    std::vector<engine::Ref<engine::GameObject>> groupParents;
    std::vector<engine::SlicedSprite> slicedObjectInfo;
    bool completedInitialSlicing = false;
    static constexpr int maxBitesForLastGroupWhenRestoring = 5;
    // A damaged eaten-amount string never makes more bite attempts than this.
    static constexpr int maxRestoreAttempts = 64;

    void Awake() override;

    int MaxGroups() const;
    void DoInitialSlicing();
    bool BiteAt(engine::Vector3 position, float radius, engine::Vector3 biteDirection);
    bool IsFullyEaten() const { return sliceGroups.empty(); }
    int PrimaryGroupNumber() const;
    int PrimaryGroupBites() const;
    int SecondaryGroupBites() const;
    std::string EatenAmountString() const;
    engine::Vector3 GetEatDirection(bool worldDirection) const;
    engine::GameObject* GetSliceForPosition(engine::Vector3 position);
    bool IsEdibleSlice(const engine::GameObject& object) const;
    void EnableColliders(bool enable);
    void AddIgnoreEdibleSlices(PathFinder& pathFinder);
    void RemoveAllIgnoreSlices(PathFinder& pathFinder);
    engine::GameObject* TrimEatenGroups(engine::GameObject& object, int extraTrim, int minimumGroups);

    virtual bool CreateAdditionalGroup();
    virtual bool GetRandomBitePosition(engine::Vector3& position);
    virtual float GetSliceScore(engine::GameObject& slice, engine::Vector3 position);

    // Reads an eaten-amount string into (group number, front bites, second bites); false (and the
    // error logged) when it does not hold three parts. A part that is not a number counts as 0,
    // and so do those after it.
    static bool ParseEatenAmount(const std::string& text, int& groupNumber, int& primaryBites,
                                 int& secondaryBites);
    // Where the line through origin along direction crosses the full square widened by 0.1.
    int VectorBoundsIntersect(engine::Vector3 origin, engine::Vector3 direction, engine::Vector3& first,
                              engine::Vector3& second);
    // The group cut for the far side of group g, in world space.
    void GetSlicePositions(int g, engine::Vector3& start, engine::Vector3& end);
    void RecalculateCurrentBounds();
    bool IsFirstEarliest(engine::Vector3 first, engine::Vector3 second) const;
    // The world box of a slice's drawing (flattened to depth 0).
    static engine::Bounds SliceBounds(const engine::GameObject& slice);

    // Operations the game does not call: pieces put into groups by index.
    void AddSlicesAtPriority(const std::vector<engine::SlicedSprite>& records, int priority);
    void AddSliceAtPriority(engine::GameObject& slice, int priority);
    void AddSlicesAtNewPriority(const std::vector<engine::SlicedSprite>& records);
    void RemoveHiddenObjects();

private:
    void MakeParents();
    void AddSliceAtNewPriority(engine::GameObject& slice);
    void RemoveAllSlicesAtPriority(int index, bool reduceGroupsMade, bool destroySlices);
    void AddSlicesAtMatchingPriority(const std::vector<engine::SlicedSprite>& records);
    void RemoveObjectsWithinCircleAndCleanup(engine::Vector3 position, float radius, bool& removedAny);
    void GetSlicesToSlice(engine::Vector3 position, float radius);
    void DoRestoreEatenAmount();
    engine::GameObject* GetOutermostSlice();
    engine::Transform* ParentAt(size_t index) const;
    void ShowMarker(engine::Vector3 position, float radius, int colorIndex);
    void HideMarkers();
    float CurrentScaleX() const;
    static void DestroySlice(const Slice& slice);
};
