/*
 * Drives a mini game's leaderboard screens, from picking a board to showing its rows. Picking an
 * entry on the select panel makes or reuses the board panel, hands it the id and titles, shows it
 * and hides the select panel; closing the board fires its listeners, which destroy it and bring
 * the select panel back. Each list sends one backend request for its rows and one for the player's
 * rank, numbered so that late replies are dropped. Panels and the period dialog record the frame
 * they were shown in, which decides whether a back press is theirs. Callbacks hold references and
 * resolve them when they run, since a panel may be gone by then.
 */
#include "activities/minigames/mini_game_leaderboards.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "activities/minigames/mini_game_manager.h"
#include "activities/online/account_manager.h"
#include "base/analytics/amoeba_analytics.h"
#include "base/online_events/leaderboard_requests.h"
#include "base/shell/input/camera_manager.h"
#include "base/shell/screens/screen_manager.h"
#include "base/ui/layout/rect_transform_calculations.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/input/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/layout_utility.h"

namespace MiniGame {

namespace ui = engine::ui;

namespace {

// Falls back to the engine's own height when the camera manager reports zero or less, so that rows
// and buttons are not sized from an unset value.
float ScreenHeight() {
    return float(CameraManager::screenHeight() > 0 ? CameraManager::screenHeight()
                                                   : engine::Screen::height());
}

// A panel's canvas draws in screen space through the game's camera, one plane ahead of it.
void DrawThroughGameCamera(engine::Component& panel, MiniGameManager* manager, int sortingOrder) {
    auto* canvas = panel.GetComponent<ui::Canvas>();
    if (!canvas) return;
    canvas->setRenderMode(ui::RenderMode::ScreenSpaceCamera);
    if (manager) canvas->worldCamera = manager->camera;
    canvas->planeDistance = 1;
    // The select panel passes 10000 and the board 10001, so the board draws in front while both
    // are active.
    canvas->setSortingOrder(sortingOrder);
}

// Without a manager the item category is sent as an empty string. The item id is added only when
// given: the board's event carries it, the select panel's does not.
void ScreenEvent(const std::string& name, MiniGameManager* manager, const std::string* itemId = nullptr) {
    std::map<std::string, engine::AnalyticsValue> parameters{
        {"ParameterItemCategory", manager ? manager->analyticsGameID : std::string()}};
    if (itemId) parameters["ParameterItemId"] = *itemId;
    AmoebaAnalytics::CustomEvent(name, &parameters);
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

// A back key in the frame a panel came up belongs to whatever brought it up.
bool BackPressedSince(int64_t shownFrame) {
    // A panel shown in frame 500 ignores a press in frame 500 and takes one from frame 501 on. The
    // frame is tested first, so BackPressed is not even called in the frame of showing.
    return engine::Time::frameCount() != shownFrame && ScreenManager::BackPressed(nullptr);
}

}  // namespace

// ---- Rows

void MiniGameLeaderboardEntry::Awake() {
    // An element assigned by the template wins, then one found on this object; failing both, one
    // is added, so layout is set for the lines below.
    if (!layout.get()) {
        auto* element = GetComponent<ui::LayoutElement>();
        if (!element) element = &gameObject().AddComponent<ui::LayoutElement>();
        layout = *element;
    }
    const engine::ScreenOrientation orientation = engine::Screen::orientation();
    // Only the exact Portrait value takes the smaller fraction. A height of 1920 held upright
    // gives rows of 192; a height of 1080 in another orientation gives 162. The height is worked
    // out once here, so a later turn of the screen does not resize existing rows.
    const bool portrait = orientation == engine::ScreenOrientation::Portrait;
    const float height = ScreenHeight() * (portrait ? portraitScreenHeightFrac : screenHeightFrac);
    layout->setMinHeight(height);
    layout->setPreferredHeight(height);
}

void MiniGameLeaderboardEntry::SetValues(const std::string& userNameText, const std::string& userScore,
                                         const std::string& userRank, bool highlighted) {
    if (ui::Text* t = userName.get()) t->setText(userNameText);
    if (ui::Text* t = score.get()) t->setText(userScore);
    if (ui::Text* t = rank.get()) t->setText(userRank);
    if (ui::Image* image = background.get()) {
        // Only the alpha changes, so the background keeps the tint its template gave it.
        engine::Color color = image->color();
        color.a = highlighted ? highlightAlpha : 0.0f;
        image->setColor(color);
    }
}

// ---- Lists

void MiniGameLeaderboardPopulator::PopulateWithInfo(const std::string& id, bool global) {
    // Id and scope go in first because both requests read them from these members. Populate also
    // has to come before any rank is shown, since it resets hadError, which SetPlayerRank checks.
    leaderboardID = id;
    globalScope = global;
    if (ui::Text* t = playersRank.get()) t->setText("");
    Populate();
    GetPlayerRank();
}

void MiniGameLeaderboardPopulator::Populate() {
    SetShown(loader, true);
    SetShown(errorMessage, false);
    if (ui::Text* t = statsText.get()) t->setText(globalScope ? globalStatsLoading : socialStatsLoading);
    // The old rows go at once, not when the reply arrives, so one board's rows never stand under
    // another's title while loading.
    for (auto& entry : entries)
        if (MiniGameLeaderboardEntry* row = entry.get()) engine::Destroy(row->gameObject());
    entries.clear();
    isPopulated = false;
    hadError = false;

    // Raising the counter makes earlier requests stale. If fill 1 is still waiting when fill 2
    // starts, the reply carrying 1 no longer matches and adds no rows.
    const uint64_t request = ++rowsRequest_;
    engine::Ref<MiniGameLeaderboardPopulator> self(*this);
    // The same request serves both lists; social is simply the opposite of globalScope.
    LeaderboardDataRequest()
        .SetLeaderboardShortCode(leaderboardID)
        .SetEntryCount(numEntriesToRetrieve)
        .SetSocial(!globalScope)
        .SetDontErrorOnNotSocial(true)
        .Send([self, request](const LeaderboardDataResponse& reply) {
            MiniGameLeaderboardPopulator* list = self.get();
            // A stale reply must return before it touches the loader, because the newer request is
            // still running and its loader has to stay up.
            if (!list || request != list->rowsRequest_) return;
            SetShown(list->loader, false);
            if (reply.HasErrors) {
                engine::Log::Error(engine::StringFormat("Error retrieving leaderboard data for {0}: {1}",
                                                        list->leaderboardID, reply.Errors.dump()));
                // Set for a rank reply that comes later: SetPlayerRank keeps the label hidden
                // while this is true.
                list->hadError = true;
                SetShown(list->errorMessage, true);
                if (ui::Text* t = list->statsText.get())
                    t->setText(list->globalScope ? list->globalStatsFailed : list->socialStatsFailed);
                // The rank reply may have come first and shown the label already, so it is hidden
                // here as well.
                if (ui::Text* t = list->playersRank.get()) t->gameObject().SetActive(false);
                return;
            }
            list->isPopulated = true;
            // Either may be missing. Without a manager the player's score is not passed on;
            // without an account no row counts as the player's own.
            MiniGameManager* manager = list->GetComponentInParent<MiniGameManager>(true);
            const AccountManager* account = AccountManager::Manager();
            for (const LeaderboardDataRow& row : reply.Data) {
                const std::string rankText =
                    row.Rank ? engine::StringFormat("{0:N0}", *row.Rank) : std::string();
                std::string scoreText;
                int64_t scoreValue = 0;
                bool scoreIsNumber = false;
                // The score can be any JSON value. A string is taken as it is, because dump()
                // would put quotes around it; anything else is shown as its JSON text, so the
                // number 1500 reads 1500.
                if (auto found = row.ScriptData.find("score"); found != row.ScriptData.end()) {
                    if (found->is_string()) {
                        scoreText = found->get<std::string>();
                    } else {
                        scoreText = found->dump();
                    }
                    // Only a JSON integer is passed to the manager. A score stored as the string
                    // "1500" or as 12.5 is still shown in the row but not reported.
                    scoreIsNumber = found->is_number_integer();
                    if (scoreIsNumber) scoreValue = found->get<int64_t>();
                }
                // The test for an empty id keeps an account without one from matching rows whose
                // UserId is empty too.
                const bool own = account && !account->userId.empty() && row.UserId == account->userId;
                if (own) {
                    if (scoreIsNumber && manager)
                        manager->UpdateLeaderboardEntryFromServer(list->leaderboardID, scoreValue,
                                                                  row.Rank.value_or(-1));
                    // A missing rank becomes -1, which SetPlayerRank shows as not available. This
                    // and the separate rank request write the same label, so the later reply
                    // stands.
                    list->SetPlayerRank(row.Rank.value_or(-1));
                }
                ui::RectTransform* parent = list->container.get();
                engine::GameObject* made = engine::Templates::Instantiate(
                    list->entryPrefab, parent ? &parent->transform() : nullptr);
                // The player's own score and rank are handled above, so they get through even when
                // the row itself cannot be made.
                if (!made) continue;
                made->SetActive(true);
                if (auto* entry = made->GetComponent<MiniGameLeaderboardEntry>()) {
                    entry->SetValues(row.UserName, scoreText, rankText, own);
                    // Kept so that the next Populate can destroy this row.
                    list->entries.emplace_back(*entry);
                }
            }
            if (ui::Text* t = list->statsText.get()) {
                // Counts the rows in this reply, not everyone on the board. With the default
                // formats 1 gives "1 Friend", while 0 and 25 take the "s": "0 Friends", "25
                // Players".
                const size_t count = reply.Data.size();
                t->setText(engine::StringFormat(
                    list->globalScope ? list->globalStatsFormat : list->socialStatsFormat, int64_t(count),
                    std::string(count == 1 ? "" : "s")));
            }
        });
}

void MiniGameLeaderboardPopulator::GetPlayerRank() {
    // The label stays hidden until a rank arrives. If this request fails, only the player's own
    // row in the rows reply can bring it back.
    if (ui::Text* t = playersRank.get()) t->gameObject().SetActive(false);
    // Rank requests have their own counter, so asking for the rank alone does not make a pending
    // rows reply stale.
    const uint64_t request = ++rankRequest_;
    engine::Ref<MiniGameLeaderboardPopulator> self(*this);
    GetLeaderboardEntriesRequest()
        .SetLeaderboards({leaderboardID})
        .SetSocial(!globalScope)
        .Send([self, request](const BackendEventResponse& reply) {
            MiniGameLeaderboardPopulator* list = self.get();
            if (!list || request != list->rankRequest_) return;
            if (reply.HasErrors) {
                engine::Log::Error(engine::StringFormat(
                    "Error retrieving user's rank for leaderboard {0}, Global: {1}", list->leaderboardID,
                    std::string(list->globalScope ? "True" : "False")));
                return;
            }
            // The reply is keyed by leaderboard id. An entry of {"rank": 42} gives 42; a missing
            // entry, one that is no object, or a rank that is no integer leaves -1.
            int64_t rankValue = -1;
            auto entry = reply.ScriptData.find(list->leaderboardID);
            if (entry != reply.ScriptData.end() && entry->is_object())
                if (auto found = entry->find("rank"); found != entry->end() && found->is_number_integer())
                    rankValue = found->get<int64_t>();
            list->SetPlayerRank(rankValue);
        });
}

void MiniGameLeaderboardPopulator::SetPlayerRank(int64_t rankValue) {
    ui::Text* text = playersRank.get();
    if (!text) return;
    // With the default texts 42 reads "Your Rank: 42" and any negative value reads "Your Rank:
    // N/A". Zero counts as a rank.
    text->setText(rankValue < 0 ? playersRankNotAvailable
                                : engine::StringFormat(playersRankFormat, rankValue));
    // After a failed rows request the text is still updated, but the label stays hidden beside the
    // error message.
    text->gameObject().SetActive(!hadError);
}

// ---- Period dialog

void MiniGameLeaderboardTimePeriod::SetSelectedPeriod(TimePeriod period) {
    // Does not show or hide the dialog, so the board panel can set the highlight before opening
    // it.
    _selectedPeriod = period;
    UpdateSelectedPeriod();
}

void MiniGameLeaderboardTimePeriod::SelectTimePeriod(TimePeriod period) {
    SetSelectedPeriod(period);
    gameObject().SetActive(false);
}

void MiniGameLeaderboardTimePeriod::UpdateSelectedPeriod() {
    // A button's place in the vector is its period: 0 Today, 1 ThisWeek, 2 AllTime. An empty slot
    // is skipped but still holds its index, so the order must follow the enum.
    for (size_t i = 0; i < periodButtons.size(); ++i) {
        ui::Button* button = periodButtons[i].get();
        if (!button) continue;
        // The pressed colour is the base and is never written here, so repeated updates do not
        // fade it. A pressed alpha of 0.6 gives the chosen button 0.2, and the others become fully
        // transparent.
        engine::Color color = button->colors.pressedColor;
        color.a = int(i) == int(_selectedPeriod) ? color.a / 3.0f : 0.0f;
        button->colors.normalColor = color;
        // Same as the normal colour, so pointing at a button does not look like choosing it.
        button->colors.highlightedColor = color;
        button->RefreshColors();
    }
}

void MiniGameLeaderboardTimePeriod::Show() {
    // Stamped before activation, so that an Update in this same frame already sees the new value.
    shownFrame_ = engine::Time::frameCount();
    gameObject().SetActive(true);
}

void MiniGameLeaderboardTimePeriod::Update() {
    if (BackPressedSince(shownFrame_)) gameObject().SetActive(false);
}

// ---- Leaderboard panel

std::string MiniGameLeaderboard::TimePeriodName(TimePeriod period) {
    switch (period) {
        case TimePeriod::Today:
            return "Today";
        case TimePeriod::ThisWeek:
            return "This Week";
        default:
            return "All Time";
    }
}

void MiniGameLeaderboard::Awake() {
    if (auto* manager = GetComponentInParent<MiniGameManager>(true)) gameManager = *manager;
    // Needs gameManager from the line above, as the canvas takes its camera from there.
    DrawThroughGameCamera(*this, gameManager.get(), 10001);
    // Writes the initial period onto the button labels.
    SelectTimePeriod(selectedPeriod);
}

void MiniGameLeaderboard::SetLeaderboardInfo(const std::string& id, const std::string& shortTitle,
                                             const std::string& longTitle) {
    // With no subtitle, the single title line has to name the board in full, so it takes the long
    // title. Otherwise the title names the game and the subtitle carries the short title.
    if (!subTitle.get()) {
        if (ui::Text* t = title.get()) t->setText(longTitle);
    } else {
        if (ui::Text* t = title.get()) t->setText(gameManager.get() ? gameManager->gameName : std::string());
        subTitle->setText(shortTitle);
    }
    leaderboardID_ = id;
    leaderboardShortTitle_ = shortTitle;
    leaderboardLongTitle_ = longTitle;
    // Each list present sends a rows and a rank request, so one call starts up to four. Nothing is
    // reused for an id already shown, so calling again reloads the data.
    if (MiniGameLeaderboardPopulator* friends = socialPopulator.get()) friends->PopulateWithInfo(id, false);
    if (MiniGameLeaderboardPopulator* everyone = globalPopulator.get()) everyone->PopulateWithInfo(id, true);
    ScreenEvent("MiniGameLeaderboardScreen", gameManager.get(), &id);
}

void MiniGameLeaderboard::SelectTimePeriod(TimePeriod period) {
    selectedPeriod = period;
    for (auto& ref : timePeriodButtons)
        if (ui::Button* button = ref.get())
            if (auto* label = button->GetComponentInChildren<ui::Text>(true))
                label->setText(TimePeriodName(period));
}

void MiniGameLeaderboard::OnPeriodButtonPressed() {
    MiniGameLeaderboardTimePeriod* dialog = timePeriodDialog.get();
    if (!dialog) return;
    dialog->SetSelectedPeriod(selectedPeriod);
    dialog->Show();
}

void MiniGameLeaderboard::CloseLeaderboard() {
    gameObject().SetActive(false);
    // Listeners run from a copy, because one may change onClose or destroy this panel; the select
    // panel's LeaderboardClosed does the latter.
    auto listeners = onClose;
    for (auto& listener : listeners)
        if (listener) listener(this);
}

void MiniGameLeaderboard::Show() {
    shownFrame_ = engine::Time::frameCount();
    gameObject().SetActive(true);
}

void MiniGameLeaderboard::Update() {
    MiniGameLeaderboardTimePeriod* dialog = timePeriodDialog.get();
    // While the period dialog is open, this panel does not read the back key.
    if (dialog && dialog->gameObject().activeInHierarchy()) return;
    if (BackPressedSince(shownFrame_)) CloseLeaderboard();
}

// ---- Select panel

std::string MiniGameSelectLeaderboardEntry::leaderboardShortTitle() const {
    // The short title lives only in the text component. An entry without one returns an empty
    // string, and that is what the board panel then gets.
    const ui::Text* t = title.get();
    return t ? t->text() : std::string();
}

void MiniGameSelectLeaderboardEntry::setLeaderboardShortTitle(const std::string& text) {
    if (ui::Text* t = title.get()) t->setText(text);
}

void MiniGameSelectLeaderboardEntry::Awake() {
    if (!layout.get()) {
        auto* element = GetComponent<ui::LayoutElement>();
        if (!element) element = &gameObject().AddComponent<ui::LayoutElement>();
        layout = *element;
    }
    const float height = ScreenHeight();
    // An expanding entry gets no height here; DoLayout gives it the height of the reference rect
    // when the container is a horizontal row.
    if (!expandHeightToFitScrollRect) {
        layout->setMinHeight(height * screenHeightFrac);
        layout->setPreferredHeight(height * screenHeightFrac);
    }
    // The width is also a fraction of the screen's height, so the button's shape does not depend
    // on the aspect ratio. At a height of 1000 it is 370 wide and, when not expanding, 400 high.
    layout->setMinWidth(height * screenWidthFrac);
    layout->setPreferredWidth(height * screenWidthFrac);
}

void MiniGameSelectLeaderboardEntry::SetValues(const std::string& id, const std::string& shortTitle,
                                               const std::string& longTitle,
                                               std::shared_ptr<engine::Sprite> picture) {
    leaderboardID_ = id;
    setLeaderboardShortTitle(shortTitle);
    leaderboardLongTitle_ = longTitle;
    if (ui::Image* i = image.get()) i->sprite = std::move(picture);
}

void MiniGameSelectLeaderboard::Awake() {
    if (auto* manager = GetComponentInParent<MiniGameManager>(true)) gameManager = *manager;
    DrawThroughGameCamera(*this, gameManager.get(), 10000);
}

void MiniGameSelectLeaderboard::Start() {
    DoLayout();
}

void MiniGameSelectLeaderboard::SetTitle(const std::string& titleText, const std::string& subTitleText) {
    // Without a subtitle both texts share the title line, joined by a space.
    if (ui::Text* s = subTitle.get()) {
        if (ui::Text* t = title.get()) t->setText(titleText);
        s->setText(subTitleText);
    } else if (ui::Text* t = title.get()) {
        t->setText(titleText + " " + subTitleText);
    }
}

void MiniGameSelectLeaderboard::AddEntry(const std::string& id, const std::string& shortTitle,
                                         const std::string& longTitle,
                                         std::shared_ptr<engine::Sprite> picture) {
    ui::RectTransform* parent = container.get();
    engine::GameObject* made =
        engine::Templates::Instantiate(entryPrefab, parent ? &parent->transform() : nullptr);
    if (!made) return;
    made->SetActive(true);
    auto* entry = made->GetComponent<MiniGameSelectLeaderboardEntry>();
    if (!entry) return;
    entry->SetValues(id, shortTitle, longTitle, std::move(picture));
    // The click comes long after this call, so the listener holds references and does nothing if
    // the panel or the entry has gone.
    engine::Ref<MiniGameSelectLeaderboard> self(*this);
    engine::Ref<MiniGameSelectLeaderboardEntry> picked(*entry);
    if (ui::Button* button = entry->button.get())
        button->onClick.AddListener([self, picked] {
            MiniGameSelectLeaderboard* panel = self.get();
            MiniGameSelectLeaderboardEntry* e = picked.get();
            if (panel && e) panel->LaunchLeaderboard(*e);
        });
    entries.emplace_back(*entry);
    // Layout waits for LateUpdate, so adding ten entries in a row costs one pass instead of ten.
    requiresPaddingAdjustment = true;
}

void MiniGameSelectLeaderboard::RemoveAllEntries() {
    for (auto& entry : entries)
        if (MiniGameSelectLeaderboardEntry* e = entry.get()) engine::Destroy(e->gameObject());
    // Cleared at once because DoLayout takes the grid's row count from entries.size(); old
    // references would leave room for buttons that are gone.
    entries.clear();
    requiresPaddingAdjustment = true;
}

void MiniGameSelectLeaderboard::Show() {
    shownFrame_ = engine::Time::frameCount();
    gameObject().SetActive(true);
    // Sent on each Show. Coming back from a board goes through LeaderboardClosed, which activates
    // the panel directly and sends no event.
    ScreenEvent("MiniGameSelectLeaderboardScreen", gameManager.get());
}

void MiniGameSelectLeaderboard::CloseLeaderboards() {
    gameObject().SetActive(false);
    auto listeners = onClose;
    for (auto& listener : listeners)
        if (listener) listener(this);
}

void MiniGameSelectLeaderboard::LaunchLeaderboard(MiniGameSelectLeaderboardEntry& entry) {
    if (!leaderboard.get()) {
        // Made under this panel's parent, not under the panel itself, which is deactivated below
        // and would hide a child along with it.
        engine::GameObject* made = engine::Templates::Instantiate(leaderboardPrefab, transform().parent());
        auto* panel = made ? made->GetComponent<MiniGameLeaderboard>() : nullptr;
        if (!panel) {
            engine::Log::Error("The leaderboard template " + leaderboardPrefab +
                               " makes no leaderboard panel");
            // On failure the stray object is removed and the select panel stays up, so the player
            // is not left without a screen.
            if (made) engine::Destroy(*made);
            return;
        }
        engine::Ref<MiniGameSelectLeaderboard> self(*this);
        // Added only when the panel is made, so reusing an existing board does not register the
        // listener twice.
        panel->onClose.push_back([self](MiniGameLeaderboard* closed) {
            if (MiniGameSelectLeaderboard* select = self.get()) select->LeaderboardClosed(closed);
        });
        leaderboard = *panel;
    }
    // Filled before it is shown, so the board comes up with its own titles and loading texts.
    leaderboard->SetLeaderboardInfo(entry.leaderboardID(), entry.leaderboardShortTitle(),
                                    entry.leaderboardLongTitle());
    leaderboard->Show();
    gameObject().SetActive(false);
}

void MiniGameSelectLeaderboard::LeaderboardClosed(MiniGameLeaderboard* closed) {
    // The next pick makes a new panel: the closed one goes, so that hidden panels do not pile up.
    if (closed) engine::Destroy(closed->gameObject());
    // Emptied so that the next LaunchLeaderboard makes a fresh board.
    leaderboard = nullptr;
    // The back press that closed the board belongs to this very frame; without the new stamp,
    // Update could take it again and close this panel too.
    shownFrame_ = engine::Time::frameCount();
    gameObject().SetActive(true);
}

void MiniGameSelectLeaderboard::Update() {
    if (BackPressedSince(shownFrame_)) CloseLeaderboards();
}

void MiniGameSelectLeaderboard::LateUpdate() {
    const engine::Vector2 size = ui::RectTransform::Of(gameObject()).rect().size();
    const ui::RectTransform* reference = containerSizeReference.get();
    // The reference's width is watched on its own, as it can change while the panel's size does
    // not. lastSize_ starts at -1, -1, so the first pass normally lays out.
    if (requiresPaddingAdjustment || size != lastSize_ ||
        (reference && reference->rect().width != lastWidthForPadding)) {
        lastSize_ = size;
        DoLayout();
    }
}

void MiniGameSelectLeaderboard::DoLayout() {
    // Cleared ahead of the early return, so a panel lacking its container or reference does not
    // ask again every frame.
    requiresPaddingAdjustment = false;
    ui::RectTransform* reference = containerSizeReference.get();
    ui::RectTransform* box = container.get();
    if (!reference || !box) return;
    const engine::Rect inParent = RectTransformCalculations::RectTransformInParent(*reference, false);
    if (auto* row = box->GetComponent<ui::HorizontalLayoutGroup>()) {
        lastWidthForPadding = reference->rect().width;
        float sum = 0;
        for (auto& ref : entries) {
            MiniGameSelectLeaderboardEntry* entry = ref.get();
            if (!entry) continue;
            // The height comes from the reference rect, so these entries fill the visible strip
            // from top to bottom.
            if (entry->expandHeightToFitScrollRect && entry->layout.get()) {
                entry->layout->setMinHeight(reference->rect().height);
                entry->layout->setPreferredHeight(reference->rect().height);
            }
            sum += ui::LayoutUtility::GetPreferredSize(ui::RectTransform::Of(entry->gameObject()), 0);
        }
        // Half of the spare width on each side centres the row: 1000 available and entries adding
        // up to 740 give 130 left and right. When the entries are wider, the result is held at 0,
        // as a negative padding would push the first one out of view.
        const int side = int(std::max((inParent.width - sum) * 0.5f, 0.0f));
        row->padding.left = side;
        row->padding.right = side;
        // The padding fields were written directly, so the rebuild is asked for here.
        ui::LayoutRebuilder::MarkLayoutForRebuild(*box);
    } else if (auto* grid = box->GetComponent<ui::GridLayoutGroup>()) {
        const float width = reference->rect().width;
        lastWidthForPadding = width;
        // Two columns share the width with three equal gaps: left, middle and right. A width of
        // 1000 gives gaps of 50 and cells of 425, and 3 * 50 + 2 * 425 fills it exactly. Rounding
        // down keeps the sum from exceeding the width, which could push the second column onto a
        // new row.
        const float c = std::floor(0.05f * width);
        const float d = std::floor((width - 3 * c) * 0.5f);
        grid->cellSize = {d, 1.2f * d};
        grid->spacing = {c, c};
        // Rounds up, so five entries take three rows.
        const int rows = int((entries.size() + 1) / 2);
        // Rows have one gap fewer than their number, and the max keeps an empty list from counting
        // -1 gaps. Three rows of 510 with two gaps of 50 use 1630.
        const float used = 1.2f * d * float(rows) + c * float(std::max(rows - 1, 0));
        // With 1801 available and 1630 used, 85 goes above and below. Content taller than the
        // space gets 0 and starts at the top edge.
        const int vertical = int(std::max((inParent.height - used) * 0.5f, 0.0f));
        grid->padding.top = vertical;
        grid->padding.bottom = vertical;
        grid->padding.left = int(c);
        grid->padding.right = int(c);
        ui::LayoutRebuilder::MarkLayoutForRebuild(*box);
    }
}

}  // namespace MiniGame
