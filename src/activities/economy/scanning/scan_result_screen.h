#pragma once
// What a redeemed code gave: one row per award (the items in the reply's order, then the coins,
// then the points), rows that bounce in one after another while the coin and point figures count
// up, fireworks, an award sound and the reply's texts; a reply without awards shows the
// no-awards panel. The back button and the back key return to the scan screen.

#include <string>
#include <vector>

#include "base/geometry/float_range.h"
#include "base/shell/screens/screen_base.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

class ScanResultAward;

class ScanResultScreen : public ScreenBase {
public:
    static constexpr const char* TemplateName = "ScanResultScreen";
    static constexpr const char* AwardRowTemplateName = "ScanResultAward";

    engine::Ref<engine::GameObject> hasAwardsContainer;
    engine::Ref<engine::GameObject> noAwardsContainer;
    engine::Ref<engine::GameObject> altContainer;
    engine::Ref<engine::ui::RectTransform> awardsListContainer;
    std::string scanResultAwardPrefab = AwardRowTemplateName;
    engine::Ref<engine::ui::Text> extraText;
    engine::Ref<engine::ui::Text> altText;
    engine::Ref<engine::ui::Text> noAwardsText;
    std::string sidebarURL;
    std::vector<engine::Ref<engine::GameObject>> showIfHasURL;
    std::vector<engine::Ref<engine::GameObject>> showIfNoURL;
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;
    bool makeFireworks = true;  // the screen makes its three fireworks when it wakes
    engine::Ref<engine::AudioSource> awardWonAudioSource;
    engine::Ref<engine::ui::Button> backButton;
    bool useWebView = false;
    bool webViewDidLoad = false;
    Range::FloatRange timeBetweenFireworks{0.1f, 0.3f};
    std::vector<engine::Ref<ScanResultAward>> awards;
    float awardsAnimateSeparation = 0.25f;
    // The rows a list shows without shrinking them.
    int rowsInView = 4;

    void AddCoinsAward(int coins);
    void AddPointsAward(int points);
    void AddAward(const std::string& sku, int count);
    void SetExtraText(const std::string& text);
    void SetAltText(const std::string& text);
    void ShowHasURL(bool hasURL);
    void OnBackButtonPressed();
    bool fireworksRunning() const { return fireworks_.IsRunning(); }

    void Awake() override;
    void Start() override;
    void Update() override;

    static void RegisterTemplate();

private:
    ScanResultAward* AddRow();
    void MakeFireworks();
    engine::Routine Fireworks();
    engine::RoutineHandle fireworks_;
};
