/*
 * Eases a numbered tile toward goals set from outside: the setters store a target size, position
 * and colours, and Update closes the gap a little each frame. A move starts when
 * setHasReachedTarget(false) records the present position and refills a countdown; when that runs
 * out, ForceToTarget puts the tile on its target, applies the pending value and reports to the
 * board. The sign of valueWhenTargetReached_ decides the outcome: negative hides the tile,
 * positive becomes its new value and score, zero changes neither. Colours come from one shared
 * table indexed by the value's power of two.
 */
#include "activities/toys/boardgames/two048_tile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include <glm/glm.hpp>

#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/time.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

// "#rrggbb"; false when the text is not of that form.
bool ParseHexColor(const std::string& text, Color& color) {
    if (text.size() != 7 || text[0] != '#') return false;
    int channels[3];
    for (int k = 0; k < 3; ++k) {
        const std::string pair = text.substr(size_t(1 + 2 * k), 2);
        char* end = nullptr;
        const long v = std::strtol(pair.c_str(), &end, 16);
        // strtol also accepts a sign or leading blanks, so "+f" would pass as 15 without the two
        // digit tests.
        if (!end || *end != '\0' || !std::isxdigit(static_cast<unsigned char>(pair[0])) ||
            !std::isxdigit(static_cast<unsigned char>(pair[1])))
            return false;
        channels[k] = int(v);
    }
    color =
        Color(float(channels[0]) / 255.0f, float(channels[1]) / 255.0f, float(channels[2]) / 255.0f, 1.0f);
    return true;
}

// The table index of a tile value: round(log2(value)) - 1, at least 0.
int ValueClass(int value) {
    if (value <= 0) return 0;
    // Rounding absorbs floating-point error in the logarithm: 2048 gives 11 and so index 10, while
    // 1 would give -1 and is raised to 0.
    return std::max(0, int(std::lround(std::log2(double(value)))) - 1);
}

}  // namespace

Two048Tile::ColorInfo::ColorInfo(int value_, const std::string& backgroundHex, Color textColor_)
    : value(value_), textColor(textColor_) {
    // A failed parse leaves backgroundColor untouched, so the entry keeps its white default.
    if (!ParseHexColor(backgroundHex, backgroundColor))
        engine::Log::Error("Invalid background HEX color: " + backgroundHex);
}

const std::vector<Two048Tile::ColorInfo>& Two048Tile::colors() {
    static const std::vector<ColorInfo> table = [] {
        const Color black = Color::black(), white = Color::white();
        // ColorsForValue finds a row by position, not by its value field: row k must hold 2 to the
        // power k + 1, without gaps.
        return std::vector<ColorInfo>{
            {2, "#efe3d9", black},     {4, "#f1decd", black},      {8, "#fcb479", white},
            {16, "#fe9b66", white},    {32, "#ff8863", white},     {64, "#f56438", white},
            {128, "#f2cb73", white},   {256, "#e7be5f", white},    {512, "#edbe51", white},
            {1024, "#f5be41", white},  {2048, "#f4be33", white},   {4096, "#fe726d", white},
            {8192, "#fb5d5b", white},  {16384, "#f1523a", white},  {32768, "#6baed9", white},
            {65536, "#579de2", white}, {131072, "#016cb3", white},
        };
    }();
    return table;
}

void Two048Tile::Awake() {
    AmoebaObject::Awake();
    colors();
    // Looked up among the parents, so the tile has to hang under its board by now; with no board
    // found, ForceToTarget skips its report.
    boardItem = GetComponentInParent<Two048Item>(true);
}

void Two048Tile::Start() {
    AmoebaObject::Start();
    if (engine::BoxCollider2D* collider = tileCollider.get()) collider->setEnabled(false);
}

// The number changes at once, but the colours are merely set as targets and Update eases toward
// them.
void Two048Tile::setValue(int value) {
    value_ = value;
    if (engine::ui::Text* text = label.get()) text->setText(engine::StringFormat("{0}", value));
    ColorsForValue(targetBackgroundColor, targetTextColor);
}

// Also restarts the move from the tile's present position, even if AnimateTo has just begun one,
// so the glide gets its full time again.
void Two048Tile::setValueWhenTargetReached(int value) {
    valueWhenTargetReached_ = value;
    setHasReachedTarget(false);
}

// Passing true just sets the flag: the tile is not moved, the pending value stays and nothing is
// reported.
void Two048Tile::setHasReachedTarget(bool reached) {
    hasReachedTarget_ = reached;
    if (reached) return;
    animateToTargetRemain = animateToTargetDuration;
    startPosition = transform().localPosition();
}

void Two048Tile::AnimateTo(const Vector3& position) {
    targetPosition = position;
    setHasReachedTarget(false);
}

void Two048Tile::SetPositionWithoutAnimation(const Vector3& position) {
    targetPosition = position;
    transform().setLocalPosition(position);
}

void Two048Tile::BeginScalingIn(Vector2 finalSize) {
    // The starting scale must not be zero, because Update grows the tile by multiplying its scale
    // and skips a size of zero.
    transform().setLocalScale(startScaleInScale);
    targetSize = finalSize;
}

void Two048Tile::ColorsForValue(Color& backgroundColor, Color& textColor) const {
    const std::vector<ColorInfo>& table = colors();
    const int k = ValueClass(value_);
    const int last = int(table.size()) - 1;
    const ColorInfo& entry = table[size_t(std::min(k, last))];
    backgroundColor = entry.backgroundColor;
    textColor = entry.textColor;
    // Past the last row, index 16 for 131072, the factor falls: 262144 has index 17 and gets 0.9,
    // and from index 26 on the background is black. Alpha and text colour stay.
    if (k <= last) return;
    // Above the table the last colour darkens by a tenth with every doubling.
    const float f = std::clamp(float(10 - (k - last)) / 10.0f, 0.0f, 1.0f);
    backgroundColor.r = std::clamp(backgroundColor.r * f, 0.0f, 1.0f);
    backgroundColor.g = std::clamp(backgroundColor.g * f, 0.0f, 1.0f);
    backgroundColor.b = std::clamp(backgroundColor.b * f, 0.0f, 1.0f);
}

float Two048Tile::ColorSqrMagnitude(const Color& a, const Color& b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da;
}

Vector2 Two048Tile::CurrentSize() const {
    const engine::Transform* parent = transform().parent();
    // The x scale serves for both axes, so the result holds for an evenly scaled parent.
    const float parentScale = parent ? parent->lossyScale().x : 1.0f;
    engine::SpriteRenderer* renderer = spriteRenderer.get();
    if (renderer && renderer->sprite && parentScale != 0) {
        const Vector3 size = renderer->bounds().size();
        if (size.x > 0 && size.y > 0) return Vector2(size.x, size.y) / parentScale;
    }
    // Without a picture the tile is a unit square under its own scale.
    return Vector2(transform().localScale().x, transform().localScale().y);
}

void Two048Tile::Update() {
    AmoebaObject::Update();
    const float dt = engine::Time::deltaTime();
    // 1. The pulse after a merge.
    float p = 1;
    if (pulseRemain > 0) {
        pulseRemain -= dt;
        // The pulse just enlarges the goal size; once the time is used up p stays 1 and the same
        // easing shrinks the tile back.
        p = pulseScale;
    }
    // 2. Size.
    const Vector2 c = CurrentSize();
    const Vector2 g = targetSize * p;
    const Vector2 cg = g - c;
    // The tests for zero guard the divisions by c below.
    if (glm::dot(cg, cg) > sizeSnapSqrDistance && c.x != 0 && c.y != 0) {
        Vector2 n = c + cg * std::min(dt * scaleSpeed, 1.0f);
        const Vector2 ng = g - n;
        if (glm::dot(ng, ng) <= sizeSnapSqrDistance) n = g;
        Vector3 scale = transform().localScale();
        // Scaling by the ratio of new to current size works whatever the sprite's native size.
        // With c 1, goal 1.1 and dt 1/60, the step is a quarter of the gap: n is 1.025 and the
        // scale grows by 2.5 percent.
        scale.x *= n.x / c.x;
        scale.y *= n.y / c.y;
        transform().setLocalScale(scale);
    }
    // 3. Text colour.
    if (engine::ui::Text* text = label.get(); text && text->color() != targetTextColor) {
        if (ColorSqrMagnitude(text->color(), targetTextColor) < colorSnapSqrDistance)
            text->setColor(targetTextColor);
        else
            text->setColor(Color::Lerp(text->color(), targetTextColor, dt * colorSpeed));
    }
    // 4. Background colour, brightened during a pulse.
    if (engine::SpriteRenderer* renderer = spriteRenderer.get()) {
        const float p2 = p * p;
        const Color goal(targetBackgroundColor.r * p2, targetBackgroundColor.g * p2,
                         targetBackgroundColor.b * p2, targetBackgroundColor.a * p2);
        if (renderer->color != goal) {
            if (ColorSqrMagnitude(renderer->color, goal) < colorSnapSqrDistance)
                renderer->color = goal;
            else
                renderer->color = Color::Lerp(renderer->color, goal, dt * colorSpeed);
        }
    }
    // 5. The move: a straight glide at constant speed.
    if (!hasReachedTarget_) {
        animateToTargetRemain -= dt;
        // With 0.04 s left of 0.1 the tile is 0.6 of the way along.
        if (animateToTargetRemain > 0) {
            transform().setLocalPosition(startPosition +
                                         (targetPosition - startPosition) *
                                             (1 - animateToTargetRemain / animateToTargetDuration));
        } else {
            animateToTargetRemain = 0;
            ForceToTarget();
        }
    }
}

void Two048Tile::ForceToTarget() {
    // Keeps a second call for the same move from reporting or scoring again.
    if (hasReachedTarget_) return;
    transform().setLocalPosition(targetPosition);
    const int s = valueWhenTargetReached_;
    int score = 0;
    if (s < 0) {
        valueWhenTargetReached_ = 0;
        gameObject().SetActive(false);
    } else if (s > 0) {
        setValue(s);
        valueWhenTargetReached_ = 0;
        pulseRemain = pulseDuration;
        score = s;
    }
    // Set before the board is told, so that a move started from within EntryReachedTarget is not
    // marked as finished afterwards. A tile just hidden reports too, with score 0.
    hasReachedTarget_ = true;
    if (Two048Item* board = boardItem.get()) board->EntryReachedTarget(*this, score);
}

void Two048Tile::SettleWithoutReporting() {
    if (!hasReachedTarget_) transform().setLocalPosition(targetPosition);
    if (valueWhenTargetReached_ < 0) gameObject().SetActive(false);
    // A positive pending value is discarded without setValue, so the tile keeps the number it
    // showed.
    valueWhenTargetReached_ = 0;
    hasReachedTarget_ = true;
    animateToTargetRemain = -1;
    pulseRemain = 0;
}
