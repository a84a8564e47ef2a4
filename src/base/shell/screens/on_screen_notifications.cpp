/*
 * Queues banner notifications and shows them one at a time over the playground. ShowNotification
 * only adds to the queue; Update takes the front entry when nothing is showing, builds its panel
 * with CreatePopup, and then steps it each frame through entering, waiting and leaving until Step
 * reports the end. Taps come back from the panel to NotificationClicked, which finds the
 * notification by its panel. Awake loads icons and builds one banner off screen in advance, kept
 * apart from the two working lists.
 */
#include "base/shell/screens/on_screen_notifications.h"

#include <algorithm>
#include <cmath>

#include "base/shell/managers/asset_folder.h"
#include "base/shell/screens/notification_panel.h"
#include "base/shell/screens/playground_screen_base.h"
#include "base/shell/screens/screen_links.h"
#include "base/shell/screens/screen_view.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

using engine::Ref;

namespace {

using NotificationID = OnScreenNotifications::NotificationID;
using NotificationAction = OnScreenNotifications::NotificationAction;

// The table in notificationInfo copies this list when it is first called, so that call must come
// after this file's globals are initialised.
const std::vector<std::string> kFoodItems = {"item_foodapple", "item_foodhotdog", "item_foodcookie",
                                             "item_foodpizza", "item_foodnugget"};

// The search resumes after the inserted text, so a replacement that contains the placeholder is
// not expanded again. The placeholder must not be empty, or the search would match everywhere and
// not finish.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

// Each row holds a title, a message, the action for a tap and that action's parameters. {0} stands
// for the amoeba's name and {1} for the caller's additional string. An ID needs a row here before
// ShowNotification accepts it.
const std::map<NotificationID, OnScreenNotifications::NotificationInfo>&
OnScreenNotifications::notificationInfo() {
    static const std::map<NotificationID, NotificationInfo> table = {
        {NotificationID::AmoebaIsBad,
         {"Amoebas are {1}!", "Clean up, play & buy toys", NotificationAction::LaunchStore, {""}}},
        {NotificationID::AmoebaGrowthSpurt, {"{0} has grown!", "", NotificationAction::Nothing, {""}}},
        {NotificationID::InsectSwarmWarning,
         {"Insect swarm warning!",
          "Clean up poo to avoid",
          NotificationAction::LaunchStore,
          {"item_poorobot", "item_toilet"}}},
        {NotificationID::InsectSwarm,
         {"Insect swarm!",
          "Get rid of insects and poo",
          NotificationAction::LaunchStore,
          {"item_poorobot", "item_toilet"}}},
        {NotificationID::ZuzeArrived,
         {"Zuze has arrived!", "Tap him to receive your gift!", NotificationAction::Nothing, {""}}},
        {NotificationID::NoFood,
         {"No food available!", "Buy food in the store", NotificationAction::LaunchStore, kFoodItems}},
        {NotificationID::AmoebaTooHungry,
         {"{1} too hungry to play!", "Tap food or buy in the store", NotificationAction::LaunchStore,
          kFoodItems}},
        {NotificationID::AmoebaIsDirty,
         {"Amoebas are {1}!",
          "Use soap or spray bottle",
          NotificationAction::LaunchStore,
          {"item_soap", "item_spraybottle"}}},
    };
    return table;
}

// These names double as icon names: LoadIcons gives an ID the banner sprite of exactly the same
// name, so renaming one here loses its icon. A value outside the cases comes back as its number.
std::string OnScreenNotifications::ToString(NotificationID id) {
    switch (id) {
        case NotificationID::AmoebaIsBad:
            return "AmoebaIsBad";
        case NotificationID::AmoebaGrowthSpurt:
            return "AmoebaGrowthSpurt";
        case NotificationID::InsectSwarmWarning:
            return "InsectSwarmWarning";
        case NotificationID::InsectSwarm:
            return "InsectSwarm";
        case NotificationID::ZuzeArrived:
            return "ZuzeArrived";
        case NotificationID::NoFood:
            return "NoFood";
        case NotificationID::AmoebaTooHungry:
            return "AmoebaTooHungry";
        case NotificationID::AmoebaIsDirty:
            return "AmoebaIsDirty";
    }
    return std::to_string(int(id));
}

engine::ui::RectOffset OnScreenNotifications::RectPadding::RectOffset() const {
    return {int(std::lround(left)), int(std::lround(right)), int(std::lround(top)), int(std::lround(bottom))};
}

// ---- the component

PlaygroundScreenBase* OnScreenNotifications::playground() const {
    return GetComponentInParent<PlaygroundScreenBase>(true);
}

// An ID without its own sprite gets no entry and falls back to the default icon in CreatePopup.
// Without an asset folder nothing is loaded.
void OnScreenNotifications::LoadIcons() {
    if (AssetFolder::Path().empty()) return;
    // Sprites go by their file name, without the folder.
    std::vector<SpriteAsset> icons = AssetFolder::LoadSprites("banners");
    for (const SpriteAsset& asset : icons)
        if (asset.name == "default") defaultIcon = asset.sprite;
    for (const auto& [id, info] : notificationInfo())
        for (const SpriteAsset& asset : icons)
            if (asset.name == ToString(id)) notificationSprites.push_back({id, asset.sprite});
}

void OnScreenNotifications::Awake() {
    // Icons that are already set are kept; loading happens only when there is neither a default
    // nor a list.
    if (!defaultIcon && notificationSprites.empty()) LoadIcons();
    if (!canvas)
        if (auto* above = GetComponentInParent<engine::ui::Canvas>(true))
            canvas = Ref<engine::ui::Canvas>(above);
    // Last, because the advance banner uses the icons and canvas found above.
    Preload();
}

// Builds a banner once ahead of need. It goes through the normal queue to get a filled-in
// notification, then is moved out of both lists so that Update does not show it and
// HasNotification does not take it for a duplicate of a real NoFood.
void OnScreenNotifications::Preload() {
    if (preloaded) return;
    preloaded = true;
    ShowNotification(NotificationID::NoFood, nullptr, "Preload");
    for (auto* list : {&notifications, &queuedNotifications})
        for (auto& n : *list) preloadedNotifications.push_back(n);
    notifications.clear();
    queuedNotifications.clear();
    // The preloading flag parks the panel at the view's right edge and silences missing-text
    // errors.
    for (auto& n : preloadedNotifications) n->CreatePopup(playground(), scaleNotifications, true);
}

void OnScreenNotifications::Update() {
    if (!preloadedNotifications.empty()) {
        // The warm-up banners go on the first frame; their panels never stay behind.
        if (preloadCount <= 1) {
            for (auto& n : preloadedNotifications) n->DestroyPanel();
            preloadedNotifications.clear();
        }
        // Counts down once a frame while the panels are held: from 3, they are destroyed on the
        // third frame, when the count is found at 1.
        --preloadCount;
    }

    // One thing at a time over the playground: a banner does not come over an open hint.
    PlaygroundScreenBase* shownOn = playground();
    const bool hintOpen = shownOn && shownOn->ShowsHint();
    // A stop or an open hint only holds back the queue; a banner already showing runs on to its
    // end.
    if (!stopShowingNotifications_ && !hintOpen && notifications.empty() && !queuedNotifications.empty()) {
        auto next = queuedNotifications.front();
        queuedNotifications.erase(queuedNotifications.begin());
        notifications.push_back(next);
        // The popup is built now and not when queued, so its text, scale and position follow the
        // current state.
        next->CreatePopup(playground(), scaleNotifications, false);
    }

    // Loops over a copy because finished entries are erased from notifications on the way, which
    // would invalidate the loop's iterators.
    auto showing = notifications;
    for (auto& n : showing) {
        if (n->Step()) continue;
        n->DestroyPanel();
        std::erase(notifications, n);
    }
}

// Identity is the ID plus the amoeba's object id, so the same message for two amoebas counts as
// two notifications. The additional string is not compared.
bool OnScreenNotifications::Matches(const Notification& n, NotificationID id, engine::ObjectId amoeba) {
    return n.notificationID == id && n.amoebaParam.id() == amoeba;
}

void OnScreenNotifications::ShowNotification(NotificationID id, engine::Component* amoebaParam,
                                             const std::string& additionalString) {
    auto row = notificationInfo().find(id);
    if (row == notificationInfo().end()) {
        engine::Log::Error("Could not find notification info or ID " + ToString(id));
        return;
    }
    // A repeat is dropped while the first one is queued, showing or still sliding out, and the
    // repeat's additional string is dropped with it.
    if (HasNotification(id, amoebaParam)) return;
    auto n = std::make_shared<Notification>();
    n->notificationID = id;
    n->notificationInfo = row->second;
    n->amoebaParam = Ref<engine::Component>(amoebaParam);
    n->additionalString = additionalString;
    n->owner = Ref<OnScreenNotifications>(this);
    queuedNotifications.push_back(std::move(n));
}

bool OnScreenNotifications::HasNotification(NotificationID id, engine::Component* amoebaParam) {
    engine::ObjectId amoeba = amoebaParam ? amoebaParam->id() : engine::ObjectId{};
    for (auto* list : {&notifications, &queuedNotifications})
        for (auto& n : *list)
            if (Matches(*n, id, amoeba)) return true;
    return false;
}

// A showing banner slides out and is erased later by Update, while queued entries go at once. With
// queuedOnly the showing one is left alone.
void OnScreenNotifications::RemoveNotification(NotificationID id, engine::Component* amoebaParam,
                                               bool queuedOnly) {
    engine::ObjectId amoeba = amoebaParam ? amoebaParam->id() : engine::ObjectId{};
    if (!queuedOnly)
        for (auto& n : notifications)
            if (Matches(*n, id, amoeba)) n->StartLeaving();
    std::erase_if(queuedNotifications, [&](const auto& n) { return Matches(*n, id, amoeba); });
}

// The scale is applied when a popup is built, so showing banners are removed without a slide and
// are not queued again. Queued ones pick up the new scale when their turn comes.
void OnScreenNotifications::ScaleNotifications(float scale) {
    scaleNotifications = scale;
    for (auto& n : notifications) n->DestroyPanel();
    notifications.clear();
}

// Formats each showing banner's text again and compares it with what was built. If "Bob has
// grown!" would now read "Max has grown!", the banner is replaced. Leaving banners are skipped,
// since they are on their way out.
void OnScreenNotifications::AmoebaRenamed() {
    std::vector<std::shared_ptr<Notification>> stale;
    for (auto& n : notifications)
        if (!n->exiting && (n->FormatText(n->notificationInfo.title, true) != n->title ||
                            n->FormatText(n->notificationInfo.message, true) != n->message))
            stale.push_back(n);
    for (auto& n : stale) {
        n->DestroyPanel();
        std::erase(notifications, n);
        // A new object starts with fresh entry and display state, where the old one may already
        // have arrived and used up part of its time.
        auto again = std::make_shared<Notification>();
        again->notificationID = n->notificationID;
        again->notificationInfo = n->notificationInfo;
        again->amoebaParam = n->amoebaParam;
        again->additionalString = n->additionalString;
        again->owner = n->owner;
        // At the front of the queue, so the corrected banner is the next one Update takes.
        queuedNotifications.insert(queuedNotifications.begin(), std::move(again));
    }
}

// The panel knows nothing of its notification, so the match is made by comparing panel addresses
// across both lists.
void OnScreenNotifications::NotificationClicked(NotificationPanel& panel) {
    std::shared_ptr<Notification> clicked;
    for (auto* list : {&notifications, &queuedNotifications}) {
        for (auto& n : *list)
            if (n->popupPanel.get() == &panel) {
                clicked = n;
                break;
            }
        if (clicked) break;
    }
    if (!clicked) {
        engine::Log::Error("No notification found for clicked panel: " + panel.gameObject().name());
        return;
    }
    switch (clicked->notificationInfo.action) {
        case NotificationAction::Nothing:
            return;
        case NotificationAction::LaunchStore: {
            const auto& items = clicked->notificationInfo.actionParameters;
            // One of the row's items is picked at random, such as soap or the spray bottle for
            // AmoebaIsDirty; an empty list gives an empty name.
            std::string item =
                items.empty() ? std::string() : items[size_t(engine::Random::Range(0, int(items.size())))];
            // The store hook may be unset; the banner then simply leaves.
            if (ScreenLinks::launchStore) ScreenLinks::launchStore(item);
            clicked->StartLeaving();
            return;
        }
    }
    // Reached only by an action value that has no case above.
    engine::Log::Error("No switch handler for action " +
                       std::to_string(int(clicked->notificationInfo.action)));
}

// ---- one notification

std::string OnScreenNotifications::Notification::FormatText(const std::string& text, bool preloading) const {
    // Text without placeholders is returned untouched, so it needs neither an amoeba nor an extra
    // string. A missing value is logged unless preloading, and the text is still produced with the
    // placeholder replaced by nothing: "{0} has grown!" becomes " has grown!".
    bool hasName = text.find("{0}") != std::string::npos;
    bool hasExtra = text.find("{1}") != std::string::npos;
    if (!hasName && !hasExtra) return text;
    std::string name;
    engine::Component* amoeba = amoebaParam.get();
    if (amoeba && ScreenLinks::amoebaName) name = ScreenLinks::amoebaName(*amoeba);
    if (!preloading && hasName && !amoeba)
        engine::Log::Error("Notification with ID " + ToString(notificationID) +
                           " requires amoebaParam to be set");
    if (!preloading && hasExtra && additionalString.empty())
        engine::Log::Error("Notification with ID " + ToString(notificationID) +
                           " requires additionalString to be set");
    std::string out = text;
    ReplaceAll(out, "{0}", name);
    ReplaceAll(out, "{1}", additionalString);
    return out;
}

// The y for the panel's top edge, above the playground's bottom padding. At scale 1 it comes to
// padding + margin + height: with padding 50, height 100, view width 1000 and a paddingFrac of
// 0.02, 50 + 50 + (40 + 100) / 2 = 170, leaving a 20-pixel margin below. It reads the panel's
// height and scale, so both must be set first.
float OnScreenNotifications::Notification::TargetY() const {
    NotificationPanel* panel = popupPanel.get();
    if (!panel) return 0.0f;
    float viewWidth = ScreenView::ViewWidth();
    float bottomPadding = 0.0f;
    if (PlaygroundScreenBase* p = amoebaPlayground.get()) bottomPadding = p->CurrentBottomPadding();
    float scale = panel->transform().localScale().y;
    float height = panel->PanelHeight();
    return bottomPadding + scale * height * 0.5f + (2.0f * paddingFrac * viewWidth + height) * 0.5f;
}

void OnScreenNotifications::Notification::CreatePopup(PlaygroundScreenBase* playground, float scale,
                                                      bool preloading) {
    amoebaPlayground = Ref<PlaygroundScreenBase>(playground);
    title = FormatText(notificationInfo.title, preloading);
    message = FormatText(notificationInfo.message, preloading);

    OnScreenNotifications* notifications = owner.get();
    // With the owner gone no panel is made, and the next Step reports the notification as
    // finished.
    if (!notifications) return;
    engine::Transform* parent =
        notifications->canvas ? &notifications->canvas->transform() : &notifications->transform();
    NotificationPanel& panel = NotificationPanel::Create(*parent);
    popupPanel = Ref<NotificationPanel>(panel);

    float viewWidth = ScreenView::ViewWidth();
    float viewHeight = ScreenView::ViewHeight();

    std::shared_ptr<engine::Sprite> icon = notifications->defaultIcon;
    for (auto& entry : notifications->notificationSprites)
        if (entry.notificationID == notificationID) {
            icon = entry.sprite;
            break;
        }
    if (icon) {
        const RectPadding& fractions =
            title.empty() && message.empty() ? iconPaddingWithoutText : iconPaddingWithText;
        // All four sides are fractions of the view width, cut to whole pixels so that the column's
        // size agrees with the integer insets passed beside it.
        RectPadding padding{std::trunc(fractions.left * viewWidth), std::trunc(fractions.right * viewWidth),
                            std::trunc(fractions.top * viewWidth), std::trunc(fractions.bottom * viewWidth)};
        // iconDimFrac sets the icon's height and the aspect its width: a 64 x 32 sprite at 100
        // pixels high is 200 wide. A sprite of zero height is treated as square.
        float aspect = icon->rect().height > 0 ? icon->rect().width / icon->rect().height : 1.0f;
        float dim = viewWidth * iconDimFrac;
        panel.AddIconColumn(icon, dim * aspect + padding.left + padding.right,
                            dim + padding.top + padding.bottom, padding.RectOffset());
    }
    int rightPadding = int(std::lround(viewHeight * textColumnRightPaddingFrac));
    // With both texts empty there is no text column and the icon stands alone. Font sizes are kept
    // at 1 or more on very small views.
    if (!title.empty() || !message.empty())
        panel.AddTextColumn(
            title, message, std::max(1, int(std::lround(viewWidth * notifications->titleSizeFrac))),
            std::max(1, int(std::lround(viewWidth * notifications->messageSizeFrac))), rightPadding);

    // A banner without an action does not react to taps.
    if (notificationInfo.action == NotificationAction::Nothing)
        if (auto* button = panel.FullPanelButton()) button->setEnabled(false);
    panel.onDismiss.AddListener(*notifications, &OnScreenNotifications::NotificationClicked);

    panel.ForceRebuildLayout();
    // Centres shorter text beside the icon by padding its top with half the difference: for an
    // icon column of 100 and text of 60, 20 pixels. The second layout pass is what applies the new
    // padding.
    if (panel.hasIconColumn() && panel.hasTextColumn() &&
        panel.IconColumnPreferredHeight() > panel.TextColumnHeight()) {
        int top = int((panel.IconColumnPreferredHeight() - panel.TextColumnHeight()) / 2.0f);
        panel.SetTextColumnPadding({0, rightPadding, top, 0});
        panel.ForceRebuildLayout();
    }

    // Scale comes after layout and before positioning, because TargetY below reads both the
    // laid-out height and this scale.
    panel.transform().setLocalScale({scale, scale, 1.0f});
    float x = viewWidth * 0.5f - panel.PanelWidth() * 0.5f;
    // Normally centred: at scale 1, a 400-pixel panel in a 1000-pixel view starts at x 300. A
    // preloaded one starts at the view's right edge, out of sight.
    panel.SetPositionRelativeToParentTopLeft(preloading ? viewWidth : x, TargetY(),
                                             NotificationPanel::AnimateDirection::Up, false);
}

// Runs one frame of the banner's life and returns false when it can be dropped: once its panel is
// gone or the slide out has ended.
bool OnScreenNotifications::Notification::Step() {
    NotificationPanel* panel = popupPanel.get();
    if (!panel) return false;
    // Stays set once reached, so a later change of target does not interrupt the countdown. It is
    // checked before the target update below, which may start the panel moving again.
    if (!panel->IsAnimating()) hasReachedTarget = true;
    // Follows changes in the playground's bottom padding; false lets the panel glide there instead
    // of jumping.
    if (!exiting && amoebaPlayground) panel->UpdateAnimationTargetY(TargetY(), false);
    if (!exiting) {
        if (!hasReachedTarget) return true;
        // Display time starts only after arrival and is unscaled, so slowing or stopping game time
        // does not prolong the banner.
        displayRemain -= engine::Time::unscaledDeltaTime();
        if (displayRemain < 0) StartLeaving();
        return true;
    }
    return panel->IsAnimating();
}

// Safe to repeat: a second call does not restart the slide. The exiting flag also stops Step from
// setting the target back to TargetY, which would pull the panel up again.
void OnScreenNotifications::Notification::StartLeaving() {
    if (exiting) return;
    exiting = true;
    if (NotificationPanel* panel = popupPanel.get()) panel->AnimateLeaveBottom();
}

void OnScreenNotifications::Notification::DestroyPanel() {
    if (NotificationPanel* panel = popupPanel.get()) engine::Destroy(panel->gameObject());
    // Clearing the handle makes another call do nothing, and Step then sees the notification as
    // finished.
    popupPanel.reset();
}
