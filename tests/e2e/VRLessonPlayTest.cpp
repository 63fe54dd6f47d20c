// The first VR lesson played end to end from the menu by a person at a window with no viewer on
// the head: once with the mouse alone (drags turn the head onto each button and answer), once
// with the arrow keys alone (taps and holds). Every step goes through SDL's event queue as a
// real mouse and keyboard would; the scripts hold no step a person has not.
#include "EndToEndWorld.h"
#include "ScriptedPlay.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "scenes/MainScene.h"
#include "scenes/VRLessonScene.h"
#include "vr/HeadTurnHint.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

const std::string kBook = std::string(SG_BUILD_DIR) + "/content/resources";

// The steps a person has: pointing, dragging, the wheel, the keys, typing, and waiting.
class VRLessonPlay : public e2e::EndToEnd
{
protected:
    VRLessonPlay() : EndToEnd(kBook) {}

    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::is_directory(kBook + "/Book/Pirate/Family/0"))
            << "run scripts/generate-content.sh " << SG_BUILD_DIR;
        EndToEnd::SetUp();
        RegisterMainScene(world->Scenes());
        RegisterVRLessonScenes(world->Scenes());
        Register();
        GB::SaveProfile(Profile(Profile_Character::King, 2, "Ana", true, 1, 1, 1, 1, 1, 1));
        SignIn(e2e::kEmail, e2e::kPassword);
        ASSERT_TRUE(PlayUntil([&] { return ActiveScene() == "03-Main"; }));
    }

    void PlayToTheEnd(const std::string& script)
    {
        ASSERT_NO_FATAL_FAILURE(e2e::ExpectOnlyAPersonsInput(script));
        e2e::PlayScript(*world, script, 2500);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(ActiveScene(), "03-Main");
        // The lesson's end was reached by the last step's button: the map ticks it and opens the
        // next one.
        engine::Object* tick = world->GetRuntime().FindObject(
            "Canvas/LessonObj/PirateMap/ChapterView/Content/Chapter1/Lesson110/Tick");
        ASSERT_NE(tick, nullptr);
        EXPECT_TRUE(tick->IsActiveInHierarchy());
        EXPECT_EQ(
            world->GetRuntime().FindObject("Canvas/LessonObj/PirateMap/ChapterView/Content/Chapter1/Lock111"),
            nullptr)
            << "lesson 111 is open";
        EXPECT_EQ(Prefs().GetInt(HeadTurnHint::kShownKey, 0), 1)
            << "the hint was seen and will not come again";
    }
};

TEST_F(VRLessonPlay, LessonOneFromTheMenuToItsEndWithTheMouseAlone)
{
    PlayToTheEnd("vr110-mouse-drag.json");
}

TEST_F(VRLessonPlay, LessonOneFromTheMenuToItsEndWithTheArrowKeysAlone)
{
    PlayToTheEnd("vr110-keys.json");
}

} // namespace
