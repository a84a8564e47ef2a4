#pragma once
// Banner notifications over the playground, one at a time: an icon, a title and a smaller
// message slide up from the bottom edge to just above the playground's bottom info panel, stay
// 4 s of unscaled time and slide back down. A notification is raised by id, optionally for one
// amoeba and with an extra text; one already showing or queued for the same amoeba is not
// raised again. Tapping a banner can open the store on a suggested item.
//
// Notifications hold handles to their amoeba, panel and playground, so any of them may be
// destroyed while a banner shows.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_offset.h"

class NotificationPanel;
class PlaygroundScreenBase;

class OnScreenNotifications : public engine::Component {
public:
    enum class NotificationID {
        AmoebaIsBad = 0,
        AmoebaGrowthSpurt = 1,
        InsectSwarmWarning = 2,
        InsectSwarm = 3,
        ZuzeArrived = 4,
        NoFood = 5,
        AmoebaTooHungry = 6,
        AmoebaIsDirty = 7,
    };
    enum class NotificationAction { Nothing = 0, LaunchStore = 1 };

    struct NotificationInfo {
        std::string title;
        std::string message;
        NotificationAction action = NotificationAction::Nothing;
        std::vector<std::string> actionParameters;  // suggested store items
    };

    struct NotificationSprite {
        NotificationID notificationID = NotificationID::AmoebaIsBad;
        std::shared_ptr<engine::Sprite> sprite;
    };

    // Fractions of the view width.
    struct RectPadding {
        float left = 0, right = 0, top = 0, bottom = 0;
        engine::ui::RectOffset RectOffset() const;
    };

    // One raised notification.
    class Notification {
    public:
        static constexpr float iconDimFrac = 0.06f;
        static constexpr float textColumnRightPaddingFrac = 0.01f;
        static constexpr float displayDuration = 4.0f;

        engine::Ref<PlaygroundScreenBase> amoebaPlayground;
        bool hasReachedTarget = false;
        RectPadding iconPaddingWithText{0.0025f, 0.01f, 0.0f, 0.0f};
        RectPadding iconPaddingWithoutText{0.0f, 0.0f, 0.0f, 0.0f};
        NotificationID notificationID = NotificationID::AmoebaIsBad;
        NotificationInfo notificationInfo;
        engine::Ref<engine::Component> amoebaParam;
        float displayRemain = displayDuration;
        engine::Ref<NotificationPanel> popupPanel;
        engine::Ref<OnScreenNotifications> owner;
        std::string title;
        std::string message;
        bool exiting = false;
        std::string additionalString;

        void CreatePopup(PlaygroundScreenBase* playground, float scale, bool preloading);
        // True while the notification stays; false once it is to be removed.
        bool Step();
        void StartLeaving();
        std::string FormatText(const std::string& text, bool preloading) const;
        float TargetY() const;
        void DestroyPanel();
    };

    static constexpr float paddingFrac = 0.015f;
    // The fixed table from id to title, message, tap action and suggested items.
    static const std::map<NotificationID, NotificationInfo>& notificationInfo();
    static std::string ToString(NotificationID id);

    OnScreenNotifications() = default;
    OnScreenNotifications(const OnScreenNotifications&) = default;

    std::shared_ptr<engine::Sprite> defaultIcon;
    std::vector<NotificationSprite> notificationSprites;
    engine::Ref<engine::ui::Canvas> canvas;
    // Font sizes of the title and the message line, as fractions of the view width.
    float titleSizeFrac = 0.034f;
    float messageSizeFrac = 0.026f;

    std::vector<std::shared_ptr<Notification>> notifications;  // showing
    std::vector<std::shared_ptr<Notification>> queuedNotifications;
    std::vector<std::shared_ptr<Notification>> preloadedNotifications;
    bool preloaded = false;
    float scaleNotifications = 1.0f;
    int preloadCount = 1;

    bool StopShowingNotifications() const { return stopShowingNotifications_; }
    void setStopShowingNotifications(bool stop) { stopShowingNotifications_ = stop; }

    void ShowNotification(NotificationID id, engine::Component* amoebaParam = nullptr,
                          const std::string& additionalString = "");
    bool HasNotification(NotificationID id, engine::Component* amoebaParam);
    void RemoveNotification(NotificationID id, engine::Component* amoebaParam, bool queuedOnly);
    void ScaleNotifications(float scale);
    // A banner is on the view (coming, staying or leaving).
    bool ShowsBanner() const { return !notifications.empty(); }
    // An amoeba was renamed: a banner on the view whose texts now read otherwise is made again
    // with them, from its start.
    void AmoebaRenamed();
    void NotificationClicked(NotificationPanel& panel);

    // The icons from the made asset folder (the default and one per id that has its own).
    void LoadIcons();

    // The playground this component sits under, if any.
    PlaygroundScreenBase* playground() const;

    void Awake() override;
    void Update() override;

private:
    static bool Matches(const Notification& n, NotificationID id, engine::ObjectId amoeba);
    void Preload();

    bool stopShowingNotifications_ = false;
};
