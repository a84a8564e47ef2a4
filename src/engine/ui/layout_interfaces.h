#pragma once
// The parts of the layout system. Elements report minimum, preferred and flexible sizes
// (computed children first); controllers then set sizes and places (parents first): first the
// horizontal axis for the whole tree, then the vertical one, since heights may depend on widths.
// A negative size means "not set by this element".

namespace engine::ui {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return 0.0f; }
    virtual float preferredWidth() const { return 0.0f; }
    virtual float flexibleWidth() const { return -1.0f; }
    virtual float minHeight() const { return 0.0f; }
    virtual float preferredHeight() const { return 0.0f; }
    virtual float flexibleHeight() const { return -1.0f; }
    virtual int layoutPriority() const { return 0; }
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// Sets its children's rectangles.
class ILayoutGroup : public ILayoutController {};
// Sets its own rectangle; runs before the groups on the same object.
class ILayoutSelfController : public ILayoutController {};

// A layout part whose settings are plain fields (padding, spacing, font size...): the UI module
// asks it each frame whether they changed, and lays out its canvas again when they did.
class ILayoutSettings {
public:
    ILayoutSettings() = default;
    // A copy is not on the module's list yet.
    ILayoutSettings(const ILayoutSettings&) {}
    ILayoutSettings& operator=(const ILayoutSettings&) { return *this; }
    virtual ~ILayoutSettings() = default;
    // Whether the settings differ from those of the last call (the first call answers true).
    virtual bool LayoutSettingsChanged() = 0;

    bool layoutWatched = false;  // on the UI module's list
};

class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

}  // namespace engine::ui
