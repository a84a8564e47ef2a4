/*
 * Fills an amoeba's row in two stages: setting the GUID reads the stored traits and genetics for
 * name and tint, and the first selection obtains the portrait. The portrait comes either straight
 * from its file or from a snapshot maker that reports back later through onSaved. Both routes end
 * in AssignTextureToSprite, which takes over the texture and shows it.
 */
#include "activities/economy/merchandise/merchandise_amoeba_list_entry.h"

#include "activities/media/amoeba_snapshot_maker.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"

namespace ui = engine::ui;

// The GUID is stored before Populate, which reads the records by it. An empty GUID leaves the
// guard open, so a real one can still follow.
void MerchandiseAmoebaListEntry::setAmoebaGUID(const engine::Guid& guid) {
    if (!amoebaGUID_.IsEmpty()) {
        engine::Log::Error("Cannot change amoeba GUID");
        return;
    }
    amoebaGUID_ = guid;
    Populate();
}

void MerchandiseAmoebaListEntry::Populate() {
    const auto traits = AmoebaFile::LoadAmoebaTraits(amoebaGUID_);
    SetTitle(traits ? traits->name : std::string());
    // Without genetics the picture keeps its present colour, while missing traits give an empty
    // name.
    if (const auto genetics = AmoebaFile::LoadAmoebaGenetics(amoebaGUID_))
        if (ui::Image* picture = amoebaImage.get()) picture->setColor(engine::Color(genetics->bodyColor));
}

void MerchandiseAmoebaListEntry::SetTitle(const std::string& title) {
    MerchandiseOptionsListEntry::SetTitle(title);
    if (ui::Text* label = amoebaName.get()) label->setText(title);
}

void MerchandiseAmoebaListEntry::MarkSelected(bool selected) {
    MerchandiseOptionsListEntry::MarkSelected(selected);
    if (selected && !hasAttemptedMerchandiseImage) CreateAmoebaMerchandiseImage(false);
}

bool MerchandiseAmoebaListEntry::PortraitIsUpToDate(const engine::Guid& amoeba) {
    const std::string guid = amoeba.ToString();
    const auto written = AmoebaFile::GetMerchandiseAmoebaImageDate(guid);
    const auto changed = AmoebaFile::GetAmoebaModificationDate(guid);
    // Equal dates count as up to date: written 10 and changed 10 pass, written 10 and changed 11
    // do not. If either date is missing the portrait counts as stale.
    return written && changed && !(*written < *changed);
}

void MerchandiseAmoebaListEntry::CreateAmoebaMerchandiseImage(bool onlyIfFileIsUpToDate) {
    hasAttemptedMerchandiseImage = true;
    const std::string guid = amoebaGUID_.ToString();
    std::shared_ptr<engine::Texture2D> loaded;
    if (PortraitIsUpToDate(amoebaGUID_)) loaded = AmoebaFile::GetMerchandiseAmoebaImage(guid);
    if (onlyIfFileIsUpToDate) {
        // A miss in file-only mode clears the flag again, so a later selection can still have the
        // portrait rendered.
        hasAttemptedMerchandiseImage = loaded != nullptr;
        if (loaded) AssignTextureToSprite(loaded);
        return;
    }
    if (loaded) {
        AssignTextureToSprite(loaded);
        return;
    }
    engine::GameObject* object = engine::Templates::Instantiate(amoebaSnapshotMaker, nullptr);
    AmoebaSnapshotMaker* maker = object ? object->GetComponent<AmoebaSnapshotMaker>() : nullptr;
    if (!maker) {
        if (object) engine::Destroy(*object);
        return;
    }
    const float index = static_cast<float>(transform().GetSiblingIndex());
    // Makers stand 2000 units apart by sibling index: index 0 gives y = -20000, index 3 gives
    // -14000.
    object->transform().setPosition({5000.0f, (index - 10.0f) * 2000.0f, 0.0f});
    maker->amoebaGUID = amoebaGUID_;
    maker->saveToPath = AmoebaFile::GetMerchandiseAmoebaImagePath(guid);
    maker->destroyTextureWhenDoneIfOverridePath = false;
    // The maker outlives the entry: a portrait that arrives after the entry has gone is released
    // here, so no texture is left without an owner (the file is written all the same).
    engine::Ref<MerchandiseAmoebaListEntry> entry(*this);
    maker->onSaved.AddListener([entry](AmoebaSnapshotMaker* saved) {
        if (!saved) return;
        if (MerchandiseAmoebaListEntry* alive = entry.get()) {
            alive->OffscreenImageCompleted(saved);
            return;
        }
        if (saved->capturedTexture) saved->capturedTexture->Destroy();
    });
    // Activation comes last, once the GUID, the path and the listener are in place.
    object->SetActive(true);
}

void MerchandiseAmoebaListEntry::OffscreenImageCompleted(AmoebaSnapshotMaker* maker) {
    if (!maker) return;
    auto texture = std::dynamic_pointer_cast<engine::Texture2D>(maker->capturedTexture);
    // The maker lets go of the texture here, as the entry destroys it from now on.
    maker->capturedTexture.reset();
    AssignTextureToSprite(texture);
}

void MerchandiseAmoebaListEntry::AssignTextureToSprite(const std::shared_ptr<engine::Texture2D>& texture) {
    if (!texture) return;
    // The comparison keeps a texture that is assigned twice from being destroyed just before it is
    // shown.
    if (amoebaTexture && amoebaTexture != texture) amoebaTexture->Destroy();
    amoebaTexture = texture;
    ShowLoadedPicture(amoebaImage.get(), texture);
}

void MerchandiseAmoebaListEntry::OnDestroy() {
    if (amoebaTexture) amoebaTexture->Destroy();
    amoebaTexture.reset();
    MerchandiseOptionsListEntry::OnDestroy();
}
