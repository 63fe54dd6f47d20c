#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Json;
}

// One exercise of a panel-menu lesson: how often it was completed and the stars that earned, one
// per completed run, up to three. Exercises only move forward.
class Exercice
{
public:
    static constexpr int32_t kMaxStar = 3;

    // Never run: count 0, star 0, not finished.
    Exercice() = default;
    // Stars follow the count (at most three); finished once the count is above 0.
    explicit Exercice(int32_t count);
    // The stars as given; finished once the count is above 0.
    Exercice(int32_t count, int32_t star);
    Exercice(int32_t count, int32_t star, bool isFinished);
    // From an object with "Count" and "Star" (integers) and "Finished" (a boolean); throws
    // engine::JsonError when one is missing or of another kind.
    explicit Exercice(const engine::Json& exerciceDatas);

    int32_t Count() const { return _count; }
    int32_t Star() const { return _star; }
    bool Finished() const { return _finished; }

    // One more completed run: finished, count + 1, stars follow the count up to three.
    void AddOneRun();

    // {"Count" : 0,"Finished" : false,"Star" : 0}
    std::string ToJson() const;
    void AppendJson(std::string& out) const;

private:
    int32_t _count { 0 };
    int32_t _star { 0 };
    bool _finished { false };
};
