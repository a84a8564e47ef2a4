/*
 * Fills a row of amoeba slots once, then keeps its age and last-visit texts current with a timed
 * loop. Start has the subclass supply the data first, because InitialUI pairs slot i with data
 * entry i, and only then starts UpdateRoutine. UpdateUI rewrites the texts and returns the wait
 * until the next change, which the routine sleeps through before asking again. Textures are held
 * both by data entries and by slots, and OnDestroy destroys both sets.
 */
#include "world/amoeba/life/screens/amoeba_info_entry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/ui/input/extended_button.h"
#include "engine/core/game_object.h"
#include "world/amoeba/life/amoeba_traits.h"

void AmoebaInfoEntry::AmoebaUIEntry::ShowEntry(bool show) {
    if (container) container->SetActive(show);
}

void AmoebaInfoEntry::AmoebaUIEntry::SetSnapshotSprite(std::shared_ptr<engine::Sprite> sprite) {
    if (snapshot) snapshot->sprite = std::move(sprite);
}

void AmoebaInfoEntry::AmoebaUIEntry::SetSnapshotColor(const engine::Color& color) {
    if (snapshot) snapshot->setColor(color);
}

// The new sprite goes in before the old texture is destroyed, so the image is not left drawing
// from a destroyed one. Passing the texture already owned keeps it alive; null clears the sprite
// and destroys the old texture.
void AmoebaInfoEntry::AmoebaUIEntry::SetSnapshotTextureWithDestroy(std::shared_ptr<engine::Texture> texture) {
    std::shared_ptr<engine::Sprite> sprite;
    if (texture) {
        sprite = engine::Sprite::Create(texture,
                                        engine::Rect(0.0f, 0.0f, static_cast<float>(texture->width()),
                                                     static_cast<float>(texture->height())),
                                        {0.5f, 0.5f});
    }
    SetSnapshotSprite(sprite);
    if (destroyTexture != texture) DestroyTexture();
    destroyTexture = std::move(texture);
}

void AmoebaInfoEntry::AmoebaUIEntry::DestroyTexture() {
    if (destroyTexture) destroyTexture->Destroy();
    destroyTexture.reset();
}

void AmoebaInfoEntry::Start() {
    PopulateData();
    InitialUI();
    StartRoutine(UpdateRoutine());
}

engine::Routine AmoebaInfoEntry::UpdateRoutine() {
    for (;;) {
        // UpdateUI is virtual; a negative result from an override ends the loop.
        const float seconds = UpdateUI();
        if (seconds < 0.0f) co_return;
        // Nothing shown will ever change: the row simply stops refreshing.
        if (!std::isfinite(seconds)) co_return;
        co_await engine::WaitSeconds{seconds};
    }
}

void AmoebaInfoEntry::InitialUI() {
    for (size_t i = 0; i < uiEntries.size(); ++i) {
        AmoebaUIEntry& slot = uiEntries[i];
        if (i < amoebaDataEntries.size()) {
            const AmoebaDataEntry& data = amoebaDataEntries[i];
            slot.ShowEntry(true);
            if (slot.name) slot.name->setText(data.amoebaName);
            if (data.amoebaSnapshot) {
                slot.SetSnapshotSprite(data.amoebaSnapshot);
            } else {
                slot.SetSnapshotColor(data.amoebaColor);
            }
        } else {
            slot.ShowEntry(false);
        }
    }
    UpdateUI();
}

float AmoebaInfoEntry::UpdateUI() {
    const engine::DateTime now = engine::DateTime::Now();
    // Infinity loses to any finite wait in the min below, so it survives only with no notice and
    // no paired entry.
    float result = std::numeric_limits<float>::infinity();
    if (noticeText) {
        const engine::TimeSpan span = now - lastActiveTime_;
        noticeText->setText("Last visited " + AmoebaTraits::GetTimeSpanString(span) + " ago");
        noticeText->setColor(span.TotalDays() >= sinceLastVisitWarningDays ? noticeColorBad
                                                                           : noticeColorGood);
        result = GetSecondsForNextUpdate(span);
    }
    const size_t count = std::min(uiEntries.size(), amoebaDataEntries.size());
    for (size_t i = 0; i < count; ++i) {
        const engine::TimeSpan span = now - amoebaDataEntries[i].amoebaDOB;
        if (uiEntries[i].age) uiEntries[i].age->setText(AmoebaTraits::GetTimeSpanString(span) + " old");
        result = std::min(result, GetSecondsForNextUpdate(span));
    }
    return result;
}

float AmoebaInfoEntry::GetSecondsForNextUpdate(engine::TimeSpan span) {
    const auto frac = [](double x) { return static_cast<float>(x - std::trunc(x)); };
    if (span.TotalSeconds() < 60.0) return 1.0f - frac(span.TotalSeconds());
    if (span.TotalMinutes() < 60.0) return (1.0f - frac(span.TotalMinutes())) * 60.0f;
    if (span.TotalHours() < 24.0) return (1.0f - frac(span.TotalHours())) * 60.0f * 60.0f;
    return (1.0f - frac(span.TotalDays())) * 60.0f * 60.0f * 24.0f;
}

void AmoebaInfoEntry::OnDestroy() {
    // InitialUI shows these sprites without recording them in destroyTexture, so the slot loop
    // below would miss their textures.
    for (AmoebaDataEntry& data : amoebaDataEntries) {
        if (data.amoebaSnapshot && data.amoebaSnapshot->texture()) data.amoebaSnapshot->texture()->Destroy();
    }
    for (AmoebaUIEntry& slot : uiEntries) slot.DestroyTexture();
}
