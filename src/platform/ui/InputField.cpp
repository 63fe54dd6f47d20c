/*
 * Keeps a line of UTF-8 text and edits it at a caret counted in characters, while the string
 * itself is cut by bytes. CharacterStarts converts between the two, so code that changes the text
 * must leave the caret between 0 and the character count. Focus comes through OnSelect and ends
 * through OnDeselect, normally called by the event system; typed input is ignored without it.
 * LateUpdate copies the result to the label and the placeholder.
 */
#include "platform/ui/InputField.h"

#include "platform/runtime/Runtime.h"
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Three bytes but one character, so the dots of a password have as many characters as its text and
// the same caret index fits both.
constexpr std::string_view kDot = "\xE2\x80\xA2";

bool IsContinuation(char c)
{
    // UTF-8 bytes after the first of a character have 10 as their top bits. In the pair C3 A9, C3
    // starts the character and A9 continues it.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Byte offsets of each character start, plus the end.
std::vector<size_t> CharacterStarts(std::string_view text)
{
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (!IsContinuation(text[i]))
        {
            starts.push_back(i);
        }
    }
    // The extra end entry lets a caret behind the last character be looked up, and gives the last
    // character an end. Empty text yields just { 0 }, hence a count of 0.
    starts.push_back(text.size());
    return starts;
}

int CharacterCount(std::string_view text)
{
    return static_cast<int>(CharacterStarts(text).size()) - 1;
}

std::string CutToCharacters(std::string text, int limit)
{
    if (limit <= 0)
    {
        return text;
    }
    std::vector<size_t> starts = CharacterStarts(text);
    if (static_cast<int>(starts.size()) - 1 > limit)
    {
        // Cuts at a character start so none is split. For a limit of 2 and characters of 1, 2 and
        // 1 bytes, the starts are 0, 1, 3, 4 and the text keeps 3 bytes.
        text.resize(starts[static_cast<size_t>(limit)]);
    }
    return text;
}

} // namespace

void InputField::SetText(std::string text)
{
    std::string previous = m_text;
    SetTextWithoutNotify(std::move(text));
    // Compared after the cut, so a text that differs from the old one just beyond the limit raises
    // no event.
    if (m_text != previous)
    {
        m_onValueChanged.Invoke(m_text);
    }
}

void InputField::SetTextWithoutNotify(std::string text)
{
    m_text = CutToCharacters(std::move(text), m_characterLimit);
    // Insert and LateUpdate use the caret as an index into the character starts, so it must not
    // stay beyond a shortened text.
    m_caret = std::min(m_caret, CharacterCount(m_text));
}

void InputField::SetCharacterLimit(int limit)
{
    m_characterLimit = std::max(0, limit);
    // Goes through SetText so that text cut by a lower limit is reported to listeners.
    SetText(m_text);
}

void InputField::SetTextComponent(Label* label)
{
    m_textComponent = label != nullptr ? label->SelfRef<Label>() : Ref<Label>();
    if (label != nullptr)
    {
        // Typed angle brackets are text, not markup.
        label->SetRichText(false);
        label->SetWrap(false);
    }
}

void InputField::SetPlaceholder(Graphic* placeholder)
{
    m_placeholder = placeholder != nullptr ? placeholder->SelfRef<Graphic>() : Ref<Graphic>();
}

std::string InputField::DisplayText() const
{
    if (m_contentType != ContentType::Password)
    {
        return m_text;
    }
    std::string dots;
    for (int i = CharacterCount(m_text); i > 0; --i)
    {
        dots += kDot;
    }
    return dots;
}

void InputField::OnPointerClick(const PointerEvent&)
{
    if (!IsActiveAndEnabled() || !IsInteractable())
    {
        return;
    }
    if (EventSystem* events = EventSystem::Current(GetRuntime()))
    {
        events->SetSelected(&GetObject());
    }
    else
    {
        // With no event system to hold a selection, the field focuses itself.
        OnSelect();
    }
}

void InputField::OnSelect()
{
    if (m_focused || !IsInteractable())
    {
        return;
    }
    m_focused = true;
    m_caret = CharacterCount(m_text);
}

void InputField::OnDeselect()
{
    if (!m_focused)
    {
        return;
    }
    // Cleared before listeners run, so a second OnDeselect from inside one returns at the check
    // above and the end is reported once.
    m_focused = false;
    m_onEndEdit.Invoke(m_text);
}

bool InputField::Accepts(std::string_view character, size_t at) const
{
    if (character.empty() || static_cast<unsigned char>(character[0]) < 0x20)
    {
        return false;
    }
    if (m_contentType == ContentType::IntegerNumber)
    {
        char c = character[0];
        // The position is where the character would land, so pasting "-5" into an empty field
        // passes: the minus at 0, the digit at 1. A minus in front of text that already begins
        // with one is refused.
        bool minusAtStart = c == '-' && at == 0 && (m_text.empty() || m_text[0] != '-');
        return character.size() == 1 && ((c >= '0' && c <= '9') || minusAtStart);
    }
    return true;
}

void InputField::Insert(std::string_view text)
{
    // One pass over the typed text and one insertion: a pasted page costs its length, not its
    // length times the field's.
    const size_t caretAt = CharacterStarts(m_text)[static_cast<size_t>(m_caret)];
    int count = CharacterCount(m_text);
    std::string accepted;
    int added = 0;
    std::vector<size_t> starts = CharacterStarts(text);
    for (size_t i = 0; i + 1 < starts.size(); ++i)
    {
        // Refused characters do not use up the limit. With limit 5, "abcd" and the caret at 2,
        // typing "xyz" takes the x alone: "abxcd", caret 3.
        if (m_characterLimit > 0 && count >= m_characterLimit)
        {
            break;
        }
        std::string_view character = text.substr(starts[i], starts[i + 1] - starts[i]);
        if (!Accepts(character, caretAt + accepted.size()))
        {
            continue;
        }
        accepted += character;
        ++added;
        ++count;
    }
    m_text.insert(caretAt, accepted);
    m_caret += added;
}

void InputField::OnTextInput(std::string_view text, std::span<const Key> keys)
{
    if (!m_focused)
    {
        return;
    }
    std::string before = m_text;
    Insert(text);
    bool ended = false;
    for (Key key : keys)
    {
        // Recomputed for each key because the one before may have changed the text, and erase
        // depends on these offsets.
        std::vector<size_t> starts = CharacterStarts(m_text);
        int count = static_cast<int>(starts.size()) - 1;
        auto erase = [&](int index) {
            size_t from = starts[static_cast<size_t>(index)];
            m_text.erase(from, starts[static_cast<size_t>(index) + 1] - from);
        };
        switch (key)
        {
        case Key::Backspace:
            if (m_caret > 0)
            {
                // The caret steps back first, as the character before caret 2 has index 1. Delete
                // removes the one at the caret and leaves the caret in place.
                erase(--m_caret);
            }
            break;
        case Key::Delete:
            if (m_caret < count)
            {
                erase(m_caret);
            }
            break;
        case Key::Left:
            m_caret = std::max(0, m_caret - 1);
            break;
        case Key::Right:
            m_caret = std::min(count, m_caret + 1);
            break;
        case Key::Home:
            m_caret = 0;
            break;
        case Key::End:
            m_caret = count;
            break;
        case Key::Return:
            ended = true;
            break;
        default:
            break;
        }
        if (ended)
        {
            break;
        }
    }
    // One event covers the whole call, however many keys it held, and it comes before the end of
    // the edit. Text that ends up as it began raises none.
    if (m_text != before)
    {
        m_onValueChanged.Invoke(m_text);
    }
    if (ended)
    {
        EventSystem* events = EventSystem::Current(GetRuntime());
        if (events != nullptr && events->Selected() == &GetObject())
        {
            // Clearing the selection leads back to OnDeselect, which ends the edit. A field
            // focused without being selected has to call it directly.
            events->SetSelected(nullptr);
        }
        else
        {
            OnDeselect();
        }
    }
}

void InputField::LateUpdate()
{
    Selectable::LateUpdate();
    std::string shown = DisplayText();
    if (Label* label = m_textComponent.Get())
    {
        int caretBytes = -1;
        if (m_focused)
        {
            // Offsets come from the shown string, not from m_text: for the password "ab" with the
            // caret at 1, the label needs byte 3, behind the first dot.
            caretBytes = static_cast<int>(CharacterStarts(shown)[static_cast<size_t>(m_caret)]);
        }
        label->SetText(shown);
        label->SetCaret(caretBytes);
    }
    if (Graphic* placeholder = m_placeholder.Get())
    {
        placeholder->SetEnabled(m_text.empty());
    }
}

} // namespace engine
