/*
 * Edits a UTF-8 string by decoding it to code points, changing one place and encoding it again, so
 * the caret is an index into code points and not bytes. Key edits end in Changed, which restarts
 * the blink, refreshes the label and then tells listeners; text set by code goes through SetText,
 * which leaves the blink alone. Keys count only while focused_ is set, between ActivateInputField
 * and DeactivateInputField. The text saved at activation is what Escape brings back.
 */
#include "engine/ui/input_field.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/ui_module.h"
#include "engine/ui/utf8.h"

namespace engine::ui {

namespace {
bool IsAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}
bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
// From 0xC0 up, all but the multiplication and division signs count as letters, so accented Latin,
// Greek and Chinese pass without a Unicode table.
bool IsLetter(char32_t c) {
    return IsAsciiLetter(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}
}  // namespace

void InputField::SetText(std::string_view text, bool notify) {
    std::u32string cps = Utf8::Decode(text);
    // Line breaks only fit a field that takes new lines; a limit cuts on code points.
    if (lineType == LineType::SingleLine) cps.erase(std::remove(cps.begin(), cps.end(), U'\n'), cps.end());
    if (characterLimit > 0 && int(cps.size()) > characterLimit) cps.resize(size_t(characterLimit));
    std::string value = Utf8::Encode(cps);
    // Compared after the cuts above: with a limit of 3 and "abc" held, setting "abcd" ends here
    // and tells nobody.
    if (value == text_) return;
    text_ = value;
    // The caret keeps its index unless the text got too short: caret 5 in a text of 3 becomes 3.
    caret_ = std::clamp(caret_, 0, int(cps.size()));
    ForceLabelUpdate();
    if (notify) onValueChanged.Invoke(text_);
}

std::string InputField::displayText() const {
    if (!masked()) return text_;
    std::string out;
    int n = Utf8::Length(text_);
    // One mark for each code point, so "né", three bytes long, shows two.
    for (int i = 0; i < n; ++i) out += asteriskChar;
    return out;
}

void InputField::ForceLabelUpdate() {
    if (Text* t = textComponent.get()) t->setText(displayText());
    // Tests the real text; either reference may be empty and is then skipped.
    if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty());
}

void InputField::setCaretPosition(int position) {
    caret_ = std::clamp(position, 0, Utf8::Length(text_));
    // Restarts the blink, so the caret shows at once after a move.
    caretStart_ = Time::unscaledTime();
}

bool InputField::caretVisible() const {
    if (!focused_ || readOnly) return false;
    // A rate of zero or less means a steady caret, and keeps the division below from meeting zero.
    if (caretBlinkRate <= 0) return true;
    // At 0.85 blinks per second a period lasts about 1.18 seconds, and the caret shows for the
    // first 0.59.
    double period = 1.0 / double(caretBlinkRate);
    return std::fmod(Time::unscaledTime() - caretStart_, period) < period * 0.5;
}

void InputField::ActivateInputField() {
    if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
    // Set before the selection call below, so a call back into this method stops at the guard.
    focused_ = true;
    original_ = text_;
    setCaretPosition(Utf8::Length(text_));
    if (!readOnly) Input::StartTextInput();
    if (auto* m = UiModule::Find(); m && m->eventSystem().currentSelectedGameObject() != &gameObject())
        m->eventSystem().SetSelectedGameObject(&gameObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that ends the edit again, or a later OnDeselect,
    // does not raise onEndEdit twice.
    focused_ = false;
    Input::StopTextInput();
    onEndEdit.Invoke(text_);
}

// Judges `text` as it is before the insertion; `pos` must lie between 0 and its length, since the
// name rule reads the character before it.
bool InputField::IsValidCharacter(const std::u32string& text, int pos, char32_t c) const {
    // A line break gets past this test only in MultiLineNewline, and the content type may still
    // refuse it.
    if (c < 0x20 && !(c == U'\n' && lineType == LineType::MultiLineNewline)) return false;
    if (c == 0x7F) return false;
    switch (contentType) {
        case ContentType::Standard:
        case ContentType::Autocorrected:
        case ContentType::Password:
            return true;
        case ContentType::IntegerNumber:
            if (c == U'-') return pos == 0 && text.find(U'-') == std::u32string::npos;
            // No digit may go in front of a minus: typing 3 at the start of "-5" would give "3-5".
            return IsDigit(c) && !(pos == 0 && !text.empty() && text[0] == U'-');
        case ContentType::DecimalNumber:
            if (c == U'-') return pos == 0 && text.find(U'-') == std::u32string::npos;
            if (c == U'.')
                return text.find(U'.') == std::u32string::npos &&
                       !(pos == 0 && !text.empty() && text[0] == U'-');
            return IsDigit(c) && !(pos == 0 && !text.empty() && text[0] == U'-');
        case ContentType::Pin:
            return IsDigit(c);
        case ContentType::Alphanumeric:
            return IsAsciiLetter(c) || IsDigit(c);
        case ContentType::Name:
            if (c == U' ') return pos > 0 && text[size_t(pos - 1)] != U' ';
            return IsLetter(c) || c == U'\'' || c == U'-';
        case ContentType::EmailAddress: {
            if (c == U'@') return text.find(U'@') == std::u32string::npos;
            static const std::u32string allowed = U"!#$%&'*+-/=?^_`{|}~.";
            return IsAsciiLetter(c) || IsDigit(c) || allowed.find(c) != std::u32string::npos;
        }
    }
    return false;
}

void InputField::Insert(char32_t c) {
    std::u32string cps = Utf8::Decode(text_);
    // Tested before adding: with a limit of 5 the fifth character goes in at length 4, and a sixth
    // is refused.
    if (characterLimit > 0 && int(cps.size()) >= characterLimit) return;
    int pos = std::clamp(caret_, 0, int(cps.size()));
    if (!IsValidCharacter(cps, pos, c)) return;
    // A name starts each word with a capital.
    if (contentType == ContentType::Name && (pos == 0 || cps[size_t(pos - 1)] == U' ')) c = Utf8::ToUpper(c);
    cps.insert(size_t(pos), 1, c);
    text_ = Utf8::Encode(cps);
    // Moved before Changed, so listeners see the caret behind the new character.
    caret_ = pos + 1;
    Changed();
}

void InputField::Changed() {
    caretStart_ = Time::unscaledTime();
    ForceLabelUpdate();
    onValueChanged.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnUpdateSelected(BaseEventData&) {
    if (!focused_ || readOnly) return;
    int length = Utf8::Length(text_);
    if (Input::GetKeyDown(KeyCode::Escape)) {
        // Escape gives the text back as it was when the edit began.
        if (text_ != original_) {
            text_ = original_;
            caret_ = Utf8::Length(text_);
            Changed();
        }
        // Comes after the restore, so onEndEdit carries the original text.
        DeactivateInputField();
        return;
    }
    // Typed characters go in before this frame's Backspace and arrows act. Each is checked alone,
    // so a refused one does not stop the rest.
    for (char32_t c : Utf8::Decode(Input::inputString())) Insert(c);
    length = Utf8::Length(text_);
    if (Input::GetKeyDown(KeyCode::Backspace) && caret_ > 0) {
        // Removes the code point before the caret: in "abc" with caret 2 the "b" goes and the
        // caret becomes 1.
        text_ = Utf8::Erase(text_, caret_ - 1);
        --caret_;
        Changed();
    }
    if (Input::GetKeyDown(KeyCode::Delete) && caret_ < length) {
        text_ = Utf8::Erase(text_, caret_);
        Changed();
    }
    // Counted again, since the erasures or their listeners may have changed the text and End needs
    // the current length.
    length = Utf8::Length(text_);
    // setCaretPosition clamps, so the arrows need no test at either end.
    if (Input::GetKeyDown(KeyCode::LeftArrow)) setCaretPosition(caret_ - 1);
    if (Input::GetKeyDown(KeyCode::RightArrow)) setCaretPosition(caret_ + 1);
    if (Input::GetKeyDown(KeyCode::Home)) setCaretPosition(0);
    if (Input::GetKeyDown(KeyCode::End)) setCaretPosition(length);
    // A line break goes through Insert, so the limit and content type hold for it too; the other
    // line types end the edit.
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) {
        if (lineType == LineType::MultiLineNewline)
            Insert(U'\n');
        else
            DeactivateInputField();
    }
}

void InputField::OnDeselect(BaseEventData& data) {
    DeactivateInputField();
    Selectable::OnDeselect(data);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    ForceLabelUpdate();
}

void InputField::OnDisable() {
    // Disabling a focused field ends its edit, so text input stops and onEndEdit is still raised.
    DeactivateInputField();
    Selectable::OnDisable();
}

}  // namespace engine::ui
