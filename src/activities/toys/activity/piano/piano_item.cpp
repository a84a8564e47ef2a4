/*
 * Builds a keyboard from one template, finds the key under a point, and lights and sounds keys for
 * fingers and for an amoeba's behaviour. Start makes the audio sources and then the keys; the
 * lookups after that read `keys`, which runs in pitch order without gaps. Touches and world
 * positions are turned into a KeyEntry, note names into an index, and both end in PlayKey, which
 * sets the pressed colour and takes a source from the pool. Update then draws the colour back to
 * the key's natural one.
 */
#include "activities/toys/activity/piano/piano_item.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "activities/toys/activity/piano/piano_behavior.h"
#include "base/shell/input/camera_manager.h"
#include "base/shell/input/touch_camera.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"

using engine::Vector2;
using engine::Vector3;
using Keys = PianoItem::Keys;

bool PianoItem::IsWhiteKey(Keys key) {
    switch (key) {
        case Keys::C:
        case Keys::D:
        case Keys::E:
        case Keys::F:
        case Keys::G:
        case Keys::A:
        case Keys::B:
            return true;
        case Keys::Csh:
        case Keys::Dsh:
        case Keys::Fsh:
        case Keys::Gsh:
        case Keys::Ash:
            return false;
    }
    // A value outside the twelve keys is logged and counts as white.
    engine::Log::Error("No case for key: " + std::to_string(int(key)));
    return true;
}

float PianoItem::Draw() {
    return randomValue ? randomValue() : engine::Random::value();
}

// ---- Start and frames

void PianoItem::Start() {
    PlaygroundItem::Start();
    // At least one source, so that a key always has one to sound through.
    const int sources = std::max(1, numberOfAudioSources);
    for (int i = 0; i < sources; ++i) {
        auto& source = gameObject().AddComponent<engine::AudioSource>();
        source.setLoop(false);
        source.setVolume(audioVolume);
        source.setPlayOnAwake(false);
        audioSources.emplace_back(&source);
    }
    CreateKeys();
}

void PianoItem::Update() {
    PlaygroundItem::Update();
    // Each frame closes a share of the remaining gap, so the fade is quick at first and then
    // slows: at 60 frames a second t is 4/60, about 7% of what is left.
    const float t = colorAnimateSpeed * engine::Time::deltaTime();
    for (KeyEntry& entry : keys)
        if (engine::SpriteRenderer* sprite = entry.sprite.get())
            sprite->color = engine::Color::Lerp(sprite->color, entry.naturalColor, t);
}

// Lays the keys out from left to right in the area's local space. Without an area, a template or a
// positive number of white keys it logs an error and leaves `keys` as it was.
void PianoItem::CreateKeys() {
    engine::BoxCollider2D* area = keyArea.get();
    engine::GameObject* keyObject = keyTemplate.get();
    if (!area || !keyObject || numberOfWhiteKeys <= 0) {
        engine::Log::Error("The piano has no key area or key template");
        return;
    }
    const Vector2 areaSize = area->size();
    whiteKeyDim = Vector2(areaSize.x / float(numberOfWhiteKeys), areaSize.y);
    blackKeyDim = whiteKeyDim * blackKeyDimFrac;

    // Counts the keys of both colours needed to reach the wanted number of white ones. From C, 7
    // white keys give 12 keys and 8 give 13. The count stops on a white key, so the last key is
    // never black.
    int count = 0;
    for (int whites = 0; whites < numberOfWhiteKeys; ++count)
        if (IsWhiteKey(Keys((int(firstKey) + count) % keyTypeCount))) ++whites;

    keys.clear();
    keys.reserve(size_t(count));
    // The octave goes up at each C, so a keyboard that starts on C begins in octave 0, while keys
    // before the first C of another keyboard are in octave -1.
    int octave = -1;
    float x = -areaSize.x / 2;
    const float top = areaSize.y / 2;
    engine::Transform& areaTransform = area->transform();
    for (int j = 0; j < count; ++j) {
        const Keys note = Keys((int(firstKey) + j) % keyTypeCount);
        if (note == Keys::C) ++octave;
        engine::GameObject& clone = engine::Instantiate(*keyObject, nullptr);
        clone.SetActive(true);
        auto* sprite = clone.GetComponent<engine::SpriteRenderer>();
        // Stays 1 by 1 when there is no sprite or its measured size is zero, which keeps a zero
        // size out of the division below.
        Vector2 worldSize(1.0f);
        if (sprite) {
            const Vector3 measured = sprite->bounds().size();
            if (measured.x > 0 && measured.y > 0) worldSize = Vector2(measured.x, measured.y);
        }
        const Vector3 scale = clone.transform().localScale();
        clone.transform().SetParent(&areaTransform, false);
        clone.transform().setLocalRotation(engine::Quaternion(1, 0, 0, 0));
        const bool white = IsWhiteKey(note);
        const Vector2 dim = white ? whiteKeyDim : blackKeyDim;
        clone.transform().setLocalScale(
            Vector3(dim.x / (scale.x * worldSize.x), dim.y / (scale.y * worldSize.y), 0));
        // `x` is the left edge of the next white key, and only white keys move it on. A black key
        // is centred on that edge, across the joint of its neighbours: in an area 7 wide with 7
        // white keys, C is centred at -3, Csh at -2.5 and D at -2.
        if (white) {
            clone.transform().setLocalPosition(Vector3(x + dim.x / 2, top - dim.y / 2, whiteKeyZ));
            x += dim.x;
        } else {
            clone.transform().setLocalPosition(Vector3(x, top - dim.y / 2, blackKeyZ));
        }
        KeyEntry entry;
        entry.sprite = sprite;
        entry.naturalColor = GetKeyColor(note, false);
        if (sprite) sprite->color = entry.naturalColor;
        // A key beyond the end of the clip list gets no clip; it still lights up but stays silent.
        entry.audio = size_t(j) < audio.size() ? audio[size_t(j)] : nullptr;
        entry.size = dim;
        entry.key = note;
        entry.octave = octave;
        keys.push_back(entry);
    }
}

engine::Color PianoItem::GetKeyColor(Keys key, bool pressed) const {
    if (IsWhiteKey(key)) return pressed ? whiteKeyPressedColor : whiteKeyColor;
    return pressed ? blackKeyPressedColor : blackKeyColor;
}

int PianoItem::KeyIndex(Keys key, int octave) const {
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i].key == key && keys[i].octave == octave) return int(i);
    return -1;
}

// ---- Places

Vector3 PianoItem::KeyboardBottomPosition(float frac) const {
    const engine::BoxCollider2D* area = keyArea.get();
    if (!area) return transform().position();
    const Vector2 size = area->size();
    // `frac` runs along the bottom edge from 0 at the left to 1 at the right: with a width of 4, 0
    // gives x = -2, 0.5 gives 0 and 0.75 gives 1.
    return area->transform().TransformPoint(Vector3(size.x / 2 * (2 * frac - 1), -size.y / 2, 0));
}

Vector3 PianoItem::GetPlayDirection() const {
    return transform().up();
}

Vector3 PianoItem::KeyboardKeyPosition(Keys key, int octave) const {
    if (keys.empty()) return transform().position();
    const int index = KeyIndex(key, octave);
    // A note that is not on the keyboard takes the last key's place, the same fallback PlayKey
    // uses, so the place and the sound agree.
    const KeyEntry& entry = keys[index < 0 ? keys.size() - 1 : size_t(index)];
    const engine::SpriteRenderer* sprite = entry.sprite.get();
    return sprite ? sprite->transform().position() : transform().position();
}

const PianoItem::KeyEntry* PianoItem::GetKeyEntryFromScreenPosition(Vector2 screenPos) const {
    engine::Camera* camera = CameraManager::main();
    if (!camera) return nullptr;
    return GetKeyEntryFromWorldPosition(camera->ScreenToWorldPoint(Vector3(screenPos, 0.0f)));
}

const PianoItem::KeyEntry* PianoItem::GetKeyEntryFromWorldPosition(Vector3 worldPos) const {
    const engine::BoxCollider2D* area = keyArea.get();
    if (!area) return nullptr;
    // The keys are children of the area, so their local positions can be compared with this point
    // however the piano is moved or turned. Depth plays no part in the test.
    const Vector3 local = area->transform().InverseTransformPoint(worldPos);
    auto hit = [&](const KeyEntry& entry) {
        const engine::SpriteRenderer* sprite = entry.sprite.get();
        if (!sprite) return false;
        const Vector3 at = sprite->transform().localPosition();
        return std::abs(local.x - at.x) <= entry.size.x / 2 && std::abs(local.y - at.y) <= entry.size.y / 2;
    };
    // In pitch order a black key comes before the white key on its right, so there it is found
    // first. Only a black key to the right of the white one needs the look ahead.
    for (size_t j = 0; j < keys.size(); ++j) {
        if (!hit(keys[j])) continue;
        if (IsBlackKey(keys[j].key)) return &keys[j];
        // A black key that lies over this white one is the one touched.
        if (j + 1 < keys.size() && hit(keys[j + 1])) return &keys[j + 1];
        return &keys[j];
    }
    return nullptr;
}

// ---- Sounding

void PianoItem::PlayKey(const KeyEntry& entry) {
    // The colour is set before the clip is checked, so a key without a clip still answers visibly.
    if (engine::SpriteRenderer* sprite = entry.sprite.get()) sprite->color = GetKeyColor(entry.key, true);
    if (!entry.audio) {
        if (!loggedMissingClip_) engine::Log::Warning("The piano has no clip for some of its keys");
        loggedMissingClip_ = true;
        return;
    }
    engine::AudioSource* source = nullptr;
    for (const auto& pooled : audioSources)
        if (engine::AudioSource* s = pooled.get(); s && !s->isPlaying()) {
            source = s;
            break;
        }
    // With every source busy, a random one is cut off for the new note. The min is for a draw of
    // exactly 1: with 5 sources it would give index 5, one past the end.
    if (!source && !audioSources.empty()) {
        const int pick = std::min(int(Draw() * float(audioSources.size())), int(audioSources.size()) - 1);
        source = audioSources[size_t(pick)].get();
    }
    if (!source) return;
    source->Stop();
    source->setClip(entry.audio);
    source->Play();
}

void PianoItem::PlayKey(Keys key, int octave) {
    if (keys.empty()) return;
    const int index = KeyIndex(key, octave);
    PlayKey(keys[index < 0 ? keys.size() - 1 : size_t(index)]);
}

// Returns whether a key lies at the position, not whether it sounded: a key without a clip also
// gives true.
bool PianoItem::PlayNoteAtWorldPosition(Vector3 pos) {
    const KeyEntry* entry = GetKeyEntryFromWorldPosition(pos);
    if (!entry) return false;
    PlayKey(*entry);
    return true;
}

// Plays the wanted key with a chance of about `accuracy`, otherwise a neighbour. A note that is
// not on the keyboard plays the last key and makes no draw.
void PianoItem::PlayKeyWithErrors(Keys key, int octave, Vector3 worldPos, float accuracy) {
    if (keys.empty()) return;
    const int i = KeyIndex(key, octave);
    if (i < 0) {
        PlayKey(keys.back());
        return;
    }
    if (Draw() <= accuracy) {
        PlayKey(keys[size_t(i)]);
        return;
    }
    const engine::BoxCollider2D* area = keyArea.get();
    const Vector3 areaPosition = area ? area->transform().position() : transform().position();
    const Vector3 right = area ? area->transform().right() : transform().right();
    // The distance from the area's position along the keyboard. Its sign picks the side of the
    // slip: to the right of that position the next higher key is hit, otherwise the next lower.
    const float along = (worldPos.x - areaPosition.x) * right.x + (worldPos.y - areaPosition.y) * right.y;
    const int step = along > 0 ? 1 : -1;
    const int last = int(keys.size()) - 1;
    // No key lies further out on that side, so the wanted one is played after all.
    if ((step > 0 && i == last) || (step < 0 && i == 0)) {
        PlayKey(keys[size_t(i)]);
        return;
    }
    int wrong = i + step;
    // A white key slips to a white key, passing over a black one between: C to the right gives D,
    // while E gives its direct neighbour F. A black key slips to the white key beside it.
    if (IsWhiteKey(key) && IsBlackKey(keys[size_t(wrong)].key)) wrong = i + 2 * step;
    // Needed when the keyboard starts on a black key: from the white key at index 1, two steps
    // down would give -1.
    wrong = std::clamp(wrong, 0, last);
    PlayKey(keys[size_t(wrong)]);
    // Most slips also sound the right key, as if two keys were hit at once.
    if (Draw() < playTwoNotesOnErrorProb) PlayKey(keys[size_t(i)]);
}

void PianoItem::ShiftNote(int shiftByKeys, Keys& key, int& octave) const {
    const int s = int(key) + shiftByKeys;
    if (shiftByKeys > 0) {
        octave += s / keyTypeCount;
        key = Keys(s % keyTypeCount);
    } else if (s < 0) {
        const int down = (-s + keyTypeCount - 1) / keyTypeCount;
        octave -= down;
        key = Keys(s + down * keyTypeCount);
    } else {
        key = Keys(s);
    }
    ConstrainKey(key, octave);
}

// Moves a note beyond either end to the end key. The keyboard has no gaps in pitch, so the result
// is a key that exists. From C to B in octave 0 the pitches are 0 to 11, and C in octave 1, pitch
// 12, becomes that B. Without keys the note is left unchanged.
void PianoItem::ConstrainKey(Keys& key, int& octave) const {
    if (keys.empty()) return;
    const int pitch = Pitch(key, octave);
    const KeyEntry& first = keys.front();
    const KeyEntry& last = keys.back();
    if (pitch < Pitch(first.key, first.octave)) {
        key = first.key;
        octave = first.octave;
    } else if (pitch > Pitch(last.key, last.octave)) {
        key = last.key;
        octave = last.octave;
    }
}

// ---- Player and amoebas

bool PianoItem::ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) {
    BehaviorManager* manager = amoeba.behaviorManager();
    return manager && manager->ReplaceActiveBehaviors<PianoBehavior>(userInitiated, this, true);
}

PianoItem::TouchEntry* PianoItem::FindTouchEntry(int touchId) {
    for (TouchEntry& entry : touchEntries)
        if (entry.touchId == touchId) return &entry;
    return nullptr;
}

bool PianoItem::HandleTouchDown(TouchInfo& info) {
    if (const KeyEntry* entry = GetKeyEntryFromScreenPosition(info.touchDownPosition)) {
        PlayKey(*entry);
        // A pointer that is already known only changes its key, so there is one entry for each
        // finger and the camera's touch is taken once.
        if (TouchEntry* finger = FindTouchEntry(info.pointerID)) {
            finger->key = entry;
        } else {
            touchEntries.push_back({entry, info.pointerID});
            if (TouchCamera* camera = touchCamera()) camera->StealTouchID(info.pointerID);
        }
    }
    return PlaygroundItem::HandleTouchDown(info);
}

void PianoItem::HandleTouchMove(TouchInfo& info) {
    // Only a finger that went down on a key has an entry, so one that slides in from outside plays
    // nothing. After leaving the keyboard a finger keeps its last key: coming back to that key is
    // silent, coming back to another sounds it.
    if (TouchEntry* finger = FindTouchEntry(info.pointerID))
        if (const KeyEntry* entry = GetKeyEntryFromScreenPosition(info.touchPosition);
            entry && entry != finger->key) {
            finger->key = entry;
            PlayKey(*entry);
        }
    PlaygroundItem::HandleTouchMove(info);
}

void PianoItem::HandleTouchUp(TouchInfo& info) {
    std::erase_if(touchEntries, [&](const TouchEntry& e) { return e.touchId == info.pointerID; });
    PlaygroundItem::HandleTouchUp(info);
}

void PianoItem::HandleTouchCancel(TouchInfo& info) {
    std::erase_if(touchEntries, [&](const TouchEntry& e) { return e.touchId == info.pointerID; });
    PlaygroundItem::HandleTouchCancel(info);
}

void PianoItem::HandleSingleTap(TouchInfo& info) {
    PlaygroundItem::HandleSingleTap(info);
    if (AmoebaMaker* closest = GetClosestAmoeba(nullptr, nullptr, false)) ActivateBehavior(*closest, true);
}

void PianoItem::SetupForPlacement() {
    // Fingers still held are forgotten here, so their moves play nothing until they go down again.
    ClearAllTouchEntries();
    PlaygroundItem::SetupForPlacement();
}

void PianoItem::SetupForPlayground() {
    ClearAllTouchEntries();
    PlaygroundItem::SetupForPlayground();
}
