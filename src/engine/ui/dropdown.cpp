/*
 * Keeps an index into the options, shows that option in the caption and builds a pop-up list on
 * demand. Set is where a new index is clamped, stored, shown and announced; a click on a row
 * reaches it through OnSelectItem, which then closes the list. Show clones the template, fills one
 * row per option and adds the blocker, and Hide destroys both. The list counts as open while list_
 * refers to an object, so Show sets it only after the rows are built.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/toggle.h"

namespace engine::ui {

namespace {
// The path of `t` below `root` ("A/B"), to find the same object in a copy.
std::string PathBelow(const Transform& root, const Transform& t) {
    std::string path;
    // An object at root/Viewport/Item gives "Viewport/Item"; root itself gives an empty path.
    for (const Transform* p = &t; p && p != &root; p = p->parent())
        path = path.empty() ? p->gameObject().name() : p->gameObject().name() + "/" + path;
    return path;
}
// The blocker sits one below, at 29999, so the list stays above it and can be clicked.
constexpr int kListSortingOrder = 30000;
}  // namespace

void Dropdown::Start() {
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (auto& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
    // With three options, 7 becomes 2 and -1 becomes 0.
    int clamped = options.empty() ? 0 : std::clamp(v, 0, int(options.size()) - 1);
    if (clamped == value_) {
        // The index is the same, but the option's text or image may have changed; listeners are
        // not told.
        RefreshShownValue();
        return;
    }
    value_ = clamped;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    // The options are public and can shrink without Set, so the index is checked again here.
    const OptionData* o = value_ >= 0 && value_ < int(options.size()) ? &options[size_t(value_)] : nullptr;
    if (Text* t = captionText.get()) t->setText(o ? o->text : "");
    if (Image* i = captionImage.get()) {
        i->sprite = o ? o->image : nullptr;
        i->setEnabled(i->sprite != nullptr);
    }
}

void Dropdown::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left) return;
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (isExpanded())
        Hide();
    else
        Show();
}

// Covers the root canvas with a transparent image and a button whose click calls Hide.
GameObject* Dropdown::MakeBlocker(Canvas& root) {
    GameObject& go = GameObject::Create("Blocker", &root.transform());
    auto& rt = RectTransform::Of(go);
    rt.Stretch();
    auto& canvas = go.AddComponent<Canvas>();
    canvas.setOverrideSorting(true);
    canvas.setSortingOrder(kListSortingOrder - 1);
    auto& image = go.AddComponent<Image>();
    image.setColor(Color::clear());
    auto& button = go.AddComponent<Button>();
    button.transition = Selectable::Transition::None;
    button.onClick.AddListener(*this, &Dropdown::Hide);
    return &go;
}

void Dropdown::Show() {
    if (isExpanded() || !isActiveAndEnabled() || !IsInteractable()) return;
    RectTransform* tmpl = templateRect.get();
    Canvas* canvas = Canvas::Of(gameObject());
    if (!tmpl || !canvas) {
        Log::Error("The dropdown " + gameObject().name() +
                   " has no template or no canvas to show its list in.");
        return;
    }
    Toggle* itemToggle = tmpl->gameObject().GetComponentInChildren<Toggle>(true);
    if (!itemToggle) {
        Log::Error("The dropdown template of " + gameObject().name() + " holds no item with a toggle.");
        return;
    }
    Transform& tmplT = tmpl->transform();
    // The item references point into the template, not the copy, so they are turned into paths.
    // The text and image paths start at the item, so they hold in each row whatever the row is
    // renamed to.
    std::string itemPath = PathBelow(tmplT, itemToggle->transform());
    std::string textPath = itemText ? PathBelow(itemToggle->transform(), itemText->transform()) : "";
    std::string imagePath = itemImage ? PathBelow(itemToggle->transform(), itemImage->transform()) : "";

    GameObject& list = Instantiate(tmpl->gameObject(), tmplT.parent(), false);
    list.setName("Dropdown List");
    auto& listCanvas =
        list.GetComponent<Canvas>() ? *list.GetComponent<Canvas>() : list.AddComponent<Canvas>();
    listCanvas.setOverrideSorting(true);
    listCanvas.setSortingOrder(kListSortingOrder);
    Transform* itemT = list.transform().Find(itemPath);
    if (!itemT) {
        // list_ is not set yet, so the dropdown still counts as closed.
        Destroy(list);
        return;
    }
    GameObject& item = itemT->gameObject();
    Transform* itemParent = itemT->parent();
    float itemHeight = RectTransform::Of(item).rect().height;
    for (int i = 0; i < int(options.size()); ++i) {
        // Later rows are cloned from row 0 after it was filled, so each row must overwrite its
        // text, tick and position.
        GameObject& row = i == 0 ? item : Instantiate(item, itemParent, false);
        row.setName("Item " + std::to_string(i) + ": " + options[size_t(i)].text);
        row.SetActive(true);
        auto& rowRect = RectTransform::Of(row);
        Vector2 p = rowRect.anchoredPosition();
        // With the item at y -10 and 20 high, the rows land at -10, -30 and -50.
        p.y = RectTransform::Of(item).anchoredPosition().y - itemHeight * float(i);
        rowRect.setAnchoredPosition(p);
        if (!textPath.empty())
            if (Transform* t = row.transform().Find(textPath))
                if (auto* txt = t->gameObject().GetComponent<Text>()) txt->setText(options[size_t(i)].text);
        if (!imagePath.empty())
            if (Transform* t = row.transform().Find(imagePath))
                if (auto* img = t->gameObject().GetComponent<Image>()) {
                    img->sprite = options[size_t(i)].image;
                    img->setEnabled(img->sprite != nullptr);
                }
        if (auto* toggle = row.GetComponent<Toggle>()) {
            // Ticked before the listener is added, so building the list selects nothing.
            toggle->SetIsOnWithoutNotify(i == value_);
            toggle->onValueChanged.RemoveAllListeners();
            // The new toggle state is ignored: clicking the ticked row may switch it off, but
            // still picks it and closes the list.
            toggle->onValueChanged.AddListener(*this, [i](Dropdown& d, bool) { d.OnSelectItem(i); });
        }
    }
    if (options.empty()) item.SetActive(false);
    // The content of the list's scroll view holds every item.
    if (itemParent)
        if (auto* content = itemParent->gameObject().GetComponent<RectTransform>()) {
            Vector2 s = content->sizeDelta();
            s.y = itemHeight * float(std::max<size_t>(options.size(), 1)) + 0.0f;
            content->setSizeDelta(s);
        }
    list.SetActive(true);
    list_ = &list;
    blocker_ = MakeBlocker(canvas->rootCanvas());
}

void Dropdown::OnSelectItem(int index) {
    Set(index, true);
    Hide();
}

void Dropdown::Hide() {
    if (GameObject* l = list_.get()) Destroy(*l);
    if (GameObject* b = blocker_.get()) Destroy(*b);
    // Reset here so that isExpanded is false at once, whenever Destroy takes effect.
    list_.reset();
    blocker_.reset();
}

void Dropdown::OnDisable() {
    // The blocker lives under the root canvas, not under this object, so it would stay behind when
    // the dropdown is switched off.
    Hide();
    Selectable::OnDisable();
}

}  // namespace engine::ui
