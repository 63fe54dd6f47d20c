#pragma once

#include "core/GB.h"
#include "localisation/LanguageCtrl.h"
#include "platform/runtime/Object.h"
#include "platform/ui/Label.h"

#include <array>
#include <cstdint>
#include <functional>

namespace engine {
class Runtime;
}

// A question for grown-ups before the app opens a page outside it, signs out or deletes an account:
// a sum written in words in the interface language ("seven plus five"), answered by one of four
// big numbers. A child who cannot read yet cannot pass it by chance more than one time in four; a
// wrong answer or the close button does nothing and closes the gate. Both menus carry one.
class ParentalGate : public LanguageCtrl
{
public:
    static constexpr int kChoiceCount = 4;

    // Runs `action` at once when the setting is off or the scene has no gate; otherwise asks first
    // and runs it only after the right answer. The setting is on unless settings.json turns it off.
    static void Guard(engine::Runtime& runtime, std::function<void()> action);
    // Shows a new question; `action` waits for the right answer.
    void Ask(std::function<void()> action);
    // Bound to the answer buttons, by position.
    void Answer(int choice);
    // Bound to the close button.
    void Close();
    // The number shown on each answer button, and the sum asked.
    const std::array<int, kChoiceCount>& Choices() const { return m_choices; }
    int Sum() const { return m_first + m_second; }
    void LangSelect() override;

    // The language the question is written in; the classic menu's interface language unless the
    // scene that holds the gate keeps its own.
    std::function<LanguageType()> languageOf { [] { return GB::G_Lang; } };
    // The panel that holds the question (this component sits on it or above it).
    engine::Ref<engine::Object> _gate_panel;
    engine::Ref<engine::Label> _gate_title;
    engine::Ref<engine::Label> _gate_question;
    std::array<engine::Ref<engine::Label>, kChoiceCount> _gate_choices;

private:
    void NewQuestion();

    std::function<void()> m_action;
    int m_first { 7 };
    int m_second { 5 };
    std::array<int, kChoiceCount> m_choices { 12, 11, 13, 14 };
    // A plain sequence: the question must change, not be unpredictable. One for the whole run, so
    // that coming back to a menu does not start it again at the same question and the same place
    // of its right answer, which a child who watched once could repeat.
    static inline uint32_t s_state { 12345 };
};
