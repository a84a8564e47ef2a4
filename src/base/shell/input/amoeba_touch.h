#pragma once
// The scene-wide touch dispatcher of a scene with touchable objects. Each frame it takes the
// fingers that went down (and, off mobile platforms, a left mouse press), drops those over the
// UI, finds the 2D collider under the finger through its cameras and hands the touch-down to the
// nearest TouchHandler on that collider's object or above it. It only starts touches; the
// handler follows the finger from then on.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace engine {
class Collider2D;
}

class TouchHandler;

class AmoebaTouch : public engine::Component {
public:
    enum class MainCameraLocation { None = 0, AtStart = 1, AtEnd = 2 };

    struct IgnoreTouch {
        int pointerId = 0;
        float ignoreBelowZ = 0.0f;
    };

    static constexpr int maxTouchTestColliders = 20;

    // Template values.
    unsigned touchLayerMask = ~0u;
    unsigned preferentialLayersForClosestTouch = 0;
    unsigned lowerPreferenceLayersForClosestTouch = 0;
    bool calculateClosestToTouch = false;
    bool additionalCamerasCalculateClosestToTouch = false;
    MainCameraLocation addMainCameraInList = MainCameraLocation::AtStart;
    std::vector<engine::Ref<engine::Camera>> additionalCameras;
    bool filterOutTouchesOverUI = true;

    void AddTouchHandler(TouchHandler& handler);
    // Cancels the handler's touches (its listeners hear of it), then drops it.
    void RemoveTouchHandler(TouchHandler& handler);
    // Drops a handler that is being destroyed, without any notice.
    void ForgetTouchHandler(TouchHandler& handler);
    void CancelAllTouches();

    void AddCameraAtStart(engine::Camera& camera);
    void AddCameraAtEnd(engine::Camera& camera);
    void RemoveCamera(engine::Camera& camera);
    // Touch-downs on colliders at this depth or deeper reach no handler until the end of the
    // dispatcher's next step.
    void IgnoreTouchDownNextFrame(int pointerId, float ignoreBelowZ);

    const std::vector<engine::Ref<engine::Camera>>& cameraList() const { return cameras; }
    engine::Camera* mainCamera() const { return mainCamera_.get(); }
    int touchHandlerCount() const;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StartTap(int fingerId, engine::Vector2 screenPosition);
    bool TryCamera(engine::Camera& camera, int fingerId, engine::Vector2 screenPosition);
    // Takes the best candidate of collidersList (see the closest-collider choice).
    int PickBestCandidate(engine::Vector2 worldPoint) const;
    bool TouchedCollider(engine::Collider2D* collider, int fingerId, engine::Vector2 screenPosition);
    bool StillRunning() const;
    void PruneHandlers();

    std::vector<engine::Collider2D*> collidersList;  // only within one tap
    std::vector<engine::Ref<TouchHandler>> touchHandlers;
    std::vector<engine::Ref<engine::Camera>> cameras;
    engine::Ref<engine::Camera> mainCamera_;
    std::vector<IgnoreTouch> ignoreTouches;
};
