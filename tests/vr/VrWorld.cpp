/*
 * Builds a headless lesson world out of generated sound and picture files, and gives tests the
 * means to place gaze targets, turn the head and ask what was played. The constructor writes the
 * content first, then makes the world on that folder, registers both scenes, loads the lesson
 * scene and lets it run before the head is created. The helpers then work on that one world:
 * targets and steps become objects of its runtime, and the questions about sound read its mixer's
 * list of plays. The raw pointers to the rig, the gaze pointer and the level manager do not own
 * what they point to, so they are of no use once the world is gone.
 */
#include "VrWorld.h"

#include "ar/VRUnlockLesson.h"
#include "content/LessonLanguageManager.h"
#include "core/GB.h"
#include "core/LessonCatalogue.h"
#include "platform/media/AudioMixer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene3d/Camera.h"
#include "platform/testing/ContentFixtures.h"
#include "vr/GazePointer.h"
#include "vr/LevelManager.h"

#include <gtest/gtest.h>

namespace vr_test {

namespace {

// ASSERT_TRUE returns from the function it stands in, so it needs one that returns void and cannot
// be used in the constructor. A failure ends this helper alone; the constructor carries on with
// the next file.
void Sound(const std::filesystem::path& file, float seconds)
{
    engine::testing::SineSpec sine;
    sine.seconds = seconds;
    sine.sampleRateHz = 8000;
    ASSERT_TRUE(engine::testing::WriteSineAudio(file, engine::testing::AudioFileFormat::Wav, sine).IsOk());
}

// Starts the content loader's routine on an object of its own and lets it finish.
class ContentLoad : public engine::Component
{
protected:
    void Start() override
    {
        StartRoutine(LessonLanguageManager::INSTANCE().LoadExercices("Pirate", "Family", 0));
    }
};

} // namespace

VrWorld::VrWorld()
{
    GB::ResetForNewRun();
    const auto& root = m_content.Path();
    Sound(root / "Learning/English/Commons/success.wav", kSuccessSeconds);
    Sound(root / "Learning/English/Commons/fail.wav", kFailSeconds);
    const auto exercise = root / "Learning/English/Pirate/Family/0";
    for (int page = 1; page <= 12; ++page)
    {
        Sound(exercise / "Audio" / (engine::testing::PageFileName(page) + ".wav"), kWordSeconds);
        // Three wide and two high, so that the word picture's aspect is 1.5.
        std::vector<uint8_t> pixels(300 * 200 * 4, 200);
        EXPECT_TRUE(engine::testing::WriteRgbaPng(
                        exercise / "Image" / (engine::testing::PageFileName(page) + ".png"), 300, 200, pixels)
                        .IsOk());
    }
    m_world = std::make_unique<engine::testing::TestWorld>(
        engine::testing::TestWorldOptions { .contentPath = root.string() });
    m_world->Scenes().Register("VR110", [](engine::Scene& scene) {
        scene.CreateObject("Completion").AddComponent<VRUnlockLesson>();
        scene.CreateObject("Content").AddComponent<ContentLoad>();
    });
    m_world->Scenes().Register(std::string(SceneNames::kMain),
                               [](engine::Scene& scene) { scene.CreateObject("Menu"); });
    m_world->Load("VR110");
    m_world->Play(2);

    m_rig = &GetRuntime().CreateObject("Head");
    auto& camera = m_rig->AddComponent<engine::Camera>();
    camera.GetObject().SetTag("MainCamera");
    m_pointer = &m_rig->AddComponent<Interactions::GazePointer>();
    LookAway();
}

VrWorld::~VrWorld()
{
    // Torn down by hand rather than left to the member's destructor, so that whatever its objects
    // do to GB while they die is wiped by the reset that follows. The next test then starts from a
    // fresh GB.
    m_world.reset();
    GB::ResetForNewRun();
}

LevelManager& VrWorld::Level()
{
    if (m_level == nullptr)
    {
        m_level = &GetRuntime().CreateObject("LevelManager").AddComponent<LevelManager>();
    }
    return *m_level;
}

engine::Object& VrWorld::Target(const std::string& name, engine::Vector3 position)
{
    engine::Object& object = GetRuntime().CreateObject(name);
    object.SetLocalPosition(position);
    object.AddComponent<engine::BoxCollider>().SetSize({ 0.5f, 0.5f, 0.1f });
    return object;
}

engine::Object& VrWorld::Step(const std::string& name, engine::Vector3 position)
{
    engine::Object& object = Target(name, position);
    object.SetActive(false);
    return object;
}

void VrWorld::LookAt(const engine::Object& object)
{
    // The object must stand somewhere other than the rig: from the same point the difference is
    // zero and gives no direction to look in.
    engine::Vector3 towards = object.WorldPosition() - m_rig->WorldPosition();
    m_rig->SetWorldRotation(engine::Quaternion::LookRotation(towards.Normalized()));
}

// The second vector settles the roll of the head. It lies at right angles to the view, because a y
// axis used as "up" would run along the view itself and leave the roll open.
void VrWorld::LookAway()
{
    // Straight up: nothing of a lesson stands there.
    m_rig->SetWorldRotation(engine::Quaternion::LookRotation({ 0, 1, 0 }, { 0, 0, -1 }));
}

std::shared_ptr<const engine::AudioClip> VrWorld::Clip(const std::string& name, float seconds)
{
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->sampleRateHz = 100;
    // At 100 samples a second, 0.25 s gives 25 samples. The cast rounds down, so anything under
    // 0.01 s makes an empty clip.
    clip->samples.assign(static_cast<size_t>(seconds * 100), 0.1f);
    return clip;
}

std::vector<std::string> VrWorld::Played() const
{
    std::vector<std::string> names;
    for (const auto& play : m_world->Audio().Plays())
    {
        names.push_back(play.clipName);
    }
    return names;
}

bool VrWorld::IsSounding(const std::string& clipName) const
{
    double now = m_world->GetRuntime().GetTime().UnscaledTimeSeconds();
    for (const auto& play : m_world->Audio().Plays())
    {
        // A play that has a stop time counts as silent, even if its full length has not passed.
        // Otherwise a 2 s clip started at 3.0 sounds until just before 5.0. When a name was played
        // several times, one play still running is enough.
        if (play.clipName == clipName && !play.stopSeconds && now < play.startSeconds + play.lengthSeconds)
        {
            return true;
        }
    }
    return false;
}

} // namespace vr_test
