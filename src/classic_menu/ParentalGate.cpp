/*
 * Puts a sum between a button and its action. Guard either runs the action directly or passes it
 * to Ask, which stores it, draws a question and opens the panel. Answer compares the pressed
 * number with the sum and closes the gate in both cases. One action waits at a time: a new Ask
 * replaces the one before.
 */
#include "classic_menu/ParentalGate.h"

#include "core/GB.h"
#include "core/InterfaceTexts.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>

namespace {

// Replaces the first occurrence only; a text without the placeholder stays as it is.
void Replace(std::string& text, std::string_view placeholder, const std::string& value)
{
    if (size_t at = text.find(placeholder); at != std::string::npos)
    {
        text.replace(at, placeholder.size(), value);
    }
}

} // namespace

void ParentalGate::Guard(engine::Runtime& runtime, std::function<void()> action)
{
    ParentalGate* gate = GB::G_ParentalGate
                             ? runtime.FindFirstObjectOfType<ParentalGate>(engine::FindInactive::Include)
                             : nullptr;
    if (gate == nullptr)
    {
        action();
        return;
    }
    gate->Ask(std::move(action));
}

void ParentalGate::Ask(std::function<void()> action)
{
    m_action = std::move(action);
    // The numbers must be drawn before LangSelect below writes them into the labels.
    NewQuestion();
    if (engine::Object* panel = _gate_panel.Get())
    {
        panel->SetActive(true);
    }
    LangSelect();
}

void ParentalGate::Answer(int choice)
{
    // The range is tested before the array is read, so a position such as -1 or 4 is just a wrong
    // answer.
    const bool right =
        choice >= 0 && choice < kChoiceCount && m_choices[static_cast<size_t>(choice)] == Sum();
    // Taken out before Close, which clears m_action. Closing first also lets the action open the
    // gate again without having it shut afterwards.
    std::function<void()> action = std::move(m_action);
    Close();
    if (right && action)
    {
        action();
    }
}

void ParentalGate::Close()
{
    m_action = nullptr;
    if (engine::Object* panel = _gate_panel.Get())
    {
        panel->SetActive(false);
    }
}

void ParentalGate::LangSelect()
{
    const LanguageType language = languageOf();
    if (engine::Label* title = _gate_title.Get())
    {
        title->SetText(InterfaceTexts::Lookup(language, "gate_title"));
    }
    if (engine::Label* question = _gate_question.Get())
    {
        std::string text = InterfaceTexts::Lookup(language, "gate_question");
        Replace(text, "{a}", InterfaceTexts::Lookup(language, "number_" + std::to_string(m_first)));
        Replace(text, "{b}", InterfaceTexts::Lookup(language, "number_" + std::to_string(m_second)));
        question->SetText(text);
    }
    for (size_t i = 0; i < _gate_choices.size(); ++i)
    {
        if (engine::Label* label = _gate_choices[i].Get())
        {
            label->SetText(std::to_string(m_choices[i]));
        }
    }
}

void ParentalGate::NewQuestion()
{
    auto next = [](int low, int high) {
        // Unsigned arithmetic wraps on overflow, as the sequence needs. The upper bits are then
        // folded into low to high, both included: from the initial state they give 54236, and
        // 54236 % 7 = 0 makes the first number 3.
        s_state = s_state * 1103515245u + 12345u;
        return low + static_cast<int>((s_state >> 16) % static_cast<uint32_t>(high - low + 1));
    };
    m_first = next(3, 9);
    m_second = next(3, 9);
    const int sum = Sum();
    // The right sum among its neighbours, so that no answer stands out by size.
    std::array<int, kChoiceCount> choices { sum - 1, sum, sum + 1, sum + 2 };
    // For a sum of 12, a rotation of 1 turns 11, 12, 13, 14 into 12, 13, 14, 11, moving the right
    // answer from position 1 to 0.
    const int rotate = next(0, kChoiceCount - 1);
    std::rotate(choices.begin(), choices.begin() + rotate, choices.end());
    m_choices = choices;
}
