#pragma once
// Draws a soft body. Every frame it takes a chain of circle colliders (the ring of an amoeba's
// body spheres, the chain of side growths hanging from one body sphere, or the segments of a
// microbe), wraps them in one smooth closed outline of cubic Bezier segments, turns the outline
// into a mesh with a textured fill, lays a polygon collider on it and, for an amoeba, paints the
// body skin into a texture of its own.
//
// Three roles, decided at creation: the main wrapper of an amoeba (collider, renderer, own mesh
// and skin); a sub wrapper on a body sphere, which appends the outline of that sphere's side
// growths to its owner's mesh lists at z 0.01; and the wrappers of microbes, whose circle lists
// come from their templates. Every list is made once and emptied and refilled each pass.

#include <array>
#include <cstdint>
#include <limits>
#include <list>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/bounds.h"
#include "engine/render/material_property_block.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "world/amoeba/body/amoeba_object.h"
#include "world/amoeba/body/microbe_wrappers.h"

class AmoebaSphere;
class MicrobeWrappers;

class AmoebaMeshWrapper : public AmoebaObject {
public:
    // One wrapped circle, in the owning object's local space.
    struct CircleInfo {
        engine::Vector2 center{0.0f};
        float radius = 0;  // negative while the ring is cleaned: removed
        engine::Vector2 tangentPointFromPrev{0.0f};
        engine::Vector2 tangentDirFromPrev{0.0f};
        engine::Vector2 tangentPointToNext{0.0f};
        engine::Vector2 tangentDirToNext{0.0f};
        engine::Vector2 outerUV{0.0f};
        engine::Vector2 innerUV{0.0f};
        float angle = 0;  // rim anchor, degrees clockwise from +x in [0, 360)
        float innerLengthFrac = 0;
        engine::Ref<AmoebaSphere> sphere;

        // Only the centre and the radius count.
        bool Equals(const CircleInfo& other) const;
        bool operator==(const CircleInfo& other) const { return Equals(other); }
        bool operator!=(const CircleInfo& other) const { return !Equals(other); }
    };

    static constexpr bool allowTextures = true;
    static constexpr float textureRadius = 0.49f;
    static constexpr int defaultMinBezierPoints = 4, defaultMaxBezierPoints = 7;
    static constexpr float dirtyOutputScale = 2;
    static constexpr float dirtyUnderlayAlphaBase = 0.3f, dirtyOverlayAlphaBase = 0.3f;
    static constexpr float dirtySingleLayerAlphaBase = 0.6f;
    static constexpr float skinRedrawDuration = 0.2f;
    static constexpr float minRedrawDirtinessAlphaMulDelta = 0.025f;
    static constexpr float subWrapperZ = 0.01f, nonSubWrapperZ = 0;
    static constexpr float wrappingCurvature = 0.9f;
    static constexpr float minBezierSqDistance = 0.001f, maxBezierSqDistance = 10;
    static constexpr int pointsForSingleCircle = 30;
    static constexpr int includeEveryForBodyCollider = 3;
    // How far the outline may move before the collider takes it: a tenth of Box2D's linear slop.
    static inline float colliderPathTolerance = 0.0005f;
    static constexpr float outerNormalZ = -9;
    static constexpr int leftRightConnectPointsMin = 10, leftRightConnectPointsMax = 10;
    static constexpr float leftRightConnectPointsMinLen = 8, leftRightConnectPointsMaxLen = 15;
    static constexpr float pullToNeighborSphereBeforeCenter = 0.3f, pullToNeighborSphereAfterCenter = 0.3f;
    static constexpr float pullMinHeadDeltaAngle = -20, pullMaxHeadDeltaAngle = 90;
    static constexpr float pullDeltaMin = -0.1f, pullDeltaMax = -0.4f;
    static constexpr int rowTableSize = 12;
    static constexpr float skinTextureSize = 256;

    // Template settings.
    std::vector<engine::Ref<engine::CircleCollider2D>> allCircles;
    engine::Ref<engine::SpriteRenderer> debugMarker;
    bool hideTextureOverlays = false;
    int minBezierPoints = defaultMinBezierPoints, maxBezierPoints = defaultMaxBezierPoints;
    std::shared_ptr<engine::Sprite> skinTexture, dirtyTexture;
    bool drawDirtinessOnTwoLayers = false;
    bool useTexture = true;
    engine::Vector2 textureCenter{0.5f, 0.5f};
    engine::Vector2 blankUV{0.001f, 0.999f};
    bool boundingColliderOnlyWhenSingleSphered = false;
    float boundingColliderExpand = 0;
    bool boundingColliderIsBox = true;

    // Roles and state (read by tests and the other body parts).
    bool isAmoeba = false;
    bool isSubWrapper = false;
    bool meshMade = false;
    float verticesZ = 0;
    int firstVerticesIndex = 0;
    float skinRedrawRemain = 0;
    float lastSkinRedrawDirtiness = -std::numeric_limits<float>::infinity();
    std::vector<CircleInfo> circleInfo, tempCircleInfo;
    std::list<CircleInfo> workingGraph;
    std::vector<engine::Vector2> bodyColliderPath;
    std::vector<engine::Ref<engine::SpriteRenderer>> markers;
    std::array<int, rowTableSize> rowIndices1{}, rowIndices2{};
    std::array<float, rowTableSize> rowLengths{};
    std::shared_ptr<engine::RenderTexture> skinRenderTexture;
    engine::MaterialPropertyBlock propertyBlock;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::GameObject> boundingColliderObject;
    engine::Ref<engine::CircleCollider2D> boundingCircleCollider;
    engine::Ref<engine::BoxCollider2D> boundingBoxCollider;
    engine::Ref<AmoebaSphere> amoebaSphere;
    engine::Ref<AmoebaMeshWrapper> ownerWrapper;
    engine::Ref<MicrobeWrappers> microbe;  // the microbe this wrapper draws, if any

    AmoebaMeshWrapper() = default;
    AmoebaMeshWrapper(const AmoebaMeshWrapper& other);
    ~AmoebaMeshWrapper() override;

    // The pass.
    void CreateWrapping();
    bool HasMesh() const { return meshMade; }
    bool HasBounds() const { return meshMade; }
    void SetupAllCircles();
    void ResizeAllCircles(int numItems);

    // Circle ring and tangents.
    void SetupWrapCircles();
    void CalculateTangents();
    void CalculateTangentsAtIndex(int curIndex);
    void FixInternalTangentPoints();
    void FixCrossingTangents();
    // Repairs a ring whose chord polygon crosses itself; false when it gave up (see the cpp).
    static bool MakeNonIntersectingGraph(std::list<CircleInfo>& graph);
    static std::list<CircleInfo>::iterator GraphLoopedNext(std::list<CircleInfo>& graph,
                                                           std::list<CircleInfo>::iterator node);
    static std::list<CircleInfo>::iterator GraphLoopedPrev(std::list<CircleInfo>& graph,
                                                           std::list<CircleInfo>::iterator node);

    // Outline mesh and normals.
    void CreateMesh();
    void CreateMeshForSingleCircle();
    void FillCenterWithoutTexture();
    void FillCenterWithTexture();
    int AddPoint(engine::Vector2 p, engine::Vector2 uv, engine::Vector3 normal);
    engine::Vector2 AngleToUV(float angle, float frac) const;
    engine::Vector2 AngleToUV(float angle1, float angle2, float angleFrac, float frac) const;
    static void ExcludePointFromCircles(engine::Vector2& point, const CircleInfo& circle1,
                                        const CircleInfo& circle2);
    static engine::Vector3 GetOuterNormal(engine::Vector3 prev, engine::Vector3 next);
    void CreateShadingNormals();
    int SkipDuplicatePoints(const std::vector<engine::Vector3>& points, int startIndex) const;
    int FirstUncalculatedNormal(const std::vector<engine::Vector3>& n, int startIndex, int stopAtIndex) const;
    int NextUncalculatedNormal(int startIndex, int stopAtIndex) const;
    // The points of one outline segment from the squared distance of its end points.
    int BezierPointCount(float sqDistance) const;
    // The head fold's pull towards the head (0 to 1) from the designed and the current angle.
    static float HeadFoldPull(float designedAngle, float currentAngle);

    // Mesh data, shared with the owner by sub wrappers.
    std::vector<engine::Vector3>& vertices() { return *_vertices; }
    std::vector<engine::Vector3>& normals() { return *_normals; }
    std::vector<engine::Vector2>& uvs() { return *_uvs; }
    std::vector<int>& triangles() { return *_triangles; }
    engine::Mesh* mesh() const { return _mesh.get(); }

    // Collider and bounds.
    engine::PolygonCollider2D* MainBodyCollider() const { return mainBodyCollider.get(); }
    void setMainBodyCollider(engine::PolygonCollider2D* collider) { mainBodyCollider = collider; }
    engine::Bounds GetShapeBounds(bool localPosition);
    void SetupBoundingCollider();
    void DestroyBoundingCollider();
    uint32_t boundingColliderLayer() const { return _boundingColliderLayer; }
    void setBoundingColliderLayer(uint32_t mask);

    // Skin.
    void RedrawSkin();
    std::shared_ptr<engine::Sprite> SkinSprite() const { return _skinSprite; }
    void setSkinSprite(std::shared_ptr<engine::Sprite> sprite);
    void SetSkinSprite(std::shared_ptr<engine::Sprite> sprite);
    void ClearSkinSprite();
    void LoadWornBodySkinFromInventory();
    bool ApplyBodySkinTextureIfAvailable() const { return _applyBodySkinTextureIfAvailable; }
    void setApplyBodySkinTextureIfAvailable(bool value);
    std::optional<engine::Vector2> dirtyOutputOrigin() const { return _dirtyOutputOrigin; }
    void setDirtyOutputOrigin(std::optional<engine::Vector2> origin) { _dirtyOutputOrigin = origin; }
    bool flipDirtyX() const { return _flipDirtyX; }
    bool flipDirtyY() const { return _flipDirtyY; }
    void setFlipDirtyX(bool value) { _flipDirtyX = value; }
    void setFlipDirtyY(bool value) { _flipDirtyY = value; }
    void SetDirtySkinSettings(std::optional<engine::Vector2> origin, bool flipX, bool flipY);
    void CopyAllSkinSettings(AmoebaMaker& amoeba);
    static float DirtinessAlphaMul(float dirtiness) { return dirtiness * dirtiness; }
    // The alphas of the dirt under and over the skin sprite.
    struct DirtAlphas {
        float under = 0, over = 0;
    };
    static DirtAlphas DirtLayerAlphas(float dirtiness, bool skinPresent, bool twoLayers);
    bool BodySkinPresent() const { return (skinTexture && _applyBodySkinTextureIfAvailable) || _skinSprite; }
    // The per-frame rule: whether the skin is due for a repaint (and the countdown upkeep).
    bool SkinRepaintDue(float unscaledDeltaTime, float dirtiness);
    // How many times the skin was painted (for the display screens' checks and the tests).
    int skinPaintCount = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void SetupRoles();
    void CreateSkinTexture();
    // A paint of the skin: its choices (the dirt's place, drawn anew while the amoeba is clean)
    // are always made; its drawing is left out when `draw` is false, for a paint that the next
    // one covers at once, before anything can show or read the texture.
    void PaintSkin(bool draw);
    // The worn skin loaded as LoadWornBodySkinFromInventory loads it, its last paint drawn as
    // `drawLastPaint` says.
    void LoadWornBodySkin(bool drawLastPaint);
    void UpdateBoundingCollider();
    void UploadMesh();
    void AssignColliderPath();
    float AmoebaDirtiness();
    void MakeMarkers();
    void DestroyMarkers();
    bool IsTexturedMain() const { return useTexture && !isSubWrapper; }

    std::shared_ptr<std::vector<engine::Vector3>> _vertices, _normals;
    std::shared_ptr<std::vector<engine::Vector2>> _uvs;
    std::shared_ptr<std::vector<int>> _triangles;
    std::shared_ptr<engine::Mesh> _mesh;
    engine::Ref<engine::PolygonCollider2D> mainBodyCollider;
    engine::Ref<engine::Transform> owningTransform;
    std::shared_ptr<engine::Sprite> _skinSprite;
    bool requiresDeleteSkinSpriteTexture = false;
    bool _applyBodySkinTextureIfAvailable = false;
    std::optional<engine::Vector2> _dirtyOutputOrigin;
    bool _flipDirtyX = false, _flipDirtyY = false;
    uint32_t _boundingColliderLayer = 0;
    bool rolesSet = false;
    // A refused outline path has been logged once; the collider kept its last good path.
    bool refusedColliderPathLogged = false;
    std::vector<int> positionStarts;  // scratch of the normals pass
    std::list<CircleInfo> spareGraphNodes;

    // A ring place's rim anchor and texture coordinates, worked out from the designed places of its
    // sphere and its two neighbours and the texture frame; kept while all of those stay, bit for bit.
    struct DesignedRim {
        std::array<float, 12> inputs{};
        bool made = false;
        float angle = 0, innerLengthFrac = 0;
        engine::Vector2 outerUV{0.0f}, innerUV{0.0f};
    };
    std::vector<DesignedRim> designedRims;
    // An outline segment's Bezier weights for its number of points, and its points' texture
    // coordinates for the rim angles of its two circles; kept while those stay.
    struct SegmentSamples {
        int count = 0;
        std::vector<std::array<float, 4>> weights;
        std::array<float, 4> uvInputs{};
        bool uvMade = false;
        std::vector<engine::Vector2> uv;
    };
    std::vector<SegmentSamples> segmentSamples;
    const SegmentSamples& SamplesOfSegment(size_t segment, int count, const CircleInfo* texturedFrom,
                                           const CircleInfo* texturedTo);
};
