#pragma once
// The two screens of the egg nest. With an egg in the nest, EggDetailsScreen shows the egg turning
// slowly inside a ring of spinning stars, its hatching progress as an animated percentage bar and
// one message about what the egg needs. Without an egg, LayEggDetailsScreen shows the enclosure's
// first two amoebas side by side, each with a vial, a bar of its egg-laying skill and whether it
// can lay an egg yet. While babysitting, the egg screen opens without an egg.

#include <string>
#include <vector>

#include "base/shell/screens/screen_base.h"
#include "base/ui/input/animated_slider.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/material_property_block.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "world/amoeba/life/screens/egg_details_source.h"

class AmoebaMaker;
class AmoebaVial;

class EggDetailsScreen : public ScreenBase {
public:
    static constexpr const char* TemplateName = "EggDetailsScreen";
    static void RegisterTemplate();

    static constexpr const char* readyMessage = "Your egg is ready! Tap it to make it hatch!";
    static constexpr const char* dirtyMessage =
        "Your egg is dirty! Use the soap and spray bottle to clean it.";
    static constexpr const char* generalMessage =
        "Visit your egg frequently and keep it clean to help incubation.";
    static constexpr const char* readyButDirtyMessage =
        "Your egg is ready to hatch but needs to be cleaned first!";
    static constexpr const char* readyButDirtyAndNotInNestMessage =
        "Your egg is ready to hatch but needs to be placed in the nest and cleaned first!";
    static constexpr const char* readyButNotInNest =
        "Your egg is ready to hatch but needs to be placed in the nest first!";
    static constexpr float spiralSpeed = 7.0f;
    static constexpr float spiralSpeedFrac = 0.6f;
    static constexpr float eggTurnSpeed = 15.0f;

    // Template fields.
    engine::Ref<AnimatedSlider> progressSlider;
    engine::Ref<engine::ui::Text> messageText;
    std::vector<engine::Ref<engine::CircleCollider2D>> spiralStarColliders;
    engine::Ref<engine::CircleCollider2D> eggCollider;
    engine::Ref<engine::MeshRenderer> eggMeshRenderer;
    engine::Ref<engine::ui::RectTransform> eggPosition;
    engine::Ref<engine::ui::Image> readyImage;
    engine::Ref<engine::ui::Button> closeButton;
    // The camera that sees the egg and the stars, and the picture of it behind the texts; without
    // one the main camera is used.
    engine::Ref<engine::Camera> eggCamera;
    engine::Ref<engine::ui::RawImage> eggView;

    // Set by the opener; none while babysitting. The egg outlives the screen.
    const EggDetailsSource* eggItem = nullptr;

    std::string babySittingMessage = "Amoebas cannot lay or hatch an egg while babysitting.";
    std::string babySittingSubMessage;
    std::string globalSubMessage = "When your egg starts shaking you can tap it to hatch your new amoeba.";

    double EggProgress() const { return eggItem ? eggItem->progress() : 0.0; }
    // The message for the egg (or none), without the sub-message.
    static std::string MessageFor(const EggDetailsSource* egg);
    std::string FullMessage() const;

    void Layout();
    // Scales the collider's object so its circle fits the size on screen and moves it over the
    // rectangle.
    void PositionAndScaleToFit(engine::CircleCollider2D& collider, engine::Vector2 size);
    void CloseScreen();

    void AdjustedForBannerAds(float height) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    engine::MaterialPropertyBlock propertyBlock_;
    bool hasPropertyBlock_ = false;
    bool wasEnabled_ = false;
};

class LayEggDetailsPanel : public engine::Component {
public:
    engine::Ref<engine::Camera> vialCamera;
    engine::Ref<engine::ui::RectTransform> vialPosition;
    engine::Ref<AnimatedSlider> progressSlider;
    engine::Ref<engine::ui::Text> messageText;
    engine::Ref<engine::ui::Image> readyImage;
    std::string amoebaPrefab;
    std::string vialPrefab;

    engine::Ref<AmoebaMaker> templateAmoeba;
    engine::Ref<AmoebaVial> vial;
    engine::Ref<AmoebaMaker> displayAmoeba;
    bool amoebaPlaced = false;

    std::string tooYoung = "{0} is not old enough to lay an egg";
    std::string notReady = "{0} is not yet ready to lay an egg";
    std::string ready = "{0} is ready! Pet {1} when straining to help {1} lay an egg.";

    // The message and the bar's target for an amoeba of that name and pronoun.
    struct Readiness {
        std::string message;
        float target = 0.0f;
        bool ready = false;
    };
    Readiness ReadinessFor(bool oldEnough, float skill, const std::string& name,
                           const std::string& pronoun) const;

    void Start() override;
    void Update() override;
    void OnRectTransformDimensionsChange() override;
};

class LayEggDetailsScreen : public ScreenBase {
public:
    static constexpr const char* TemplateName = "LayEggDetailsScreen";
    static void RegisterTemplate();

    engine::Ref<LayEggDetailsPanel> leftPanel, rightPanel;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::Camera> vialCamera;
    engine::Ref<engine::ui::RawImage> vialView;

    // With one amoeba only the left panel shows.
    void setLeftAmoeba(AmoebaMaker* amoeba);
    void setRightAmoeba(AmoebaMaker* amoeba);
    void CloseScreen();

    void Awake() override;
    void Update() override;
};
