#pragma once
// A text box the player types into: tapping it focuses it (the keyboard opens) with the caret at
// the end; typed characters are checked against the content type and the character limit;
// Backspace, Delete, the arrows, Home and End edit; Enter (single line) or a tap elsewhere ends
// the edit, Escape ends it and restores the text from before. Passwords and PINs show a "•"
// for each character. Counts are code points.

#include <string>

#include "engine/core/object.h"
#include "engine/ui/event.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine::ui {

class InputField : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler {
public:
    enum class ContentType {
        Standard,
        Autocorrected,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        Name,
        EmailAddress,
        Password,
        Pin
    };
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    int characterLimit = 0;  // 0: no limit
    bool readOnly = false;
    std::string asteriskChar = "•";
    float caretBlinkRate = 0.85f;  // blinks per second
    int caretWidth = 1;
    Color caretColor{0.196f, 0.196f, 0.196f, 1.0f};
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void setText(std::string_view text) { SetText(text, true); }
    void SetTextWithoutNotify(std::string_view text) { SetText(text, false); }

    bool isFocused() const { return focused_; }
    int caretPosition() const { return caret_; }
    void setCaretPosition(int position);
    void ActivateInputField();
    void DeactivateInputField();
    // The text as shown (masked for passwords).
    std::string displayText() const;
    void ForceLabelUpdate();
    // Whether the caret is drawn this frame (focused, in the visible half of a blink).
    bool caretVisible() const;

    // Whether a typed character may go in at `position` of `text`, by the content type.
    bool IsValidCharacter(const std::u32string& text, int position, char32_t c) const;

    void OnPointerClick(PointerEventData& data) override;
    void OnUpdateSelected(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetText(std::string_view text, bool notify);
    void Insert(char32_t c);
    void Changed();
    bool masked() const { return contentType == ContentType::Password || contentType == ContentType::Pin; }

    std::string text_;
    std::string original_;
    int caret_ = 0;
    bool focused_ = false;
    double caretStart_ = 0;
};

}  // namespace engine::ui
