/*
 * Plays one keyframe clip at a time on a UI object. Play, however it is reached (by name, trigger,
 * bool, tween or OnEnable), records the clip's index, rewinds the clock and writes the first pose
 * at once; Update then advances the clock, samples the tracks and writes them to the object's
 * components through Apply. The running clip is held as an index into the public clip list, so
 * reordering that list during playback changes what plays. Starting a clip replaces the running
 * one without a finish event.
 */
#include "engine/ui/ui_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

// Expects keys in ascending time and holds the first and last values outside their range. Between
// two keys, the earlier key's easing shapes the step: with x = 10 at 1 s and x = 20 at 3 s, time
// 1.5 gives t = 0.5 / 2 = 0.25, so Linear yields 12.5.
Vector4 AnimationTrack::Sample(float time) const {
    if (keys.empty()) return Vector4(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const auto& a = keys[i];
        const auto& b = keys[i + 1];
        if (time < b.time) {
            float span = b.time - a.time;
            float t = span > 0 ? (time - a.time) / span : 1.0f;
            float e = Evaluate(a.ease, t);
            return a.value + (b.value - a.value) * e;
        }
    }
    return keys.back().value;
}

float AnimationClip::length() const {
    float l = 0;
    for (auto& t : tracks)
        if (!t.keys.empty()) l = std::max(l, t.keys.back().time);
    return l;
}

int UiAnimation::Find(std::string_view name) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return int(i);
    return -1;
}

// An unknown name only logs a warning; whatever was playing goes on. Playing the current clip
// again rewinds it.
void UiAnimation::Play(std::string_view clip) {
    int i = Find(clip);
    if (i < 0) {
        Log::Warning("The animation on " + gameObject().name() + " has no clip called \"" +
                     std::string(clip) + "\".");
        return;
    }
    playing_ = i;
    time_ = 0;
    Apply(clips[size_t(i)], 0);
}

void UiAnimation::Stop() {
    playing_ = -1;
}

std::string UiAnimation::currentClip() const {
    return playing_ >= 0 ? clips[size_t(playing_)].name : "";
}

// Only the first clip in list order bound to the parameter starts, as there is a single playback
// slot. Play looks it up again by name, so clip names need to be unique.
void UiAnimation::SetTrigger(std::string_view parameter) {
    for (auto& c : clips)
        if (c.parameter == parameter) {
            Play(c.name);
            return;
        }
}

void UiAnimation::SetBool(std::string_view parameter, bool on) {
    auto it = std::find_if(bools_.begin(), bools_.end(), [&](auto& b) { return b.first == parameter; });
    // A parameter that was never set counts as off, so a first call with false stores it and
    // starts nothing. Repeating the same value returns below without restarting the clip.
    bool was = it != bools_.end() && it->second;
    if (it == bools_.end())
        bools_.emplace_back(std::string(parameter), on);
    else
        it->second = on;
    if (on == was) return;
    for (auto& c : clips)
        if (c.parameter == parameter) {
            if (on) {
                Play(c.name);
            } else if (currentClip() == c.name) {
                // Rewinds the pose before stopping, and only while this clip is the current one; a
                // clip started since then is left alone.
                Apply(c, 0);
                Stop();
            }
            return;
        }
}

bool UiAnimation::GetBool(std::string_view parameter) const {
    for (auto& b : bools_)
        if (b.first == parameter) return b.second;
    return false;
}

void UiAnimation::Tween(AnimationTrack::Property property, Vector4 from, Vector4 to, float duration,
                        Ease ease) {
    AnimationClip clip;
    clip.name = "Tween";
    AnimationTrack track;
    track.property = property;
    // The easing sits on the first key because a key's ease leads towards the next one; the last
    // key's is not read.
    track.keys = {{0.0f, from, ease}, {std::max(duration, 0.0f), to, Ease::Linear}};
    clip.tracks.push_back(track);
    // One clip named "Tween" is reused, so repeated tweens don't grow the list, and a new tween
    // replaces one still running.
    int i = Find("Tween");
    if (i < 0)
        clips.push_back(clip);
    else
        clips[size_t(i)] = clip;
    Play("Tween");
}

void UiAnimation::OnEnable() {
    if (!playOnEnable.empty()) Play(playOnEnable);
}

void UiAnimation::Update() {
    // The upper bound matters because the clip list is public and may have shrunk since Play.
    if (playing_ < 0 || playing_ >= int(clips.size())) return;
    time_ += ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    const AnimationClip& clip = clips[size_t(playing_)];
    float length = clip.length();
    if (clip.loop && length > 0) {
        // The clock keeps growing and is wrapped only for sampling: at 5 s a clip of 2 s shows its
        // pose at 1 s. A looping clip of zero length skips this branch, since fmod by zero gives
        // no usable time, and finishes at once.
        Apply(clip, std::fmod(time_, length));
        return;
    }
    Apply(clip, std::min(time_, length));
    if (time_ >= length) {
        // The name is copied and the slot freed before listeners run: a listener may start another
        // clip or call Tween, which can reallocate the list and leave the clip reference dangling.
        // Freeing the slot afterwards would cancel the clip it started.
        std::string name = clip.name;
        playing_ = -1;
        onClipFinished.Invoke(name);
    }
}

void UiAnimation::Apply(const AnimationClip& clip, float time) {
    GameObject& go = gameObject();
    for (const auto& track : clip.tracks) {
        Vector4 v = track.Sample(time);
        switch (track.property) {
            case AnimationTrack::Property::Position:
                if (auto* rt = go.GetComponent<RectTransform>())
                    rt->setAnchoredPosition(Vector2(v.x, v.y));
                else
                    transform().setLocalPosition(Vector3(v));
                break;
            case AnimationTrack::Property::Scale:
                transform().setLocalScale(Vector3(v));
                break;
            case AnimationTrack::Property::Rotation:
                transform().setLocalEulerAngles(Vector3(v));
                break;
            case AnimationTrack::Property::Color:
                if (auto* g = go.GetComponent<Graphic>()) g->setColor(Color(v.r, v.g, v.b, v.a));
                break;
            case AnimationTrack::Property::Alpha:
                if (auto* cg = go.GetComponent<CanvasGroup>()) {
                    cg->alpha = v.x;
                } else if (auto* g = go.GetComponent<Graphic>()) {
                    Color c = g->color();
                    c.a = v.x;
                    g->setColor(c);
                }
                break;
        }
    }
}

}  // namespace engine::ui
