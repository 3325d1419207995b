#pragma once

#include <string>

#include "engine/base/event.h"
#include "engine/ui/button.h"

namespace engine {

class Label;

// A one-line text box. While selected it takes the typed text; the enter key submits it.
class InputField : public Selectable, public ITextInputHandler {
public:
    enum class ContentType { Standard, IntegerNumber };

    const std::string& Text() const { return _text; }
    // Raises OnValueChanged when the text changes; longer text is cut to the character limit.
    void SetText(std::string text);
    void Clear() { SetText(std::string()); }
    int CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit) { _characterLimit = limit; }
    ContentType GetContentType() const { return _contentType; }
    void SetContentType(ContentType type) { _contentType = type; }
    // The label that shows the text, if any.
    void SetTextComponent(Label* label) { _label = label; }

    // The text as it stands when the player presses enter.
    Event<const std::string&> OnSubmit;
    Event<const std::string&> OnValueChanged;

    void OnTextInput(const std::string& text) override;
    // What the enter key does.
    void Submit();

private:
    bool Accepts(char c, const std::string& before) const;

    std::string _text;
    int _characterLimit = 0;  // 0: no limit
    ContentType _contentType = ContentType::Standard;
    Label* _label = nullptr;  // non-owning: a child of the field, destroyed with it
};

}  // namespace engine
