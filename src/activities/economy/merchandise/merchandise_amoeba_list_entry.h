#pragma once
// A designer option that is one of the player's amoebas: its name, its picture tinted with its
// body colour, and, once the entry is first selected, its merchandise portrait. The portrait is
// kept as a file in the user root's merchandise/amoebaimages and reused while it is not older than
// the amoeba's records; otherwise an off-screen snapshot maker renders it anew and writes the file.
// The entry owns the portrait's texture.

#include <memory>
#include <string>

#include "activities/economy/merchandise/merchandise_options_list_entry.h"
#include "engine/core/guid.h"
#include "engine/render/texture_2d.h"

class AmoebaSnapshotMaker;

class MerchandiseAmoebaListEntry : public MerchandiseOptionsListEntry {
public:
    engine::Ref<engine::ui::Image> amoebaImage;
    // Template name of the portrait maker.
    std::string amoebaSnapshotMaker;
    bool hasAttemptedMerchandiseImage = false;
    std::shared_ptr<engine::Texture2D> amoebaTexture;
    engine::Ref<engine::ui::Text> amoebaName;

    const engine::Guid& amoebaGUID() const { return amoebaGUID_; }
    // Set once: fills the entry's name and tint.
    void setAmoebaGUID(const engine::Guid& guid);

    void SetTitle(const std::string& title) override;
    void MarkSelected(bool selected) override;

    void Populate();
    void CreateAmoebaMerchandiseImage(bool onlyIfFileIsUpToDate);
    void AssignTextureToSprite(const std::shared_ptr<engine::Texture2D>& texture);
    void OffscreenImageCompleted(AmoebaSnapshotMaker* maker);

    // The portrait file is up to date: written no earlier than the amoeba's last record change.
    static bool PortraitIsUpToDate(const engine::Guid& amoeba);

    void OnDestroy() override;

private:
    engine::Guid amoebaGUID_;
};
