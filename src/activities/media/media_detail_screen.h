#pragma once
// One gallery entry, large: its picture, its title (which the player may edit; a changed title is
// saved on leaving), its date and age caption, and buttons to delete it (after a question) and to
// share it. Certificates and videos are shared as their own files; paintings and photos as a
// freshly framed picture with their title and date.

#include <memory>
#include <string>

#include "activities/media/media_manager.h"
#include "activities/media/media_sharer.h"
#include "activities/media/media_viewer_entry.h"
#include "activities/media/simple_image_maker.h"
#include "base/shell/screens/screen_base.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

class MediaDetailScreen : public ScreenBase {
public:
    static constexpr const char* TemplateName = "MediaDetailScreen";
    static constexpr const char* ShareImageMakerTemplateName = "MediaShareImageMaker";

    std::string shareImageMaker = ShareImageMakerTemplateName;
    engine::Ref<MediaViewerEntry> mediaThumbnail;
    engine::Ref<engine::ui::Text> screenTitle;
    engine::Ref<engine::ui::InputField> titleInputField;
    engine::Ref<engine::ui::Text> dateText;
    engine::Ref<engine::ui::Text> additionalInfoText;
    engine::Ref<engine::ui::Button> shareButton, backButton, deleteButton;
    std::string dateFormat = MediaManager::dateFormat;
    std::string initialTitle;
    bool waitingForShare = false;

    const MediaManager::Entry& entry() const { return entry_; }
    // Refreshes the screen.
    void setEntry(MediaManager::Entry entry);
    void UpdateUIFromEntry();
    void OnBackButtonPressed();
    void OnDeleteButtonPressed();
    void OnShareButtonPressed();

    void Awake() override;
    void Update() override;

    // The last share's sharer (empty before the first).
    const std::shared_ptr<MediaSharer>& sharer() const { return sharer_; }

    static void RegisterTemplate();

private:
    void OnShareImageCaptured(SimpleImageMaker* maker, std::shared_ptr<engine::Texture2D> texture,
                              bool successful);
    void ShareFinished();

    MediaManager::Entry entry_;
    std::shared_ptr<MediaSharer> sharer_;
};
