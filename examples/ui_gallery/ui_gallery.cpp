// One screen holding every UI control, drawn headless to a PNG, or shown in a window where it
// answers mouse and touch:
//   ui_gallery [output.png]                  headless picture
//   ui_gallery --window [SECONDS]            a window (until closed, or for SECONDS)
//   ui_gallery --window SECONDS --selftest   a window fed with OS-level mouse and finger events
//                                            through SDL's queue; prints what reached the controls

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input_module.h"
#include "engine/input/sdl_input_backend.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/runner/frame_loop.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/mask.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_animation.h"
#include "engine/ui/ui_build.h"
#include "engine/ui/ui_module.h"
#include "engine/ui/ui_overlay.h"
#include "engine/ui/vertical_layout_group.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
namespace ui = engine::ui;

constexpr int kWidth = 720, kHeight = 1280;

// Shapes drawn here: a rounded panel for nine-slicing, a disc, a tick and stripes.
std::shared_ptr<engine::Sprite> MakeSprite(int size, float (*coverage)(float x, float y, float size)) {
    auto texture = engine::Texture2D::Create(size, size, engine::TextureFormat::RGBA32, false);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The coverage functions return the depth inside the shape in pixels plus a half,
            // sampled at the pixel's centre. Clamping that gives an edge one pixel wide: a centre
            // right on the outline gets alpha 0.5, one half a pixel inside gets 1.
            float a = std::clamp(coverage(float(x) + 0.5f, float(y) + 0.5f, float(size)), 0.0f, 1.0f);
            // The colour is plain white with the shape in alpha only, so one sprite can take a
            // different tint in each image that uses it.
            texture->SetPixel(x, y, {1, 1, 1, a});
        }
    texture->Apply();
    return engine::Sprite::Create(texture, engine::Rect(0, 0, float(size), float(size)), {0.5f, 0.5f}, 100.0f,
                                  engine::SpriteMeshType::FullRect);
}

// dx and dy measure how far the point lies into a corner band and are 0 elsewhere, so the middle
// is fully covered and only the corners are cut round. At size 48 the radius is 14.4: the corner
// pixel at (0.5, 0.5) is 19.7 from the arc's centre and comes out at about -4.8, which clamps to
// clear.
float RoundedPanel(float x, float y, float size) {
    const float r = size * 0.3f;
    float dx = std::max({r - x, x - (size - r), 0.0f});
    float dy = std::max({r - y, y - (size - r), 0.0f});
    return r - std::sqrt(dx * dx + dy * dy) + 0.5f;
}
// The radius stops one pixel short of the texture's edge, which keeps the soft rim inside the
// picture. At size 64 it is 31, and the outermost pixel on the middle line falls to about 0.
float Disc(float x, float y, float size) {
    float c = size * 0.5f;
    return c - 1.0f - std::hypot(x - c, y - c) + 0.5f;
}
// Coverage comes from the distance to the nearer stroke, so the two join without a seam. The half
// width is 0.09 of the size, about 4.3 pixels at 48. Here y grows upwards: the first stroke goes
// down from 0.5 to 0.25.
float Tick(float x, float y, float size) {
    // Two strokes: down-right from the left, then up-right.
    auto segment = [](float px, float py, float ax, float ay, float bx, float by) {
        float vx = bx - ax, vy = by - ay;
        // t is the nearest point along the stroke, 0 at a and 1 at b. Clamping it rounds off the
        // ends; the two end points must differ or the division is by zero.
        float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
        return std::hypot(px - ax - t * vx, py - ay - t * vy);
    };
    float d = std::min(segment(x, y, size * 0.2f, size * 0.5f, size * 0.42f, size * 0.25f),
                       segment(x, y, size * 0.42f, size * 0.25f, size * 0.82f, size * 0.78f));
    return size * 0.09f - d + 0.5f;
}

std::shared_ptr<engine::Texture2D> MakeStripes(int size) {
    auto texture = engine::Texture2D::Create(size, size, engine::TextureFormat::RGBA32, false);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The sum x + y makes the stripes diagonal, and s swings between 0 and 1 about every
            // 18 pixels (6.283 / 0.35). Red rises from 0.2 to 0.9 as blue falls from 0.9 to 0.3.
            float s = 0.5f + 0.5f * std::sin(float(x + y) * 0.35f);
            texture->SetPixel(x, y, {0.2f + 0.7f * s, 0.5f, 0.9f - 0.6f * s, 1});
        }
    texture->Apply();
    return texture;
}

// Making an Art draws all its pictures at once, so main makes a single one after the drawing
// surface has opened. The controls share these pictures through the pointers and differ only by
// tint.
struct Art {
    std::shared_ptr<engine::Sprite> panel = MakeSprite(48, RoundedPanel);
    std::shared_ptr<engine::Sprite> disc = MakeSprite(64, Disc);
    std::shared_ptr<engine::Sprite> tick = MakeSprite(48, Tick);
    std::shared_ptr<engine::Texture2D> stripes = MakeStripes(64);
};

const Color kInk{0.13f, 0.14f, 0.20f, 1};
const Color kPaper{0.96f, 0.95f, 0.91f, 1};
const Color kAccent{0.22f, 0.55f, 0.85f, 1};

GameObject& Node(const char* name, GameObject& parent) {
    auto& go = GameObject::Create(name, &parent.transform());
    // The returned rect is dropped; the call is made for its effect on the new object, before
    // callers start to place it.
    ui::RectTransform::Of(go);
    return go;
}

// The default ink colour suits the light panels. Text that sits straight on the dark background
// has to be given kPaper or another light colour.
ui::Text& Label(GameObject& go, const std::string& text, int size, ui::TextAnchor align, Color color = kInk) {
    return ui::AddLabel(go, text, {.size = size, .color = color, .alignment = align});
}

// The border of 15 is just wider than the 14.4 pixel corner radius of the panel sprite, so the
// whole curve stays within the corner slices and is not stretched with the middle. If the sprite's
// size or radius changes, the border must follow.
ui::Image& Panel(GameObject& go, const Art& art, Color color) {
    auto& image = go.AddComponent<ui::Image>();
    image.sprite = art.panel;
    image.type = ui::Image::Type::Sliced;
    image.border = engine::Vector4(15, 15, 15, 15);
    image.setColor(color);
    return image;
}

// The object is a direct child of the column, whose vertical stack reads the preferred height set
// here. What the row holds is placed by the caller.
GameObject& Row(const char* name, GameObject& column, float height) {
    auto& row = Node(name, column);
    row.AddComponent<ui::LayoutElement>().setPreferredHeight(height);
    return row;
}

// With shareRoom the children share out the spare width. Pass false when one child has a flexible
// width of its own, as the slider does beside its value.
ui::HorizontalLayoutGroup& Across(GameObject& row, float spacing, bool shareRoom = true) {
    return ui::AddHorizontalStack(row, {.spacing = spacing, .expandAlong = shareRoom});
}

// Build fills these in, and main uses them afterwards to drive the controls and check the outcome.
// The button listeners keep a reference to the Gallery, so it must stay in place for as long as a
// button can be clicked.
struct Gallery {
    engine::Ref<ui::Text> status;
    engine::Ref<ui::Button> play;
    engine::Ref<ui::Slider> slider;
    engine::Ref<ui::Text> sliderValue;
    engine::Ref<ui::ScrollRect> scroll;
    engine::Ref<ui::Dropdown> dropdown;
    engine::Ref<ui::InputField> name;
    // Counted by the button listeners, whichever button was clicked; the self-test relies on it
    // starting at 0.
    int clicks = 0;
};

ui::Button& MakeButton(GameObject& parent, const Art& art, const char* name, const char* caption,
                       Gallery& g) {
    auto& go = Node(name, parent);
    Panel(go, art, kAccent);
    auto& button = ui::AddButton(go, caption,
                                 {.size = 28, .color = Color::white(), .fontStyle = engine::FontStyle::Bold});
    // The reference is copied now, so g.status has to be set before the first button is made. The
    // caption is copied into a string as well, which frees the listener from the caller's pointer.
    engine::Ref<ui::Text> status = g.status;
    std::string what = caption;
    button.onClick.AddListener([status, what, &g] {
        ++g.clicks;
        // A click still counts when the status text no longer exists; only the message is skipped.
        if (ui::Text* s = status.get()) s->setText("Clicked " + what);
    });
    return button;
}

// The group decides both look and behaviour: with one, the mark is a disc and the toggle joins the
// group; with null, it is a tick and the toggle stands alone.
ui::Toggle& MakeToggle(GameObject& parent, const Art& art, const char* caption, ui::ToggleGroup* group,
                       bool on) {
    auto& go = Node(caption, parent);
    auto& toggle = go.AddComponent<ui::Toggle>();
    auto& box = Node("Background", go);
    auto& boxRect = ui::RectTransform::Of(box);
    // Both anchors sit at the middle of the left edge, so the box stays 40 by 40 whatever the
    // toggle's size. The label begins at 48, leaving a gap of 8.
    boxRect.setAnchors({0, 0.5f}, {0, 0.5f});
    boxRect.setPivot({0, 0.5f});
    boxRect.setSizeDelta({40, 40});
    auto& boxImage = Panel(box, art, kPaper);
    auto& check = ui::FillChild(box, "Checkmark", 4);
    auto& tick = check.AddComponent<ui::Image>();
    tick.sprite = group ? art.disc : art.tick;
    tick.setColor(kAccent);
    auto& label = ui::Child(go, "Label", {0, 0}, {1, 1}, {48, 0});
    Label(label, caption, 24, ui::TextAnchor::MiddleLeft, kPaper);
    toggle.targetGraphic = &boxImage;
    toggle.graphic = &tick;
    // The starting state is set silently, so building the screen does not count as a change made
    // by the user.
    toggle.SetIsOnWithoutNotify(on);
    if (group) toggle.setGroup(group);
    return toggle;
}

// The order matters in places: the status text comes before the controls, because their listeners
// take hold of it as they are made. Everything else hangs below one column in the order it is
// shown.
void Build(const Art& art, Gallery& g) {
    auto& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<ui::Canvas>();
    auto& background = ui::FillChild(canvasObject, "Background");
    background.AddComponent<ui::Image>().setColor({0.16f, 0.20f, 0.30f, 1});

    auto& column = ui::FillChild(canvasObject, "Column");
    // The row heights below add up to 888 and the nine gaps to 126, so 1014 of the 1280 pixels are
    // used before padding. Check this sum when adding a row or making one taller.
    ui::AddVerticalStack(column, {.spacing = 14, .padding = {28, 28, 24, 24}});

    auto& title = Row("Title", column, 64);
    auto& titleText = Label(title, "UI gallery — every control", 48, ui::TextAnchor::MiddleCenter, kPaper);
    // Best fit lets the title take a size between 12 and 48, so it can shrink if the column is too
    // narrow for it.
    titleText.resizeTextForBestFit = true;
    titleText.resizeTextMinSize = 12;
    titleText.resizeTextMaxSize = 48;

    auto& statusRow = Row("Status", column, 36);
    g.status =
        &Label(statusRow, "Tap or click anything", 24, ui::TextAnchor::MiddleCenter, {0.8f, 0.9f, 1, 1});

    auto& buttons = Row("Buttons", column, 76);
    Across(buttons, 16);
    g.play = &MakeButton(buttons, art, "Play", "Play", g);
    auto& pulse = MakeButton(buttons, art, "Pulse", "Pulse", g);
    auto& anim = pulse.gameObject().AddComponent<ui::UiAnimation>();
    ui::AnimationClip beat;
    beat.name = "Pulse";
    beat.loop = true;
    // This name must match the one given to SetBool below, which is what sets the clip going.
    beat.parameter = "pulsing";
    // The button swells to 1.08 at 0.4 seconds and is back at 1 by 0.8. The first and last keys
    // are equal, so the loop restarts without a jump.
    beat.tracks.push_back({ui::AnimationTrack::Property::Scale,
                           {{0.0f, {1, 1, 1, 0}, ui::Ease::InOutSine},
                            {0.4f, {1.08f, 1.08f, 1, 0}, ui::Ease::InOutSine},
                            {0.8f, {1, 1, 1, 0}}}});
    anim.clips.push_back(beat);
    anim.SetBool("pulsing", true);
    auto& disabled = MakeButton(buttons, art, "Disabled", "Disabled", g);
    // It has a click listener like the others, so this setting alone is what makes it the disabled
    // example.
    disabled.setInteractable(false);

    auto& toggles = Row("Toggles", column, 48);
    Across(toggles, 8);
    auto& group = toggles.AddComponent<ui::ToggleGroup>();
    MakeToggle(toggles, art, "Small", &group, false);
    // Just one member of the group starts on, in keeping with a choice of one size.
    MakeToggle(toggles, art, "Medium", &group, true);
    MakeToggle(toggles, art, "Large", &group, false);
    // No group is passed, so this one switches on and off without touching the three sizes.
    auto& sound = MakeToggle(toggles, art, "Sound", nullptr, true);
    sound.onValueChanged.AddListener(*g.status,
                                     [](ui::Text& s, bool on) { s.setText(on ? "Sound on" : "Sound off"); });

    // Slider: track, fill and handle, with its value beside it.
    auto& sliderRow = Row("Slider Row", column, 48);
    // Room is not shared here: the value keeps its 90 pixels and the slider, with flexible width
    // 1, takes the rest.
    Across(sliderRow, 16, false);
    auto& sliderObject = Node("Slider", sliderRow);
    sliderObject.AddComponent<ui::LayoutElement>().setFlexibleWidth(1);
    // The offsets take 16 off the top and bottom of the 48 pixel row, leaving a bar 16 high. The
    // fill area below uses the same offsets so that the fill lies exactly over the track; a change
    // to one needs the other.
    auto& track = ui::Child(sliderObject, "Track", {0, 0}, {1, 1}, {0, 16}, {0, -16});
    Panel(track, art, {0.35f, 0.40f, 0.52f, 1});
    auto& slider = sliderObject.AddComponent<ui::Slider>();
    auto& fillArea = ui::Child(sliderObject, "Fill Area", {0, 0}, {1, 1}, {0, 16}, {0, -16});
    auto& fill = ui::FillChild(fillArea, "Fill");
    Panel(fill, art, kAccent);
    // The handle's area is not inset, so the knob can use the full height of the row and stand out
    // over the thin track.
    auto& handleArea = ui::FillChild(sliderObject, "Handle Slide Area");
    auto& handle = Node("Handle", handleArea);
    auto& hr = ui::RectTransform::Of(handle);
    // Width 40 is fixed, while the height comes from the anchors, which stretch from bottom to top
    // with nothing added.
    hr.setSizeDelta({40, 0});
    hr.setAnchors({0, 0}, {0, 1});
    auto& knob = handle.AddComponent<ui::Image>();
    knob.sprite = art.disc;
    knob.preserveAspect = true;
    knob.setColor(kPaper);
    slider.targetGraphic = &knob;
    slider.fillRect = &ui::RectTransform::Of(fill);
    slider.handleRect = &hr;
    // The range is set before the value, so that 40 already lies within it when it is applied.
    slider.setMaxValue(100);
    slider.setWholeNumbers(true);
    slider.setValue(40);
    g.slider = &slider;
    auto& valueObject = Node("Value", sliderRow);
    valueObject.AddComponent<ui::LayoutElement>().setPreferredWidth(90);
    // The text is written by hand to match setValue(40), because the listener that keeps it
    // current is added only after that call. Change both together.
    g.sliderValue = &Label(valueObject, "40", 28, ui::TextAnchor::MiddleRight, kPaper);
    // The cast drops any fraction, which loses nothing while the slider is held to whole numbers.
    slider.onValueChanged.AddListener(*g.sliderValue,
                                      [](ui::Text& t, float x) { t.setText(std::to_string(int(x))); });

    // Two text fields: a password and a name with a placeholder.
    auto& fields = Row("Fields", column, 60);
    Across(fields, 16);
    const char* fieldNames[2] = {"Password", "Name"};
    // The first pass makes the password field and the second the name field. Only the name field
    // is kept in the Gallery, for main to type into.
    for (int i = 0; i < 2; ++i) {
        auto& go = Node(fieldNames[i], fields);
        auto& bg = Panel(go, art, kPaper);
        auto& field = go.AddComponent<ui::InputField>();
        field.targetGraphic = &bg;
        auto& textObject = ui::FillChild(go, "Text", 12);
        field.textComponent = &Label(textObject, "", 26, ui::TextAnchor::MiddleLeft);
        auto& placeholder = ui::FillChild(go, "Placeholder", 12);
        auto& ph = Label(placeholder, i == 0 ? "Password" : "Your name", 26, ui::TextAnchor::MiddleLeft,
                         {0.55f, 0.55f, 0.6f, 1});
        ph.fontStyle = engine::FontStyle::Italic;
        field.placeholder = &ph;
        if (i == 0) {
            // The type is set before the text, so the text goes into a field that is already a
            // password field.
            field.contentType = ui::InputField::ContentType::Password;
            field.setText("secret");
        } else {
            field.contentType = ui::InputField::ContentType::Name;
            // The 12 characters main types for the picture fit within this limit.
            field.characterLimit = 16;
            g.name = &field;
        }
        // The message gives the length and not the text, so ending an edit in the password field
        // does not show what was typed. The size is in bytes: in UTF-8 a letter such as é counts
        // as 2.
        field.onEndEdit.AddListener(*g.status, [](ui::Text& t, const std::string& text) {
            t.setText("Typed " + std::to_string(text.size()) + " bytes");
        });
    }

    // Dropdown with a template list.
    auto& dropRow = Row("Dropdown Row", column, 56);
    auto& dropObject = ui::FillChild(dropRow, "Dropdown");
    auto& dropBg = Panel(dropObject, art, kPaper);
    auto& dropdown = dropObject.AddComponent<ui::Dropdown>();
    dropdown.targetGraphic = &dropBg;
    auto& caption = ui::FillChild(dropObject, "Label", 12);
    // The text is left empty here because the dropdown writes the chosen option into it.
    dropdown.captionText = &Label(caption, "", 26, ui::TextAnchor::MiddleLeft);
    auto& arrow = ui::FillChild(dropObject, "Arrow", 12);
    Label(arrow, "▼", 24, ui::TextAnchor::MiddleRight);
    auto& tmpl = Node("Template", dropObject);
    auto& tr = ui::RectTransform::Of(tmpl);
    // Anchored along the dropdown's bottom edge with its pivot at its own top, the list hangs
    // below the control, as wide as the control and 200 high.
    tr.setAnchors({0, 0}, {1, 0});
    tr.setPivot({0.5f, 1});
    tr.setSizeDelta({0, 200});
    Panel(tmpl, art, {0.9f, 0.92f, 0.95f, 1});
    auto& content = Node("Content", tmpl);
    auto& cr = ui::RectTransform::Of(content);
    // Content is pinned to the top of the template and grows downwards from there. Its height of
    // 50 is that of a single item.
    cr.setAnchors({0, 1}, {1, 1});
    cr.setPivot({0.5f, 1});
    cr.setSizeDelta({0, 50});
    auto& item = Node("Item", content);
    auto& ir = ui::RectTransform::Of(item);
    ir.setAnchors({0, 1}, {1, 1});
    ir.setSizeDelta({0, 50});
    // Half the item's height of 50, so the item begins flush with the top of the content.
    ir.setAnchoredPosition({0, -25});
    auto& itemBg = item.AddComponent<ui::Image>();
    // Almost clear, yet still an image as large as the item, which gives the item's toggle a
    // target graphic without hiding the panel behind.
    itemBg.setColor({1, 1, 1, 0.01f});
    auto& itemToggle = item.AddComponent<ui::Toggle>();
    itemToggle.targetGraphic = &itemBg;
    auto& itemCheck = Node("Item Checkmark", item);
    auto& icr = ui::RectTransform::Of(itemCheck);
    icr.setAnchors({0, 0.5f}, {0, 0.5f});
    icr.setSizeDelta({30, 30});
    icr.setAnchoredPosition({24, 0});
    auto& checkImage = itemCheck.AddComponent<ui::Image>();
    checkImage.sprite = art.tick;
    checkImage.setColor(kAccent);
    itemToggle.graphic = &checkImage;
    auto& itemLabel = ui::Child(item, "Item Label", {0, 0}, {1, 1}, {48, 0});
    dropdown.itemText = &Label(itemLabel, "", 26, ui::TextAnchor::MiddleLeft);
    // The template is a pattern for the list, so it is switched off once its parts are in place
    // and does not show up on the closed control.
    tmpl.SetActive(false);
    dropdown.templateRect = &tr;
    g.dropdown = &dropdown;
    // The options are added after the caption, item text and template have been connected.
    dropdown.AddOptions({"Green amoeba", "Blue amoeba", "Pink amoeba"});
    engine::Ref<ui::Text> ds = g.status;
    // choice indexes the options directly, so it must be a valid position: 1 gives "Chose Blue
    // amoeba". The status reference is tested first, because the text may be gone by then.
    dropdown.onValueChanged.AddListener(dropdown, [ds](ui::Dropdown& d, int choice) {
        if (auto* t = ds.get()) t->setText("Chose " + d.options[size_t(choice)].text);
    });

    // Images: simple, sliced, filled bar, radial timer, raw texture.
    auto& images = Row("Images", column, 110);
    Across(images, 14);
    auto& simple = Node("Simple", images).AddComponent<ui::Image>();
    simple.sprite = art.disc;
    // The cell the layout hands out need not be square; keeping the aspect holds the disc round.
    simple.preserveAspect = true;
    simple.setColor({0.95f, 0.55f, 0.30f, 1});
    Panel(Node("Sliced", images), art, {0.55f, 0.80f, 0.45f, 1});
    auto& bar = Node("Bar", images);
    auto& barBack = Panel(bar, art, {0.3f, 0.32f, 0.4f, 1});
    (void)barBack;
    // The fill is inset by 6 so the bar's backing shows as a frame around it, and it covers 65
    // percent of the width inside.
    auto& barFill = ui::FillChild(bar, "Fill", 6).AddComponent<ui::Image>();
    barFill.type = ui::Image::Type::Filled;
    barFill.fillMethod = ui::Image::FillMethod::Horizontal;
    barFill.setFillAmount(0.65f);
    barFill.setColor({0.95f, 0.80f, 0.25f, 1});
    auto& timerObject = Node("Timer", images);
    auto& timerBack = timerObject.AddComponent<ui::Image>();
    timerBack.sprite = art.disc;
    timerBack.preserveAspect = true;
    timerBack.setColor({0.3f, 0.32f, 0.4f, 1});
    auto& timer = ui::FillChild(timerObject, "Radial").AddComponent<ui::Image>();
    timer.sprite = art.disc;
    timer.preserveAspect = true;
    timer.type = ui::Image::Type::Filled;
    timer.fillMethod = ui::Image::FillMethod::Radial360;
    timer.fillOrigin = 2;
    // 0.7 of a full turn is 252 degrees. The darker disc behind it shows through in the remaining
    // part.
    timer.setFillAmount(0.7f);
    timer.setColor({0.85f, 0.35f, 0.55f, 1});
    auto& raw = Node("Raw", images).AddComponent<ui::RawImage>();
    raw.texture = art.stripes;
    // The rect spans two texture widths but one height, so the picture is sampled twice as densely
    // across as a plain 0 to 1 rect would be.
    raw.uvRect = engine::Rect(0, 0, 2, 1);

    // Scroll view: a stencil mask of a rounded panel over a long list.
    auto& scrollRow = Row("Scroll Row", column, 300);
    auto& view = ui::FillChild(scrollRow, "Scroll View");
    // The panel image comes first because the mask takes its shape from the graphic on the same
    // object: the list is cut to the rounded corners.
    Panel(view, art, {0.92f, 0.93f, 0.96f, 1});
    view.AddComponent<ui::Mask>();
    auto& scroll = view.AddComponent<ui::ScrollRect>();
    scroll.horizontal = false;
    auto& list = Node("Content", view);
    auto& lr = ui::RectTransform::Of(list);
    // Pinned to the top of the view with the pivot at its own top, the list keeps its first row in
    // place and grows downwards as rows are added.
    lr.setAnchors({0, 1}, {1, 1});
    lr.setPivot({0.5f, 1});
    lr.setSizeDelta({0, 0});
    ui::AddVerticalStack(list, {.spacing = 8, .padding = {16, 16, 12, 12}});
    auto& fitter = list.AddComponent<ui::ContentSizeFitter>();
    // The height comes from the rows: 14 of 48 plus 13 gaps of 8 make 776 before padding. That is
    // well over the 300 of the view, so there is something to scroll.
    fitter.verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 1; i <= 14; ++i) {
        auto& rowObject = Node("Row", list);
        rowObject.AddComponent<ui::LayoutElement>().setPreferredHeight(48);
        // Odd rows are bluish and even rows greenish, which makes movement easy to see while
        // scrolling.
        Panel(rowObject, art, i % 2 ? Color{0.80f, 0.86f, 0.96f, 1} : Color{0.86f, 0.92f, 0.84f, 1});
        auto& rowText = ui::Child(rowObject, "Text", {0, 0}, {1, 1}, {14, 0}, {-14, 0});
        Label(rowText, "Scroll row " + std::to_string(i) + " — drag me", 24, ui::TextAnchor::MiddleLeft);
    }
    scroll.content = &lr;
    g.scroll = &scroll;

    // Icons in a grid, each cut to a disc by a sprite mask.
    auto& gridRow = Row("Icons", column, 90);
    auto& grid = gridRow.AddComponent<ui::GridLayoutGroup>();
    // Seven cells of 80 and six gaps of 12 take 632 pixels, which fits on one line of the 720
    // pixel screen with the column's padding taken off.
    grid.cellSize = {80, 80};
    grid.spacing = {12, 12};
    grid.childAlignment = ui::TextAnchor::MiddleCenter;
    for (int i = 0; i < 7; ++i) {
        auto& icon = Node("Icon", gridRow);
        auto& shape = icon.AddComponent<ui::Image>();
        shape.sprite = art.disc;
        // The disc serves only as the cutting shape and is not drawn itself.
        icon.AddComponent<ui::Mask>().showMaskGraphic = false;
        // The picture reaches 20 pixels past the icon on each side, 120 by 120 over a cell of 80,
        // so the round outline comes from the mask and not from the picture's own edge.
        auto& picture = ui::Child(icon, "Picture", {0, 0}, {1, 1}, {-20, -20}, {20, 20});
        auto& rawIcon = picture.AddComponent<ui::RawImage>();
        rawIcon.texture = art.stripes;
        // Each icon starts 0.13 of a texture further along, so the seven show the stripes at
        // different positions.
        rawIcon.uvRect = engine::Rect(float(i) * 0.13f, 0, 1, 1);
        // The picture is larger than its icon, and this keeps it from catching pointer events.
        rawIcon.raycastTarget = false;
    }
}

// Feeds the window system's queue, so the events travel the real window path.
void PushMouseClick(Vector2 at) {
    using Type = engine::InputEvent::Type;
    // The move comes first so the pointer is already over the target when the button goes down.
    // All three use the same spot, so the press cannot turn into a drag.
    for (Type type : {Type::MouseMove, Type::MouseDown, Type::MouseUp})
        engine::SdlInputBackend::PostToWindow(engine::InputEvent::Of(type, 0, at));
}

void PushFinger(engine::InputEvent::Type type, Vector2 at) {
    // The same id, 7, goes with down, move and up, which ties them together as one finger. It also
    // differs from the 0 used for the mouse.
    engine::SdlInputBackend::PostToWindow(engine::InputEvent::Of(type, 7, at));
}

// The result follows the current layout, so ask for it once frames have run and the rows have been
// placed.
Vector2 CentreOf(const ui::RectTransform& rt) {
    return ui::RectTransformUtility::ScreenRect(rt).center();
}

}  // namespace

const char* const kUsage =
    "Usage: ui_gallery [output.png] | --window [SECONDS] [--selftest]\n"
    "  One screen with every UI control, drawn headless to output.png and output_open.png\n"
    "  (default: ui_gallery.png), or shown in a window.\n"
    "  --window [S]  a window until closed, or for S seconds\n"
    "  --selftest    with --window S: feed mouse and finger events and check what arrived\n"
    "  --help        print this text\n";

int main(int argc, char** argv) {
    std::string output = "ui_gallery.png";
    bool window = false, selftest = false;
    // Below zero means no time limit, and becomes a frame count of -1 for the loop.
    double seconds = -1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--window") {
            window = true;
            // The next argument is taken as the seconds unless it starts with a dash: "--window 5"
            // runs for 5 seconds, while "--window --selftest" sets no limit. An output name
            // therefore goes before --window or after the number.
            if (i + 1 < argc && argv[i + 1][0] != '-') seconds = std::atof(argv[++i]);
        } else if (arg == "--selftest") {
            selftest = true;
        } else if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg.starts_with("-")) {
            std::fprintf(stderr, "ui_gallery: unknown option %s (see --help)\n", arg.c_str());
            return 2;
        } else {
            output = arg;
        }
    }
    // Time is counted in frames at 60 a second, so 2.5 seconds become 150 frames.
    engine::FrameLoop loop(
        {.surface = window ? engine::FrameLoop::Surface::Window : engine::FrameLoop::Surface::Headless,
         .title = "UI gallery",
         .width = kWidth,
         .height = kHeight,
         .frames = seconds < 0 ? -1 : int(seconds * 60.0),
         .screenshot = output});
    // The surface is opened before the engine and the art are made, so a machine that cannot draw
    // ends here with a message and exit code 1.
    if (!loop.Open()) {
        std::fprintf(stderr, "ui_gallery: drawing is not available\n");
        return 1;
    }
    engine::Engine engine;
    engine.RequireModule<engine::InputModule>();
    engine.RequireModule<engine::RenderModule>();
    ui::UiModule::Get();
    // A press has to travel this many pixels before it counts as a drag, so a slightly shaky click
    // on a button or a list row stays a click.
    ui::EventSystem::current().pixelDragThreshold = 8;

    auto& cameraObject = GameObject::Create("Main Camera");
    cameraObject.transform().setPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.backgroundColor = {0.1f, 0.1f, 0.12f, 1};

    // Declared after the engine, these are destroyed before it when main returns. Both must also
    // live until the last frame has run, since the listeners refer to the gallery.
    Art art;
    Gallery gallery;
    Build(art, gallery);

    // The frame argument is ignored in favour of the engine's own count. A frame time of 0 is
    // shown as 0 fps instead of being divided by; 0.02 seconds shows as 50.
    auto showFrameRate = [](int) {
        char fps[64];
        std::snprintf(
            fps, sizeof fps, "frame %lld  %.0f fps", static_cast<long long>(engine::Time::frameCount()),
            engine::Time::unscaledDeltaTime() > 0 ? 1.0 / double(engine::Time::unscaledDeltaTime()) : 0.0);
        ui::UiOverlay::Text({8, float(engine::RenderDevice::height()) - 4}, fps, {1, 1, 0.6f, 1}, 16);
    };

    if (!window) {
        // Long enough for the toggles' fades to settle.
        loop.RunFrames(engine, 20, showFrameRate);
        if (!loop.SaveScreenshot(output)) return 1;
        std::printf("ui_gallery: wrote %s\n", output.c_str());
        // The same screen with the list open, the name being typed and the view scrolled.
        gallery.dropdown->Show();
        gallery.name->ActivateInputField();
        engine.RequireModule<engine::InputModule>().scripted().Type("ada lovelace");
        gallery.scroll->setVerticalNormalizedPosition(0.5f);
        loop.RunFrames(engine, 3, showFrameRate);
        // Everything from the last dot on is replaced, so "shot.png" becomes "shot_open.png".
        // Without a dot rfind returns npos and substr keeps the whole name: "shot" gives
        // "shot_open.png" too.
        std::string second = output.substr(0, output.rfind('.')) + "_open.png";
        if (!loop.SaveScreenshot(second)) return 1;
        std::printf("ui_gallery: wrote %s\n", second.c_str());
        return 0;
    }

    using Type = engine::InputEvent::Type;
    bool failed = false;
    // The steps are spread over frames so that one is handled before the next is sent. The verdict
    // falls in frame 30, so a self-test run must last longer than half a second at 60 frames a
    // second.
    auto selfTest = [&](int frame) {
        showFrameRate(frame);
        if (!selftest) return;
        // The rect is worked out afresh at each use, so the finger is aimed at where the slider is
        // in that frame.
        auto sliderRect = [&] {
            return ui::RectTransformUtility::ScreenRect(ui::RectTransform::Of(gallery.slider->gameObject()));
        };
        if (frame == 10) PushMouseClick(CentreOf(ui::RectTransform::Of(gallery.play->gameObject())));
        // The finger goes down at 20 percent of the slider's width and moves to 90 percent two
        // frames later, which should leave the value near 90.
        if (frame == 20)
            PushFinger(Type::TouchDown,
                       {sliderRect().x + sliderRect().width * 0.2f, sliderRect().center().y});
        if (frame == 22)
            PushFinger(Type::TouchMove,
                       {sliderRect().x + sliderRect().width * 0.9f, sliderRect().center().y});
        // The finger is lifted away from the slider, at the screen's origin. The value checked
        // later must still be the one from the move, so the release must not shift it.
        if (frame == 24) PushFinger(Type::TouchUp, {0, 0});
        if (frame == 30) {
            // Exactly one click is expected, so a click delivered twice fails just as a lost one
            // does.
            bool clicked = gallery.clicks == 1;
            float v = gallery.slider->value();
            std::printf(
                "ui_gallery selftest: mouse click on Play %s (status \"%s\"); finger drag moved the slider "
                "to %.0f %s\n",
                clicked ? "arrived" : "MISSING", gallery.status->text().c_str(), double(v),
                v > 80 ? "(ok)" : "(WRONG)");
            // The slider starts at 40, so a value above 80 shows that the drag really arrived and
            // not merely the first touch at 20 percent.
            failed = !clicked || v <= 80;
        }
    };
    // A loop that reports failure gives exit code 1 by itself. Otherwise the code depends on
    // failed, which stays false unless the self-test has set it.
    if (!loop.Run(engine, selfTest)) return 1;
    return failed ? 1 : 0;
}
