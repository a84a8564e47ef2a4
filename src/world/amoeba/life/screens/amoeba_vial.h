#pragma once
// A round glass that holds one live amoeba for display on a screen. The amoeba is moved under the
// vial, centred and paused, and goes back where it was when the vial lets it go. The vial draws
// through its own camera, tints its inner glass while pressed, shows a gender icon, a tag icon
// that grows in and shrinks away, an optional spinning coin, and a blocking overlay with a loader
// or an error message and a cancel button. It reports a completed tap and a long press.

#include <initializer_list>

#include "base/shell/input/touch_handler.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "world/amoeba/body/amoeba_object.h"

class AmoebaMaker;
class RotatingCoin;

class AmoebaVial : public AmoebaObject, public TouchHandler::Listener {
public:
    using AmoebaVialTouchEvent = engine::ui::Event<AmoebaVial*>;

    static constexpr const char* TemplateName = "AmoebaVial";
    // Registers TemplateName: glass, inner glass, collider, container, icons and overlay.
    static void RegisterTemplate();
    // Builds that template into `root`, for vials that add parts of their own.
    static void BuildTemplate(engine::GameObject& root);

    static constexpr float amoebaZOffset = -5.0f;
    static constexpr float vialZPosition = 0.0f;
    static constexpr float tagIconScaleSpeed = 8.0f;
    // The share of the radius a held amoeba may reach from the centre, so that a grown one stays
    // inside the rim too.
    static constexpr float heldAmoebaShare = 0.85f;

    // Template fields.
    engine::Ref<engine::CircleCollider2D> blockingOverlay;
    engine::Ref<engine::GameObject> loader;
    engine::Ref<engine::ui::Text> errorMessageText;
    engine::Ref<engine::ui::Text> errorMessageSubText;
    engine::Ref<engine::ui::Button> cancelButton;
    engine::Ref<engine::ui::Canvas> vialCanvas;
    bool layoutToTop = true;
    engine::Ref<engine::SpriteRenderer> innerVial;
    engine::Ref<RotatingCoin> rotatingCoin;
    engine::Ref<engine::CircleCollider2D> vialCollider;
    engine::Ref<engine::Transform> amoebaContainer;
    engine::Ref<engine::SpriteRenderer> genderIcon;
    engine::Ref<engine::SpriteRenderer> tagIcon;
    engine::Ref<engine::CircleCollider2D> tagIconCollider;

    AmoebaVialTouchEvent onClick;
    AmoebaVialTouchEvent onLongPress;
    engine::Color selectedColor{0.9f, 0.9f, 0.9f, 1.0f};
    engine::Color normalColor = engine::Color::white();
    engine::Vector3 scaleOutTagIconTarget{0.0001f, 0.0001f, 1.0f};
    int enableVialClicksNextFrame = -1;

    AmoebaVial() = default;
    AmoebaVial(const AmoebaVial& other);

    bool allowVialSelection() const { return _allowVialSelection; }
    void setAllowVialSelection(bool allow);
    engine::Camera* cam() const { return _cam.get(); }
    void setCam(engine::Camera* camera);
    bool showGender() const { return _showGender; }
    void setShowGender(bool show);
    AmoebaMaker* containedAmoeba() const { return _containedAmoeba.get(); }
    void setContainedAmoeba(AmoebaMaker* amoeba);
    bool vialSelected() const { return vialSelected_; }
    const engine::Vector3& initialAmoebaCenter() const { return initialAmoebaCenter_; }
    engine::Transform* containedAmoebaOriginalParent() const { return containedAmoebaOriginalParent_.get(); }
    bool scalingTagIcon() const { return scaleInTagIcon_ || scaleOutTagIcon_; }
    bool hasStarted() const { return started_; }

    float WorldRadius() const;
    engine::Vector3 TagIconTargetLocalScale() const;

    void SetContainedAmoeba(AmoebaMaker* amoeba, bool centerInVial, bool restoreCurrentAmoebaPosition);
    void CenterAmoeba();
    engine::Vector3 GetWorldCenterPositionForAmoeba() const;
    // Fits the vial into the rectangle, seen by the main camera and drawn by `vialCamera`; false
    // (nothing changed) for an empty rectangle.
    bool LayoutVial(engine::Camera* vialCamera, engine::ui::RectTransform* vialLocation);
    void SetRadius(float radius);
    // How many times wider the vial's camera must see for the held amoeba and its clothes to lie
    // within `share` of the vial's radius: 1 when they do already, 0 while no amoeba is drawn in
    // the vial yet.
    float ZoomToHold(float share);
    // Widens the camera that draws these vials until each holds its amoeba within
    // `heldAmoebaShare` of its radius; true when it widened, and the vials are to be laid out and
    // their amoebas centred again.
    static bool WidenCameraToHold(engine::Camera& camera, std::initializer_list<AmoebaVial*> vials);
    void SetVialLayer(int layer);
    void SelectVial(bool select);
    void UpdateVialColors();
    void UpdateGenderIcon();
    void ShowBlockingOverlay(bool show, bool showLoader, bool showCancelButton);
    void ShowErrorMessageAndBlockingOverlay(const std::string& errorMessage,
                                            const std::string& errorSubMessage);
    bool BlockingOverlayShown() const;
    void ScaleCoin(bool scaleIn);
    void SetAndShowTagIcon(bool show, std::shared_ptr<engine::Sprite> sprite);
    bool IsScreenPositionInVial(engine::Vector2 screenPos) const;

    bool HandleTouchDown(TouchHandler::TouchInfo& touch) override;
    bool HandleLongPress(TouchHandler::TouchInfo& touch) override;
    void HandleTouchMove(TouchHandler::TouchInfo& touch) override;
    void HandleTouchUp(TouchHandler::TouchInfo& touch) override;
    void HandleTouchCancel(TouchHandler::TouchInfo& touch) override;
    void HandleSingleTap(TouchHandler::TouchInfo&) override {}
    void HandleDoubleTap(TouchHandler::TouchInfo&) override {}

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void CancelVialTouches();

    bool _allowVialSelection = false;
    bool _showGender = true;
    engine::Ref<engine::Camera> _cam;
    engine::Ref<TouchCamera> touchCamera_;
    engine::Ref<AmoebaMaker> _containedAmoeba;
    engine::Ref<engine::Transform> containedAmoebaOriginalParent_;
    engine::Vector3 initialAmoebaCenter_{0.0f};
    bool vialSelected_ = false;
    bool scaleInTagIcon_ = false;
    bool scaleOutTagIcon_ = false;
    int scaleTagIconSkipFrames_ = 0;
    bool started_ = false;
};
