/*
 * Builds a screen around one media entry and runs its edit, delete and share actions. Setting an
 * entry refills the widgets and records the title that leaving later compares against. A share
 * takes one of two routes: the entry's stored file goes straight to a sharer, or an off-screen
 * camera layout first renders a picture and hands it back through a capture callback. Both routes
 * lock the share button at the start and must end in ShareFinished, which unlocks it. Callbacks
 * that may outlive the screen hold a reference and test it before use.
 */
#include "activities/media/media_detail_screen.h"

#include "activities/media/media_screen_frame.h"
#include "base/shell/screens/dialog_box.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/render/render_texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;

namespace {

using media_screen::kInk;

// The framing of a shared painting or photo: the picture over its title and date, one pixel of
// the picture to the layout's unit (the maker sizes both to the picture).
void RegisterShareImageMaker() {
    // Both RegisterTemplate and the share button call this function, so a repeated call has to do
    // nothing.
    if (engine::Templates::Has(MediaDetailScreen::ShareImageMakerTemplateName)) return;
    engine::Templates::Register(MediaDetailScreen::ShareImageMakerTemplateName, [](engine::GameObject& root) {
        auto& camera = root.AddComponent<engine::Camera>();
        camera.orthographic = true;
        // Half the view height: 256 gives a view 512 units tall, matching the 512-unit canvas and
        // the 512-pixel texture below.
        camera.orthographicSize = 256.0f;
        camera.backgroundColor = engine::Color(1.0f, 0.98f, 0.92f, 1.0f);
        camera.targetTexture = engine::RenderTexture::Create(512, 512, 24);
        auto& maker = root.AddComponent<SimpleImageMaker>();
        maker.useAlpha = false;
        auto& canvasObject = engine::GameObject::Create("Layout", &root.transform());
        auto& canvas = canvasObject.AddComponent<ui::Canvas>();
        canvas.setRenderMode(ui::RenderMode::WorldSpace);
        canvas.worldCamera = &camera;
        ui::RectTransform::Of(canvasObject).setSizeDelta(engine::Vector2(512.0f));
        // Moved 10 units along z from the camera; at zero the layout would lie in the camera's own
        // plane.
        canvasObject.transform().setLocalPosition(engine::Vector3(0, 0, 10));
        auto& imageObject = ui::Child(canvasObject, "Picture", {0.04f, 0.2f}, {0.96f, 0.97f});
        auto& image = imageObject.AddComponent<ui::Image>();
        image.preserveAspect = true;
        maker.mainImage = &image;
        maker.titleText = &ui::AddLabel(ui::Child(canvasObject, "Title", {0.04f, 0.09f}, {0.96f, 0.19f}), "",
                                        {.size = 28, .color = kInk, .fontStyle = engine::FontStyle::Bold});
        maker.dateText = &ui::AddLabel(ui::Child(canvasObject, "Date", {0.04f, 0.01f}, {0.96f, 0.09f}), "",
                                       {.size = 22, .color = kInk});
        // Kept inactive so that OnShareButtonPressed can set the entry and the capture listener
        // before it switches the instance on.
        root.SetActive(false);
    });
}

}  // namespace

void MediaDetailScreen::setEntry(MediaManager::Entry entry) {
    entry_ = std::move(entry);
    UpdateUIFromEntry();
}

// A null entry is allowed and blanks the texts.
void MediaDetailScreen::UpdateUIFromEntry() {
    const MediaManager::MediaEntry* e = entry_.get();
    if (ui::Text* t = screenTitle.get()) t->setText(e ? e->GetDescriptiveString() : "");
    // The baseline for OnBackButtonPressed. It is taken from the entry on each refresh, so a title
    // typed but not yet saved is replaced along with it.
    initialTitle = e ? e->title : "";
    if (MediaViewerEntry* thumbnail = mediaThumbnail.get()) thumbnail->setEntry(entry_);
    if (ui::InputField* field = titleInputField.get()) field->SetTextWithoutNotify(initialTitle);
    if (ui::Text* t = dateText.get()) t->setText(e ? e->dateCreated.ToString(dateFormat) : "");
    if (ui::Text* t = additionalInfoText.get()) t->setText(e ? e->GetAgeString() : "");
}

void MediaDetailScreen::Awake() {
    ScreenBase::Awake();
    // A preloading instance gets no listeners, and Update ignores the back key for it as well.
    if (isPreloading) return;
    if (ui::Button* back = backButton.get())
        back->onClick.AddListener(*this, &MediaDetailScreen::OnBackButtonPressed);
    if (ui::Button* share = shareButton.get())
        share->onClick.AddListener(*this, &MediaDetailScreen::OnShareButtonPressed);
    if (ui::Button* remove = deleteButton.get())
        remove->onClick.AddListener(*this, &MediaDetailScreen::OnDeleteButtonPressed);
}

void MediaDetailScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    // The topmost test keeps a back press from closing this screen while another one, such as the
    // delete question, lies over it.
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) OnBackButtonPressed();
}

void MediaDetailScreen::OnBackButtonPressed() {
    ui::InputField* field = titleInputField.get();
    // Only a real difference is written: "Lake" changed to "Lake 2" is saved, while "Lake" edited
    // and then restored is not.
    if (entry_ && field && field->text() != initialTitle) {
        entry_->title = field->text();
        entry_->Save(UploadPriority::Low);
    }
    PopScreen(nullptr, false);
}

void MediaDetailScreen::OnDeleteButtonPressed() {
    if (!entry_) return;
    DialogBox* dialog = CreateDialogBox(this, "Permanently delete " + entry_->GetDescriptiveString() + "?",
                                        "Yes", "No", true);
    if (!dialog) return;
    // The answer comes after this function has returned, when the screen may already be gone, so
    // the handler goes through a reference rather than a bare pointer.
    engine::Ref<MediaDetailScreen> self(this);
    if (ui::Button* yes = dialog->buttonYes.get())
        yes->onClick.AddListener([self] {
            MediaDetailScreen* screen = self.get();
            if (!screen) return;
            if (MediaManager* media = MediaManager::Manager()) media->DeleteEntry(screen->entry_);
            // Pops directly instead of through OnBackButtonPressed, which could save an edited
            // title to the entry just deleted.
            screen->PopScreen(nullptr, false);
        });
}

void MediaDetailScreen::OnShareButtonPressed() {
    // One share at a time: a second press is ignored until ShareFinished clears the flag.
    if (waitingForShare || !entry_) return;
    waitingForShare = true;
    if (ui::Button* share = shareButton.get()) share->setInteractable(false);
    const MediaManager::MediaType type = entry_->mediaType;
    if (!MediaManager::ShouldShareWithTitleAndDate(type)) {
        // Held in a member so that the sharer stays alive after this function returns; the next
        // share replaces it.
        sharer_ = std::make_shared<MediaSharer>();
        engine::Ref<MediaDetailScreen> self(this);
        sharer_->DoShare(
            MediaManager::GetSharingString(type, entry_->amoebaGUIDs), entry_->GetFullPath(), nullptr,
            MediaManager::TypeName(type),
            [self](MediaSharer&) {
                if (MediaDetailScreen* screen = self.get()) screen->ShareFinished();
            },
            true);
        return;
    }
    RegisterShareImageMaker();
    engine::GameObject* object = engine::Templates::Instantiate(shareImageMaker);
    SimpleImageMaker* maker = object ? object->GetComponent<SimpleImageMaker>() : nullptr;
    // Without a maker no capture will ever report back, so the instance is removed and the button
    // unlocked here.
    if (!maker) {
        if (object) engine::Destroy(*object);
        ShareFinished();
        return;
    }
    // Out of every camera's view but its own.
    object->transform().setPosition(engine::Vector3(-5000, -5000, 0));
    maker->mediaEntry = entry_;
    maker->onCaptured.AddListener(*this, &MediaDetailScreen::OnShareImageCaptured);
    // Activation comes last, once the maker has its entry and its listener.
    object->SetActive(true);
}

void MediaDetailScreen::OnShareImageCaptured(SimpleImageMaker*, std::shared_ptr<engine::Texture2D> texture,
                                             bool successful) {
    // The entry is tested again because the capture arrives later than the press that started it;
    // a failed capture ends the share with no sheet shown.
    if (!successful || !texture || !entry_) {
        ShareFinished();
        return;
    }
    // The reverse of the file route: the path is empty and the texture carries the picture.
    sharer_ = std::make_shared<MediaSharer>();
    engine::Ref<MediaDetailScreen> self(this);
    // The sheet takes the picture's pixels at once; the screen keeps no copy of it.
    sharer_->DoShare(
        MediaManager::GetSharingString(entry_->mediaType, entry_->amoebaGUIDs), "", std::move(texture),
        MediaManager::TypeName(entry_->mediaType),
        [self](MediaSharer&) {
            if (MediaDetailScreen* screen = self.get()) screen->ShareFinished();
        },
        true);
}

// The common end of a share, reached on completion and on the early failures alike.
void MediaDetailScreen::ShareFinished() {
    waitingForShare = false;
    if (ui::Button* share = shareButton.get()) share->setInteractable(true);
}

void MediaDetailScreen::RegisterTemplate() {
    // The builder below instantiates this template by name, so it has to be registered before a
    // screen is built.
    MediaViewerEntry::RegisterTemplate();
    RegisterShareImageMaker();
    if (engine::Templates::Has(TemplateName)) return;
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        MediaDetailScreen* built = nullptr;
        const media_screen::Frame frame = media_screen::Build(root, "", built);
        MediaDetailScreen& screen = *built;
        engine::GameObject& content = frame.content;
        screen.screenTitle = &frame.title;
        engine::GameObject* thumbnailObject =
            engine::Templates::Instantiate(MediaViewerEntry::TemplateName, &content.transform());
        if (thumbnailObject) {
            ui::RectTransform& rect = ui::RectTransform::Of(*thumbnailObject);
            // With zero offsets the anchors alone set the rectangle: 0.62 - 0.05 gives 57% of the
            // content's width, leaving the column from 0.65 onward to the text and buttons.
            rect.setAnchorMin({0.05f, 0.12f});
            rect.setAnchorMax({0.62f, 0.86f});
            rect.setOffsetMin({0.0f, 0.0f});
            rect.setOffsetMax({0.0f, 0.0f});
            auto* thumbnail = thumbnailObject->GetComponent<MediaViewerEntry>();
            thumbnail->scaleMode = MediaManager::ScaleMode::AspectFit;
            // The picture is for display only here, so it does not react to clicks.
            thumbnail->clickable = false;
            if (auto* picture = thumbnail->thumbnailImage.get()) picture->preserveAspect = true;
            screen.mediaThumbnail = thumbnail;
        }
        auto& inputObject = ui::Child(content, "TitleField", {0.65f, 0.72f}, {0.97f, 0.8f});
        inputObject.AddComponent<ui::Image>().setColor(engine::Color::white());
        auto& inputText =
            ui::AddLabel(ui::FillChild(inputObject, "Text", 8), "", {.size = 28, .color = kInk});
        auto& input = inputObject.AddComponent<ui::InputField>();
        input.textComponent = &inputText;
        input.characterLimit = 40;
        screen.titleInputField = &input;
        screen.dateText = &ui::AddLabel(ui::Child(content, "Date", {0.65f, 0.62f}, {0.97f, 0.7f}), "",
                                        {.size = 28, .color = kInk});
        screen.additionalInfoText = &ui::AddLabel(ui::Child(content, "Age", {0.65f, 0.5f}, {0.97f, 0.61f}),
                                                  "", {.size = 24, .color = kInk});
        // Only the button references are stored while building; Awake attaches the handlers.
        screen.shareButton = &media_screen::Button(content, "Share", {0.67f, 0.3f}, {0.95f, 0.4f}, "Share",
                                                   engine::Color(0.2f, 0.45f, 0.62f, 1));
        screen.deleteButton = &media_screen::Button(content, "Delete", {0.67f, 0.15f}, {0.95f, 0.25f},
                                                    "Delete", engine::Color(0.75f, 0.25f, 0.2f, 1));
    });
}
