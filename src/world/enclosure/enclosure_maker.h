#pragma once
// The walls of one enclosure. For a new enclosure it draws a random shape of four walls (top,
// bottom, left, right), each a band of coloured triangles with a jagged, pointy inner edge that
// reaches past the outer boundary; it saves that shape, rebuilds the triangle mesh and the wall
// colliders from a saved shape, answers where inside the walls an object may stand, sets the touch
// camera's scroll limits and draws the background.
//
// All geometry lies in the enclosure's own plane, centred on the origin. The inner rectangle holds
// amoebas, items and visitors; the outer one is 10 larger in width and height.
//
// Every random draw comes from the engine's shared generator, in a fixed order, so one seed always
// gives one shape.

#include <list>
#include <optional>
#include <string>
#include <vector>

#include "base/records/enclosure_shape_info.h"
#include "base/records/upload_priority.h"
#include "engine/core/guid.h"
#include "engine/core/object.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "world/amoeba/body/amoeba_object.h"
#include "world/enclosure/enclosure_links.h"

class TouchCamera;

class EnclosureMaker : public AmoebaObject, public InventoryManagerPopulatedListener {
public:
    using EnclosureShapeInfo = ::EnclosureShapeInfo;
    using EnclosureTriangle = ::EnclosureTriangle;
    using ColorScheme = EnclosureColorScheme;
    using PointList = std::list<Float3>;
    using Node = PointList::iterator;

    // Told after the enclosure has grown.
    class EnclosureSizeChangedListener {
    public:
        virtual void EnclosureSizeChanged(EnclosureMaker& enclosureMaker) = 0;

    protected:
        ~EnclosureSizeChangedListener() = default;
    };

    EnclosureMaker() = default;

    // Template settings (the templates are engine template names; empty: none).
    std::string backgroundPrefab;
    std::string borderFillPrefab;
    unsigned backgroundLayerMask = 0;
    std::string gutterPrefab;
    std::string wallPrefab;
    std::optional<engine::PhysicsMaterial2D> wallPhysicsMaterial;
    std::string testPrefab;
    bool createTemporaryEnclosure = false;
    float initialGutterWidth = 0.1f;
    float initialInnerWidth = 240.0f;
    float initialInnerHeight = 180.0f;

    // Tuning values of the shape.
    static constexpr float minLengthPointSeparation = 20.0f;
    static constexpr float maxLengthPointSeparation = 30.0f;
    static constexpr float minOutwardPointSeparation = 18.0f;
    static constexpr float maxOutwardPointSeparation = 22.0f;
    static constexpr float minFirstDistance = 0.0f;
    static constexpr float maxFirstDistance = 15.0f;
    static constexpr float minSecondInnerFirstDistance = 0.0f;
    static constexpr float maxSecondInnerFirstDistance = 3.0f;
    static constexpr float minCornerFirstDistance = 12.0f;
    static constexpr float maxCornerFirstDistance = 16.0f;

    static constexpr const char* expandEnclosureSKU = "custom_expandenclosure";
    static constexpr float expandedBottomHeight = 0.0f;
    static constexpr float pointyWallsFactor = 0.67f;
    static constexpr float backgroundZ = 200.0f;
    static constexpr float gutterBackgroundZ = -8.0f;
    static constexpr float trianglesZ = -10.0f;
    static constexpr float probabilityForceDifferentColor = 0.8f;
    static constexpr float extendWallCollider = 100.0f;
    static constexpr float expandForOuterWidth = 10.0f;
    static constexpr float expandForOuterHeight = 10.0f;
    static constexpr float expandScrollWidth = 10.0f;
    static constexpr float expandScrollHeight = 10.0f;

    // ---- Shapes

    void CreateNewEnclosure(const engine::Guid& enclosureGUID, bool populatePlacementWhenDone);
    bool LoadEnclosureFromDisk(const engine::Guid& enclosureGUID);
    void SaveEnclosureToDisk(UploadPriority uploadPriority);

    float InnerWidth() const { return shapeInfo.innerWidth; }
    float InnerHeight() const { return shapeInfo.innerHeight; }
    float OuterWidth() const { return shapeInfo.outerWidth; }
    float OuterHeight() const { return shapeInfo.outerHeight; }
    const engine::Guid& EnclosureGUID() const { return enclosureGUID; }
    float expandTop() const { return expandTop_; }
    void setExpandTop(float value);
    engine::GameObject* GetBackground() const { return background.get(); }
    const EnclosureShapeInfo& ShapeInfo() const { return shapeInfo; }
    bool NewEnclosureCreated() const { return newEnclosureCreated; }
    int TriangulationsMade() const { return triangulationsMade; }

    engine::Vector2 GetMinimumInnerBoundary() const;
    engine::Vector2 GetMaximumInnerBoundary() const;
    engine::Vector2 GetMinimumOuterBoundary() const;
    engine::Vector2 GetMaximumOuterBoundary() const;

    // A nearby position where a circle of the radius touches no wall; the inner rectangle's centre
    // when every tried position touches one.
    engine::Vector3 GetWorldPositionWithinWalls(engine::Vector3 pos, float radius) const;

    void UpdateScrollLimits();
    void ShowBorderFill();
    void HideBorderFill();
    void CreateBackground();
    // The store entry of the enclosure expansion: shown with the current and the next size, hidden
    // when no larger size exists.
    void UpdateStoreExpandEnclosureEntry();
    // Regrows the walls at the larger inner size (a smaller one is refused) and tells the size
    // listeners.
    void ExpandEnclosure(float width, float height);
    // The inventory has filled the store: the expansion entry is written again for this shape.
    void PopulatedInStoreItems(bool successful) override;

    void AddEnclosureSizeChangedListener(EnclosureSizeChangedListener& listener);
    void RemoveEnclosureSizeChangedListener(EnclosureSizeChangedListener& listener);
    // Tells every live listener, in registration order, that the enclosure has grown.
    void TellSizeChangedListeners();

    // ---- One wall and its strips (public for the tests that check the shape's rules)

    enum class Wall { Top = 0, Bottom = 1, Left = 2, Right = 3 };
    // The two corner columns a wall starts and ends on when it has no corner points handed over:
    // points s = 5.5 apart going outward from 12 inside the inner boundary (top and bottom walls)
    // or from the inner boundary (side walls), across the outer boundary's ends.
    void CornerColumns(Wall wall, PointList& startColumn, PointList& endColumn) const;

    bool CreateWallEdge(std::vector<EnclosureTriangle>& triangles, bool horizontal, float outward,
                        const PointList& startPoints, const PointList& endPoints,
                        PointList* newSharedStartPoints, PointList* newSharedEndPoints,
                        PointList& colliderPoints);
    // The next line outward of `previousLine`, into `newLine` (ordered from the end side to the
    // start side); consumes the used points from the front of the two side lists. The ring list on
    // success, nothing when a side ran out of attempts.
    std::optional<PointList> CreateStrip(PointList& newLine, bool horizontal, float outward,
                                         const PointList& previousLine, PointList& startPoints,
                                         PointList& endPoints);
    static bool ProjectionIntersection(const engine::Vector3& v, const PointList& lines, bool horizontal,
                                       engine::Vector3& intersection);
    std::optional<std::vector<EnclosureTriangle>> TriangulateStrip(const PointList& inner,
                                                                   const PointList& outer, bool horizontal,
                                                                   float outward,
                                                                   bool createInnerTestObjects = false,
                                                                   bool createOuterTestObjects = false);
    engine::Vector2 GetRandomColorUV();

    static bool PointIsOnRightSide(const engine::Vector3& point, const engine::Vector3& A,
                                   const engine::Vector3& B);
    static bool PointContainedInTriangle(const engine::Vector3& point, const engine::Vector3& A,
                                         const engine::Vector3& B, const engine::Vector3& C);
    // Whether any point of `list` from `firstCheck` on, other than the nodes A, B and C, lies
    // strictly inside the triangle A, B, C.
    static bool TriangleContainsAnyVertex(const PointList& list, PointList::const_iterator A,
                                          PointList::const_iterator B, PointList::const_iterator C,
                                          PointList::const_iterator firstCheck);

    // ---- Scene objects built from a shape

    void GenerateObjects(const std::vector<EnclosureTriangle>& triangles, const PointList& topCentralPoints,
                         const PointList& rightCentralPoints, const PointList& bottomCentralPoints,
                         const PointList& leftCentralPoints, bool populatePlacementWhenDone);
    void MakeTrianglesMesh(const std::vector<EnclosureTriangle>& triangles);
    engine::PolygonCollider2D* CreateWallCollider(engine::GameObject* wallObject, const std::string& name,
                                                  const PointList& points, bool horizontal, float outward);
    std::vector<engine::Vector2> CreateWallPoints(const PointList& points, bool horizontal, float outward,
                                                  float extendPastOuter, bool closeEnds) const;
    const std::vector<engine::Ref<engine::PolygonCollider2D>>& WallColliders() const { return wallColliders; }
    engine::Mesh* MainMesh() const { return mainMesh.get(); }

    int previousColor = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // One side of a strip: the points it draws from, where it attaches to the ring and which
    // node of its list it used last.
    struct StripSide;
    bool BuildStripSide(StripSide& side, bool horizontal, float outward, const PointList& previousLine,
                        PointList& ring, engine::Vector3& meetingPoint);
    void ResetColumns(PointList& startColumn, PointList& endColumn, int count, bool horizontal, float fixed,
                      float startLength, float endLength, float step, float stepSign) const;
    void DestroyTestObjects();

    float expandTop_ = 0.0f;
    // A listener that is a scene component is held by handle too, so a destroyed one is skipped.
    struct SizeListener {
        EnclosureSizeChangedListener* listener = nullptr;
        engine::Ref<engine::Component> component;
        bool isComponent = false;
        bool Alive() const { return !isComponent || component.get() != nullptr; }
    };
    std::vector<SizeListener> listeners;
    std::vector<engine::Ref<engine::PolygonCollider2D>> wallColliders;
    bool newEnclosureCreated = false;
    engine::Ref<engine::Renderer> borderFill;
    engine::Ref<TouchCamera> cachedTouchCamera;
    std::vector<engine::Ref<engine::GameObject>> testObjects;
    engine::Ref<engine::GameObject> background;
    engine::Guid enclosureGUID;
    EnclosureShapeInfo shapeInfo;
    std::shared_ptr<engine::Mesh> mainMesh;
    int triangulationsMade = 0;
    bool temporaryEnclosureBuilt = false;
    // The inventory this maker listens to, while it does.
    EnclosureInventory* populatedInventory = nullptr;
};
