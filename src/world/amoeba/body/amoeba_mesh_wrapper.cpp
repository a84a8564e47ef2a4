#include "world/amoeba/body/amoeba_mesh_wrapper.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/mesh_filter.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/body/microbe_wrappers.h"

AmoebaMeshWrapper::AmoebaMeshWrapper(const AmoebaMeshWrapper& other)
    : AmoebaObject(other),
      allCircles(other.allCircles),
      debugMarker(other.debugMarker),
      hideTextureOverlays(other.hideTextureOverlays),
      minBezierPoints(other.minBezierPoints),
      maxBezierPoints(other.maxBezierPoints),
      skinTexture(other.skinTexture),
      dirtyTexture(other.dirtyTexture),
      drawDirtinessOnTwoLayers(other.drawDirtinessOnTwoLayers),
      useTexture(other.useTexture),
      textureCenter(other.textureCenter),
      blankUV(other.blankUV),
      boundingColliderOnlyWhenSingleSphered(other.boundingColliderOnlyWhenSingleSphered),
      boundingColliderExpand(other.boundingColliderExpand),
      boundingColliderIsBox(other.boundingColliderIsBox),
      _applyBodySkinTextureIfAvailable(other._applyBodySkinTextureIfAvailable),
      _boundingColliderLayer(other._boundingColliderLayer) {}

AmoebaMeshWrapper::~AmoebaMeshWrapper() = default;

// A wrapper on a body sphere waits for its first pass or first active frame, when the sphere
// hangs under its amoeba; any other takes its role at once, so that the amoeba's polygon collider
// exists before its spheres register and learn to ignore it.
void AmoebaMeshWrapper::Awake() {
    if (!GetComponent<AmoebaSphere>()) SetupRoles();
}

void AmoebaMeshWrapper::SetupRoles() {
    if (rolesSet) return;
    rolesSet = true;
    AmoebaMaker* maker = amoebaMaker();
    isAmoeba = maker != nullptr;
    amoebaSphere = GetComponent<AmoebaSphere>();
    microbe = GetComponentInParent<MicrobeWrappers>(true);
    AmoebaMeshWrapper* owner = nullptr;
    if (isAmoeba) {
        owner = maker->meshWrapper();
    } else if (engine::Transform* parent = transform().parent()) {
        owner = parent->gameObject().GetComponentInParent<AmoebaMeshWrapper>(true);
    }
    ownerWrapper = owner;
    owningTransform = owner ? &owner->transform() : &transform();
    isSubWrapper = owner && owner != this;
    if (!isAmoeba) useTexture = false;
    if (!isSubWrapper) {
        _vertices = std::make_shared<std::vector<engine::Vector3>>();
        _normals = std::make_shared<std::vector<engine::Vector3>>();
        _triangles = std::make_shared<std::vector<int>>();
        _uvs = std::make_shared<std::vector<engine::Vector2>>();
        engine::PolygonCollider2D* collider = GetComponent<engine::PolygonCollider2D>();
        if (!collider) collider = &gameObject().AddComponent<engine::PolygonCollider2D>();
        mainBodyCollider = collider;
        engine::MeshRenderer* renderer = GetComponent<engine::MeshRenderer>();
        if (!renderer) {
            renderer = &gameObject().AddComponent<engine::MeshRenderer>();
            if (isAmoeba)
                if (auto* makerRenderer = maker->GetComponent<engine::MeshRenderer>();
                    makerRenderer && makerRenderer != renderer)
                    renderer->setSharedMaterial(makerRenderer->sharedMaterial());
        }
        meshRenderer = renderer;
        engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
        if (!filter) filter = &gameObject().AddComponent<engine::MeshFilter>();
        filter->mesh().Clear();
        // The filter's own mesh is drawn; the wrapper keeps a handle on the same instance.
        filter->sharedMesh = std::make_shared<engine::Mesh>();
        _mesh = filter->sharedMesh;
        _mesh->MarkDynamic();
        verticesZ = nonSubWrapperZ;
        if (isAmoeba) CreateSkinTexture();
    } else {
        // Make sure the owner has its lists before they are shared.
        owner->SetupRoles();
        _vertices = owner->_vertices;
        _normals = owner->_normals;
        _triangles = owner->_triangles;
        _uvs = owner->_uvs;
        verticesZ = subWrapperZ;
    }
}

void AmoebaMeshWrapper::Start() {
    SetupRoles();
    if (isSubWrapper) return;
    SetupBoundingCollider();
    if (isAmoeba) {
        // The worn skin's own paint is covered by this one at once.
        LoadWornBodySkin(false);
        RedrawSkin();
    }
}

void AmoebaMeshWrapper::OnEnable() {
    if (engine::MeshRenderer* renderer = meshRenderer.get(); renderer && !propertyBlock.isEmpty())
        renderer->SetPropertyBlock(propertyBlock);
}

void AmoebaMeshWrapper::Update() {
    if (!rolesSet) SetupRoles();
    if (!isSubWrapper) CreateWrapping();
    if (useTexture && SkinRepaintDue(engine::Time::unscaledDeltaTime(), AmoebaDirtiness())) RedrawSkin();
}

void AmoebaMeshWrapper::OnDestroy() {
    DestroyMarkers();
    if (_mesh) _mesh->Clear();
    _mesh.reset();
    if (skinRenderTexture) skinRenderTexture->Destroy();
    skinRenderTexture.reset();
    ClearSkinSprite();
}

// ---- The pass

void AmoebaMeshWrapper::CreateWrapping() {
    if (!rolesSet) SetupRoles();
    SetupAllCircles();
    if (isSubWrapper) {
        firstVerticesIndex = int(vertices().size());
    } else {
        firstVerticesIndex = 0;
        vertices().clear();
        normals().clear();
        triangles().clear();
        uvs().clear();
        bodyColliderPath.clear();
    }
    // The mesh keeps the last upload until this pass uploads its own (the bounding collider is
    // sized from its bounds during the pass); a pass that makes no outline leaves it empty.
    auto noOutline = [this] {
        if (isSubWrapper || !_mesh) return;
        const engine::Bounds last = _mesh->bounds();
        _mesh->Clear();
        _mesh->setBounds(last);
    };
    if (allCircles.empty()) return noOutline();
    SetupWrapCircles();
    if (circleInfo.empty()) return noOutline();
    if (circleInfo.size() == 1) {
        CreateMeshForSingleCircle();
    } else {
        CalculateTangents();
        CreateMesh();
    }
    meshMade = true;
    if (mainBodyCollider.get()) UpdateBoundingCollider();
    if (isSubWrapper) return;
    if (isAmoeba) {
        if (AmoebaMaker* maker = amoebaMaker())
            for (const auto& ref : maker->bodySpheres)
                if (AmoebaSphere* sphere = ref.get())
                    if (AmoebaMeshWrapper* wrapper = sphere->meshWrapper(); wrapper && wrapper != this) {
                        if (!wrapper->rolesSet) wrapper->SetupRoles();
                        if (wrapper->isSubWrapper) wrapper->CreateWrapping();
                    }
    } else {
        // A microbe's parts may be put together after its main wrapper was made.
        if (!microbe.get()) microbe = GetComponentInParent<MicrobeWrappers>(true);
        if (MicrobeWrappers* owner = microbe.get()) owner->CreateChildWrappings();
    }
    UploadMesh();
}

void AmoebaMeshWrapper::UploadMesh() {
    if (!_mesh) return;
    _mesh->MarkDynamic();
    // Set over what the mesh held rather than after emptying it: an outline that came out as it
    // was last frame (a body at rest) leaves the mesh unchanged, neither uploaded nor drawn anew.
    if (_mesh->subMeshCount() != 1) _mesh->setSubMeshCount(1);
    _mesh->SetVertices(vertices());
    _mesh->SetNormals(normals());
    const bool textured = useTexture && uvs().size() == vertices().size();
    _mesh->SetUVs(textured ? std::span<const engine::Vector2>(uvs()) : std::span<const engine::Vector2>());
    _mesh->SetColors(std::span<const engine::Color32>());
    _mesh->SetTriangles(triangles(), 0);
    _mesh->RecalculateBounds();
}

void AmoebaMeshWrapper::ResizeAllCircles(int numItems) {
    numItems = std::max(numItems, 0);
    if (int(allCircles.size()) != numItems) allCircles.resize(size_t(numItems));
}

void AmoebaMeshWrapper::SetupAllCircles() {
    if (isSubWrapper) {
        AmoebaSphere* base = amoebaSphere.get();
        if (!base) return;
        // Follow the first side growth of each sphere outwards: g1 nearest the body.
        AmoebaSphere* chain[64];
        int depth = 0;
        AmoebaSphere* current = base;
        while (current && current->HasGrowths() && depth < 64) {
            AmoebaSphere* next = current->Growths().front().growthScript.get();
            if (!next) break;
            chain[depth++] = next;
            current = next;
        }
        if (depth <= 1) {
            allCircles.clear();
            return;
        }
        ResizeAllCircles(2 * depth - 2);
        int k = 0;
        for (int i = 0; i < depth; ++i) allCircles[size_t(k++)] = chain[i]->circleCollider();
        for (int i = depth - 2; i >= 1; --i) allCircles[size_t(k++)] = chain[i]->circleCollider();
        return;
    }
    if (!isAmoeba) return;
    AmoebaMaker* maker = amoebaMaker();
    if (!maker) return;
    ResizeAllCircles(int(maker->bodySpheres.size()));
    for (size_t k = 0; k < maker->bodySpheres.size(); ++k) {
        AmoebaSphere* sphere = maker->bodySpheres[k].get();
        allCircles[k] = sphere ? sphere->circleCollider() : nullptr;
    }
}

void MicrobeWrappers::CreateChildWrappings() {
    for (const auto& ref : childWrappers)
        if (AmoebaMeshWrapper* wrapper = ref.get()) wrapper->CreateWrapping();
}

// ---- Collider and bounds

void AmoebaMeshWrapper::AssignColliderPath() {
    engine::PolygonCollider2D* collider = mainBodyCollider.get();
    if (!collider) return;
    const std::span<const engine::Vector2> path(bodyColliderPath);
    // An outline whose every point lies within a tenth of the physics' slop of the collider's is
    // not handed over: the shapes would move by less than the overlap Box2D allows anyway.
    const std::vector<engine::Vector2>& current = collider->GetPath(0);
    if (current.size() == path.size() && collider->pathCount() == 1) {
        bool near = true;
        for (size_t i = 0; i < path.size() && near; ++i)
            near = glm::dot(path[i] - current[i], path[i] - current[i]) <=
                   colliderPathTolerance * colliderPathTolerance;
        if (near) return;
    }
    // An outline the physics cannot use (one that crosses itself while the body is squeezed, say)
    // would leave the amoeba without a body collider: the last good one stays until the outline
    // is usable again.
    if (const char* problem = collider->SetUsablePath(0, path)) {
        if (!refusedColliderPathLogged)
            engine::Log::Warning("The outline of '" + gameObject().name() + "' cannot be its collider (" +
                                 problem + "); its last good outline stays");
        refusedColliderPathLogged = true;
    }
}

engine::Bounds AmoebaMeshWrapper::GetShapeBounds(bool localPosition) {
    engine::Bounds b;
    if (_mesh) b = _mesh->bounds();
    const float s = transform().lossyScale().x;
    engine::Vector3 center = b.center;
    if (!localPosition) center = center * s + transform().position();
    return engine::Bounds{center, b.extents * s};
}

void AmoebaMeshWrapper::DestroyBoundingCollider() {
    if (engine::GameObject* go = boundingColliderObject.get()) engine::DestroyImmediate(*go);
    boundingColliderObject = nullptr;
    boundingCircleCollider = nullptr;
    boundingBoxCollider = nullptr;
}

void AmoebaMeshWrapper::setBoundingColliderLayer(uint32_t mask) {
    if (mask == _boundingColliderLayer) return;
    _boundingColliderLayer = mask;
    SetupBoundingCollider();
}

void AmoebaMeshWrapper::SetupBoundingCollider() {
    DestroyBoundingCollider();
    if (_boundingColliderLayer == 0) return;
    AmoebaMaker* maker = amoebaMaker();
    if (boundingColliderOnlyWhenSingleSphered && (!maker || maker->numberOfSpheres() != 1)) return;
    engine::GameObject& go = engine::GameObject::Create("BoundingCollider", &transform());
    go.setLayer(LayerMaskToNumber(_boundingColliderLayer));
    go.transform().setLocalPosition(engine::Vector3(0.0f));
    go.transform().setLocalScale(engine::Vector3(1.0f));
    boundingColliderObject = &go;
    if (boundingColliderIsBox)
        boundingBoxCollider = &go.AddComponent<engine::BoxCollider2D>();
    else
        boundingCircleCollider = &go.AddComponent<engine::CircleCollider2D>();
}

void AmoebaMeshWrapper::UpdateBoundingCollider() {
    if (boundingColliderOnlyWhenSingleSphered && _boundingColliderLayer != 0) {
        AmoebaMaker* maker = amoebaMaker();
        const bool single = maker && maker->numberOfSpheres() == 1;
        if (!single) {
            if (boundingBoxCollider.get() || boundingCircleCollider.get()) DestroyBoundingCollider();
        } else if (boundingColliderIsBox ? !boundingBoxCollider.get() : !boundingCircleCollider.get()) {
            SetupBoundingCollider();
        }
    }
    const engine::Bounds b = GetShapeBounds(true);
    if (engine::CircleCollider2D* circle = boundingCircleCollider.get()) {
        circle->transform().setLocalPosition(b.center);
        circle->setRadius(std::max(b.size().x, b.size().y) / 2 + boundingColliderExpand);
    } else if (engine::BoxCollider2D* box = boundingBoxCollider.get()) {
        box->transform().setLocalPosition(b.center);
        box->setSize(
            engine::Vector2(b.size().x + boundingColliderExpand, b.size().y + boundingColliderExpand));
    }
}
