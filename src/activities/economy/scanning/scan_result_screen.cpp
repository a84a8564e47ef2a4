/*
 * Collects award rows, then presents them. The Add methods and the text setters are to be called
 * between Awake and Start, because Start looks at the list of rows once to choose the panel, start
 * the fireworks and the sound, and set off the row animations. Leaving by button or key goes
 * through one handler, which reports to analytics before it pops the screen. The award row is a
 * template of its own, instantiated by name for each award.
 */
#include "activities/economy/scanning/scan_result_screen.h"

#include <algorithm>
#include <map>

#include "activities/economy/scanning/bounce_in_animator.h"
#include "activities/economy/scanning/scan_result_award.h"
#include "base/analytics/amoeba_analytics.h"
#include "base/online_events/brick_client_manager.h"
#include "base/shell/components/placeholder_screen_layout.h"
#include "base/shell/managers/asset_folder.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;

void ScanResultScreen::Awake() {
    ScreenBase::Awake();
    if (isPreloading) return;
    for (ui::Canvas* canvas : gameObject().GetComponentsInChildren<ui::Canvas>(true))
        canvas->worldCamera = engine::Camera::main();
    if (ui::Button* back = backButton.get())
        back->onClick.AddListener(*this, &ScanResultScreen::OnBackButtonPressed);
    // Particle systems that were already listed are kept; the built-in ones are made only when the
    // list is empty.
    if (makeFireworks && particleSystems.empty()) MakeFireworks();
}

void ScanResultScreen::MakeFireworks() {
    // Made with the screen, not in its template: each particle system takes its seed from the
    // game's random numbers, which the start-up must leave as they are.
    auto spark = AssetFolder::LoadSprite("effects/firework_spark").sprite;
    const engine::Color colours[] = {{1.0f, 0.8f, 0.2f, 1}, {0.4f, 0.8f, 1.0f, 1}, {1.0f, 0.4f, 0.6f, 1}};
    const float places[] = {-30.0f, 0.0f, 30.0f};
    for (int i = 0; i < 3; ++i) {
        auto& firework = engine::GameObject::Create("Firework" + std::to_string(i + 1), &transform());
        // The fireworks stand side by side, with the middle one lower: the heights come out as 15,
        // 5 and 15.
        firework.transform().setPosition(engine::Vector3(places[i], 15.0f - 10.0f * float(i % 2), 0));
        auto& burst = firework.AddComponent<engine::ParticleSystem>();
        burst.looping = false;
        burst.playOnAwake = false;
        burst.duration = 0.1f;
        // 600 particles a second for 0.1 seconds makes about 60 per burst, which stays under the
        // cap of 80 set below.
        burst.rateOverTime = 600;
        burst.startSpeed = 30;
        burst.startLifetime = 0.9f;
        burst.startSize = 1.5f;
        burst.gravityModifier = 1.5f;
        burst.maxParticles = 80;
        burst.endSizeMultiplier = 0.2f;
        burst.startColor = colours[i];
        burst.simulationSpace = engine::ParticleSimulationSpace::World;
        // Without the spark picture the system keeps the material it has, and the burst still
        // plays.
        if (spark) {
            auto material = engine::Material::Create("Unlit/Texture");
            material->setMainTexture(spark->texture());
            burst.setSharedMaterial(material);
        }
        // The sound sits on the same object as its particle system, which is how Fireworks finds
        // it.
        auto& bang = firework.AddComponent<engine::AudioSource>();
        bang.setClip(AssetFolder::LoadClip("ui/firework"));
        bang.setPlayOnAwake(false);
        particleSystems.emplace_back(&burst);
    }
}

// Makes a row, lists it and lays out the whole list again, since one more row can change the
// height of the others. It returns null, and lists nothing, when the template gives no object or
// one without a ScanResultAward; the Add methods then drop the award.
ScanResultAward* ScanResultScreen::AddRow() {
    ui::RectTransform* list = awardsListContainer.get();
    engine::GameObject* row =
        engine::Templates::Instantiate(scanResultAwardPrefab, list ? &list->transform() : nullptr);
    ScanResultAward* award = row ? row->GetComponent<ScanResultAward>() : nullptr;
    if (!award) return nullptr;
    awards.emplace_back(award);
    // The rows stack from the top, each a share of the list's height.
    const float share =
        1.0f / static_cast<float>(std::max<size_t>(size_t(std::max(rowsInView, 1)), awards.size()));
    for (size_t i = 0; i < awards.size(); ++i)
        if (ScanResultAward* each = awards[i].get())
            ui::Place(each->gameObject(), {0.0f, 1.0f - share * float(i + 1)},
                      {1.0f, 1.0f - share * float(i)});
    return award;
}

void ScanResultScreen::AddCoinsAward(int coins) {
    if (ScanResultAward* row = AddRow()) row->SetCoinsAward(coins);
}

void ScanResultScreen::AddPointsAward(int points) {
    if (ScanResultAward* row = AddRow()) row->SetPointsAward(points);
}

void ScanResultScreen::AddAward(const std::string& sku, int count) {
    if (ScanResultAward* row = AddRow()) row->SetAward(sku, count);
}

void ScanResultScreen::SetExtraText(const std::string& text) {
    if (ui::Text* label = extraText.get()) label->setText(text);
}

void ScanResultScreen::SetAltText(const std::string& text) {
    if (ui::Text* label = altText.get()) label->setText(text);
}

// The two lists are switched in opposite directions. When useWebView is off, the argument has no
// effect: the first list is shown and the second hidden.
void ScanResultScreen::ShowHasURL(bool hasURL) {
    for (auto& object : showIfHasURL)
        if (engine::GameObject* go = object.get()) go->SetActive(hasURL || !useWebView);
    for (auto& object : showIfNoURL)
        if (engine::GameObject* go = object.get()) go->SetActive(!(hasURL || !useWebView));
}

void ScanResultScreen::Start() {
    ScreenBase::Start();
    if (isPreloading) return;
    BrickClientManager* client = BrickClientManager::Manager();
    // Without a client manager the device counts as short of memory. The alternative panel then
    // shows only if the web view was wanted in the first place.
    const bool fullFeatures = client && client->EnoughRamForFullFeatures();
    if (!fullFeatures && useWebView) {
        if (engine::GameObject* alt = altContainer.get()) alt->SetActive(true);
        ShowHasURL(false);
    } else if (engine::GameObject* alt = altContainer.get()) {
        alt->SetActive(false);
    }
    if (engine::GameObject* has = hasAwardsContainer.get()) has->SetActive(!awards.empty());
    if (engine::GameObject* none = noAwardsContainer.get()) none->SetActive(awards.empty());
    // Without rows there is nothing to celebrate, so the fireworks, the sound and the row
    // animations are left out.
    if (awards.empty()) return;
    fireworks_ = StartRoutine(Fireworks());
    if (engine::AudioSource* sound = awardWonAudioSource.get()) sound->Play();
    // Rows start awardsAnimateSeparation apart: at 0.25 the first starts at once and the third
    // after 0.5 seconds. A row added after this loop would get neither its bounce nor its count-up
    // from here.
    for (size_t i = 0; i < awards.size(); ++i)
        if (ScanResultAward* row = awards[i].get())
            row->StartAnimationWithDelay(awardsAnimateSeparation * static_cast<float>(i));
}

engine::Routine ScanResultScreen::Fireworks() {
    co_await engine::WaitSeconds(0.25f);
    // The draw empties a copy, so particleSystems keeps its entries.
    std::vector<engine::Ref<engine::ParticleSystem>> left = particleSystems;
    auto takeOne = [&left] {
        // The index must stay below the size, so the list may not be empty here; both callers
        // check that first. The reference is copied out before erase shifts the rest down.
        const int index = engine::Random::Range(0, static_cast<int>(left.size()));
        engine::Ref<engine::ParticleSystem> taken = left[size_t(index)];
        left.erase(left.begin() + index);
        return taken;
    };
    auto play = [](const engine::Ref<engine::ParticleSystem>& firework) {
        // The reference is resolved only now, after the wait, because the object may have gone in
        // the meantime.
        engine::ParticleSystem* system = firework.get();
        if (!system) return;
        system->Play();
        if (engine::AudioSource* bang = system->GetComponent<engine::AudioSource>()) bang->Play();
    };
    if (left.empty()) co_return;
    play(takeOne());
    while (!left.empty()) {
        engine::Ref<engine::ParticleSystem> next = takeOne();
        co_await engine::WaitSeconds(timeBetweenFireworks.RandomValueInRange());
        play(next);
    }
}

void ScanResultScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) OnBackButtonPressed();
}

void ScanResultScreen::OnBackButtonPressed() {
    // The row count is taken from the list itself, so a reply without awards is reported as 0.
    std::map<std::string, engine::AnalyticsValue> parameters = {
        {"ScanResultAwardsCount", static_cast<int64_t>(awards.size())},
        {"ScanResultWebViewLoaded", static_cast<int64_t>(webViewDidLoad ? 1 : 0)}};
    AmoebaAnalytics::CustomEvent("ScanResultExitEvent", &parameters);
    PopScreen(nullptr, false);
}

namespace {

void RegisterAwardRow() {
    engine::Templates::Register(ScanResultScreen::AwardRowTemplateName, [](engine::GameObject& root) {
        // The full-size placement is provisional; AddRow gives the row its share of the list.
        ui::Place(root, {0, 0}, {1, 1});
        auto& frame = ui::FillChild(root, "Frame", 4);
        if (auto sprite = AssetFolder::LoadSprite("ui/scan_result_row").sprite)
            frame.AddComponent<ui::Image>().sprite = sprite;
        else
            frame.AddComponent<ui::Image>().setColor(engine::Color(1, 1, 1, 0.85f));
        auto& picture = ui::Child(frame, "Image", {0.03f, 0.1f}, {0.2f, 0.9f});
        auto& image = picture.AddComponent<ui::Image>();
        image.preserveAspect = true;
        auto& text = ui::AddLabel(ui::Child(frame, "Text", {0.24f, 0.05f}, {0.97f, 0.95f}), "",
                                  {.size = 34,
                                   .color = engine::Color(0.16f, 0.2f, 0.22f, 1),
                                   .alignment = ui::TextAnchor::MiddleLeft});
        auto& audio = root.AddComponent<engine::AudioSource>();
        audio.setClip(AssetFolder::LoadClip("ui/count_up"));
        audio.setPlayOnAwake(false);
        // The sound loops because the length of the count-up depends on the figure; CountUp stops
        // it at the end.
        audio.setLoop(true);
        auto& award = root.AddComponent<ScanResultAward>();
        award.image = &image;
        award.text = &text;
        award.coinsAudio = &audio;
        award.animator = &root.AddComponent<BounceInAnimator>();
    });
}

}  // namespace

void ScanResultScreen::RegisterTemplate() {
    // The row template is registered along with the screen, as AddRow needs it by name.
    RegisterAwardRow();
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        engine::GameObject& content = PlaceholderScreenLayout::Build(root, "You Won!");
        const engine::Color ink(0.16f, 0.2f, 0.22f, 1);
        auto& has = ui::Child(content, "HasAwards", {0, 0}, {1, 1});
        auto& list = ui::Child(has, "AwardsList", {0.2f, 0.3f}, {0.8f, 0.84f});
        // This label belongs to the awards panel, so the extra text is hidden together with the
        // rows when there are no awards.
        auto& extra = ui::AddLabel(ui::Child(has, "ExtraText", {0.05f, 0.2f}, {0.95f, 0.29f}), "",
                                   {.size = 26, .color = ink});
        // It covers the same area as the awards panel; Start leaves just one of the two active.
        auto& none = ui::Child(content, "NoAwards", {0, 0}, {1, 1});
        auto& noAwards = ui::AddLabel(ui::Child(none, "NoAwardsText", {0.05f, 0.45f}, {0.95f, 0.65f}),
                                      "This code did not have any awards.", {.size = 32, .color = ink});
        auto& alt = ui::Child(content, "Alt", {0.05f, 0.1f}, {0.95f, 0.2f});
        auto& altText = ui::AddLabel(alt, "", {.size = 24, .color = ink});
        auto& backObject = ui::Child(content, "Back", {0.35f, 0.03f}, {0.65f, 0.12f});
        backObject.AddComponent<ui::Image>().setColor(engine::Color(0.22f, 0.71f, 0.29f, 1));
        auto& back = ui::AddButton(backObject, "OK", {.size = 30, .color = engine::Color::white()});
        auto& sound = engine::GameObject::Create("AwardSound", &root.transform());
        auto& awardSound = sound.AddComponent<engine::AudioSource>();
        awardSound.setClip(AssetFolder::LoadClip("ui/award_won"));
        awardSound.setPlayOnAwake(false);

        auto& screen = root.AddComponent<ScanResultScreen>();
        PlaceholderScreenLayout::ListBannerArea(screen, content);
        screen.hasAwardsContainer = &has;
        screen.noAwardsContainer = &none;
        screen.altContainer = &alt;
        screen.awardsListContainer = &ui::RectTransform::Of(list);
        screen.extraText = &extra;
        screen.altText = &altText;
        screen.noAwardsText = &noAwards;
        screen.awardWonAudioSource = &awardSound;
        screen.backButton = &back;
    });
}
