#pragma once
// The curved arrow of a tutorial hint or info popup: a smooth line from a point at the popup's
// edge to the target, ending in an arrow-head image. The popup makes it from a template beside
// itself (under the popup's own parent, which covers the view), calls CreateArrow once with four
// screen points, shows and hides it with itself and destroys it with itself. The arrow's own
// rectangle is a zero-size rectangle at the centre of the view, so the line's points and the
// head's offsets are measured from the view's centre. The arrow draws its line itself (one width,
// one colour) and can fade in once.

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

class ArrowMaker : public engine::ui::Graphic {
public:
    // The head image's template; the head points up (+y) when not rotated.
    engine::Ref<engine::GameObject> arrowHeadPrefab;
    float lineWidthFrac = 0.012f;
    float arrowHeadWidthMul = 5.0f;
    static constexpr float pointsPerNormalizedLength = 200.0f;
    engine::Ref<engine::ui::Image> headImage;
    static constexpr float fadeInDuration = 0.5f;
    float fadeInRemain = -1.0f;

    // The main camera's pixel size as the camera manager caches it.
    static int ViewWidth();
    static int ViewHeight();

    // Four points in screen pixels, origin at the lower left: the start, two control points and
    // the end of a cubic curve. Call once per arrow.
    void CreateArrow(engine::Vector2 start, engine::Vector2 control1, engine::Vector2 control2,
                     engine::Vector2 end);
    // The first call starts a 0.5 s fade from transparent to opaque; later calls do nothing.
    void StartFadeIn();
    bool InitiatedFadeIn() const { return initiatedFadeIn; }
    // The alpha of the line's and the head's colour; red, green and blue stay.
    void UpdateArrowAlpha(float alpha);

    // The line's points, relative to the view's centre.
    const std::vector<engine::Vector2>& points() const { return line_; }
    float lineWidth() const { return lineWidth_; }

    void Update() override;
    void PopulateMesh(engine::ui::UiMesh& mesh) const override;

private:
    std::vector<engine::Vector2> line_;
    float lineWidth_ = 0;
    bool initiatedFadeIn = false;
};
