/*
 * Applies typed bytes to the field's text. OnTextInput edits a local copy, filtered by Accepts,
 * and SetText commits it, refreshing the label and raising OnValueChanged on a real change.
 */
#include "engine/ui/input_field.h"

#include <cctype>

#include "engine/ui/label.h"

namespace engine {

void InputField::SetText(std::string text) {
    if (_characterLimit > 0 && text.size() > static_cast<std::size_t>(_characterLimit)) text.resize(_characterLimit);
    // The label is set before the equality check, so it is refreshed even when the text is
    // unchanged.
    if (_label) _label->SetText(text);
    if (text == _text) return;
    // Stored before the event, so a handler that reads Text() sees the new value.
    _text = std::move(text);
    OnValueChanged.Raise(_text);
}

bool InputField::Accepts(char c, const std::string& before) const {
    // A minus counts only as the first character: "-5" passes, while "5-" loses its minus.
    if (_contentType == ContentType::IntegerNumber)
        return std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && before.empty());
    // Compared as unsigned, so the bytes of multi-byte UTF-8 characters pass while control
    // characters do not.
    return static_cast<unsigned char>(c) >= 0x20 && c != 0x7F;
}

void InputField::OnTextInput(const std::string& text) {
    if (!IsInteractable()) return;
    std::string next = _text;
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            SetText(next);
            Submit();
            // A submit handler may have changed or cleared the text, so the rest of the input
            // continues from the stored value.
            next = _text;
        } else if (c == '\b') {
            // Back over one whole UTF-8 character.
            while (!next.empty() && (static_cast<unsigned char>(next.back()) & 0xC0) == 0x80) next.pop_back();
            if (!next.empty()) next.pop_back();
        } else if (Accepts(c, next)) {
            if (_characterLimit > 0 && next.size() >= static_cast<std::size_t>(_characterLimit)) continue;
            next += c;
        }
    }
    SetText(next);
}

void InputField::Submit() {
    if (!IsInteractable()) return;
    OnSubmit.Raise(_text);
}

}  // namespace engine
