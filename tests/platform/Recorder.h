#pragma once

#include "platform/runtime/Runtime.h"

#include <memory>
#include <string>
#include <vector>

namespace sgtest {

// Writes "<label>.<Callback>" for every callback it receives into a shared journal.
class Recorder : public engine::Component
{
public:
    Recorder(std::shared_ptr<std::vector<std::string>> journal, std::string label)
        : m_journal(std::move(journal)), m_label(std::move(label))
    {}
    // When set, Start begins a routine that records its end-of-frame resumption once.
    bool recordEndOfFrame { false };
    // When set, these callbacks are not recorded (to keep long runs readable).
    bool quietUpdates { false };

    void Note(const std::string& what) { m_journal->push_back(m_label + "." + what); }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override
    {
        Note("Start");
        if (recordEndOfFrame)
        {
            StartRoutine(EndOfFrameOnce());
        }
    }
    void FixedUpdate() override { NoteUpdate("FixedUpdate"); }
    void Update() override { NoteUpdate("Update"); }
    void LateUpdate() override { NoteUpdate("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }

private:
    void NoteUpdate(const std::string& what)
    {
        if (!quietUpdates)
        {
            Note(what);
        }
    }
    engine::Routine<> EndOfFrameOnce()
    {
        co_await engine::EndOfFrame();
        Note("EndOfFrame");
    }

    std::shared_ptr<std::vector<std::string>> m_journal;
    std::string m_label;
};

} // namespace sgtest
