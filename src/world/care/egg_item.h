#pragma once
// The egg an amoeba lays into an egg nest. While it lies in the playground it develops: its
// hatching progress grows with wall-clock time and with every bit of dirt the player cleans off,
// and it gets dirtier with wall-clock time. It is drawn from a small render texture that blends
// the clean egg with a dirt image. Ready, in its nest and clean enough, it shakes; a tap then
// hatches the playground's hidden amoeba, leaves two shell halves and turns the nest into a bird
// nest.

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry/float_range.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/render/material_property_block.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "world/amoeba/life/screens/egg_details_source.h"
#include "world/playground/ball_items.h"

class AmoebaMaker;
class EggCrackedItem;
class EggNestItem;

class EggItem : public RollingBallItem {
public:
    static constexpr const char* SKU = "item_egg";

    EggItem() = default;
    EggItem(const EggItem&) = default;

    engine::Ref<EggNestItem> owningNest;
    std::shared_ptr<engine::Sprite> eggTexture, dirtyTexture;
    Clip crackClip, layClip;
    engine::DateTime layDate;
    engine::DateTime lastUpdate;
    double progress = 0;
    static constexpr const char* layDateKey = "lay";
    static constexpr const char* lastUpdateKey = "last";
    static constexpr const char* dirtinessKey = "dirt";
    static constexpr const char* progressKey = "prog";
    static constexpr float updateDuration = 1.0f;
    float updateRemain = 1;
    static constexpr int updateSaveCount = 3;
    int updateSaveRemain = 3;
    engine::Ref<AmoebaMaker> hatchedAmoeba;
    std::vector<engine::Ref<EggCrackedItem>> crackedItems;
    engine::Ref<AmoebaMaker> expellingFromAmoeba;
    static constexpr float expelForce = 500.0f;
    Range::FloatRange shakeTranslateRange{0, 1.25f};
    Range::FloatRange shakeDuration{0, 1};
    float shakeRemain = 0;
    std::vector<engine::Ref<AmoebaMaker>> ignoreAmoebas;
    engine::MaterialPropertyBlock propertyBlock;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    static constexpr int renderTextureDim = 256;
    double dirtiness = 0;
    double textureDirtiness = -std::numeric_limits<double>::infinity();
    static constexpr double dirtinessUpdateThreshold = double(0.01f);
    static constexpr double dirtinessForShaking = 0.25;
    static constexpr float maxDirtyAlpha = 0.3f;
    double lastDirtiness = 0;
    static constexpr double hoursForFullDirty = 2.0;
    static constexpr double progressPerFullClean = double(0.1f);
    static constexpr double progressPerHour = 1.0 / 48.0;
    static constexpr double maxTimeProgressHours = 24.0;
    int redrawCount = 0;  // how often the texture was drawn

    // The egg as the details screens read it. Its `progress` and `dirtiness` fields share their
    // names with the screens' questions, so the egg answers them through this member.
    const EggDetailsSource& detailsSource() const {
        details_.egg = this;  // a copied egg answers for itself, not for its original
        return details_;
    }

    // ---- Derived values
    std::shared_ptr<engine::RenderTexture> RenderTexture() const { return renderTexture; }
    void SetRenderTexture(std::shared_ptr<engine::RenderTexture> texture) {
        renderTexture = std::move(texture);
    }
    engine::CircleCollider2D* eggCollider() { return circleCollider(); }
    bool eggInNest() const { return eggInNest_; }
    void setEggInNest(bool inNest);
    float WorldRadius();
    // Ready, and in the player's own playground with room for the newborn.
    bool CanShake();
    bool IsShaking() { return eggInNest_ && CanShake() && dirtiness <= dirtinessForShaking; }
    bool IsTooDirty() const { return dirtiness > dirtinessForShaking; }
    bool HasAmoebaOverlap();

    // ---- Operations
    void UpdateProgressAndSave(bool forceSave);
    void IncreaseDirtiness(double seconds);
    void CleanEgg(float amount);
    void RedrawTextureIfRequired(bool force);
    void BlitTexture(const std::shared_ptr<engine::Sprite>& sprite, float alpha);
    EggCrackedItem* NewCrackedItem();
    EggCrackedItem* GetOtherCrackedItem(EggCrackedItem* item);
    bool HatchEgg();
    bool HatchAmoeba();
    void ExcludeFromAmoebas();
    bool ExcludeFromAmoeba(AmoebaMaker& amoeba, bool syncTransforms);
    void StartExpelling(AmoebaMaker& amoeba);
    void PlayLayClip();
    void EggLayed();
    void EndExpelling();
    void AddIgnoreAmoeba(AmoebaMaker& amoeba);
    void RemoveIgnoreAmoeba(AmoebaMaker& amoeba);
    bool IsIgnoringAmoeba(const AmoebaMaker& amoeba) const;
    void HandleTap();
    void LoadConfigString();
    void SaveConfigString();

    // ---- Steps and overrides
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void SetupForPlayground() override;
    void HandleSingleTap(TouchInfo& info) override;

protected:
    void OwnedInstanceInitialized() override;
    void PopulateIgnoreAmoebaCollisions(std::vector<engine::Ref<AmoebaMaker>>& ignoreList) override;

private:
    bool InPlaygroundMode();
    std::vector<AmoebaMaker*> ActiveAmoebas();
    void ApplyPropertyBlock();

    class Details final : public EggDetailsSource {
    public:
        double progress() const override { return egg ? egg->progress : 0.0; }
        float dirtiness() const override { return egg ? static_cast<float>(egg->dirtiness) : 0.0f; }
        bool eggInNest() const override { return egg && egg->eggInNest(); }
        std::shared_ptr<engine::Texture> RenderTexture() const override {
            return egg ? egg->RenderTexture() : nullptr;
        }
        const EggItem* egg = nullptr;
    };

    bool eggInNest_ = false;
    std::shared_ptr<engine::RenderTexture> renderTexture;
    mutable Details details_;
};
