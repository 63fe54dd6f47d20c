#pragma once

#include "platform/runtime/Event.h"
#include "platform/ui/Label.h"
#include "platform/ui/Selectable.h"

#include <string>

namespace engine {

class Button;

enum class ContentType
{
    Standard,
    // Shown as one dot per character.
    Password,
    // Digits, with a minus sign only at the start.
    IntegerNumber,
};

// One line of editable text. A click selects it (through the event system), which focuses it:
// typed text goes in at the caret, Backspace and Delete remove a character before or after
// it, Left, Right, Home and End move it, Return ends the edit and presses the form's submit
// button when one is set. Losing the selection ends the edit too; Tab moves it to the next field
// (the event system's). Its text label shows the text (dots for a password) and the caret; the placeholder
// shows while the text is empty.
//
//   auto& field = object.AddComponent<engine::InputField>();
//   field.SetTextComponent(&text);                  // a Label child shows the text and caret
//   field.SetPlaceholder(&hint);
//   field.SetContentType(engine::ContentType::Password);
//   field.OnEndEdit().AddPersistent([&](const std::string& typed) { menu.CheckPasswordValid(); });
class InputField : public Selectable,
                   public PointerClickHandler,
                   public SelectHandler,
                   public TextInputHandler
{
public:
    const std::string& Text() const { return m_text; }
    // Cut to the character limit; invokes the changed list when the text changes.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    ContentType GetContentType() const { return m_contentType; }
    void SetContentType(ContentType type) { m_contentType = type; }
    // Characters (not bytes) at most; 0 for no limit.
    int CharacterLimit() const { return m_characterLimit; }
    void SetCharacterLimit(int limit);
    void SetTextComponent(Label* label);
    void SetPlaceholder(Graphic* placeholder);
    bool IsFocused() const { return m_focused; }
    // Caret position in characters from the start.
    int CaretPosition() const { return m_caret; }
    // What the text label shows: the text, or a dot per character for a password.
    std::string DisplayText() const;
    // Invoked with the new text after every change by typing or SetText.
    EventSink<const std::string&>& OnValueChanged() { return m_onValueChanged; }
    // Invoked with the text when an edit ends (Return, or the field lost the selection).
    EventSink<const std::string&>& OnEndEdit() { return m_onEndEdit; }
    // The button Return presses, after the edit has ended (a form's sign-in or create button);
    // none by default. Held weakly: a button destroyed first is simply not pressed.
    void SetSubmitButton(Button* button);

    void OnPointerClick(const PointerEvent& event) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(std::string_view text, std::span<const Key> keys) override;

protected:
    void LateUpdate() override;

private:
    bool Accepts(std::string_view character, size_t at) const;
    void Insert(std::string_view text);
    void Changed();

    std::string m_text;
    Ref<Label> m_textComponent;
    Ref<Graphic> m_placeholder;
    Ref<Button> m_submit;
    Event<const std::string&> m_onValueChanged { "InputField.onValueChanged" };
    Event<const std::string&> m_onEndEdit { "InputField.onEndEdit" };
    ContentType m_contentType { ContentType::Standard };
    int m_characterLimit { 0 };
    int m_caret { 0 };
    bool m_focused { false };
};

} // namespace engine
