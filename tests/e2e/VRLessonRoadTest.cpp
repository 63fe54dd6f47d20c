// A VR lesson from the classic menu against the reference account server: sign in, make a
// profile, choose the first Pirate lesson in VR, go through the sister-app panel and the VR
// tutorial into the lesson scene, play every step by gaze in stereo, and come back to "03-Main"
// with the lesson ticked and recorded on the server.
#include "../vr/VRLessonPlay.h"
#include "MenuRoad.h"
#include "platform/xr/XRManagement.h"
#include "scenes/VRLessonScene.h"

#include <gtest/gtest.h>

namespace {

using e2e::kFamily;

class VRLessonRoad : public e2e::MenuRoad
{
protected:
    void SetUp() override
    {
        MenuRoad::SetUp();
        RegisterVRLessonScenes(world->Scenes());
    }
};

TEST_F(VRLessonRoad, AVRLessonPlayedByGazeFromTheMenuIsRecordedOnTheServer)
{
    SignInToTheMenu();
    CreateProfile("Mia", 0);
    ChooseProfileAndPirateTheme(0);

    Press(std::string(kFamily) + "/Lesson110");
    Press("ReadyLessonDialog/Card/VRButton");
    Press("ReadyLessonDialog/Card/ContinueButton");
    // Choosing VR shows the sister app's panel first; its continue starts this app's VR lesson.
    Press("TalvoraWin/Card/ContinueButton");
    Press("VRTutorial/Card/PlayButton");
    ASSERT_TRUE(PlayUntil([&] { return ActiveScene() == "VR110"; }));
    world->Play(2);
    auto* xr = world->GetRuntime().GetFacility<engine::XRManagement>();
    ASSERT_TRUE(xr->IsRunning()) << "in stereo";

    vr_test::LessonByGaze child(*world);
    ASSERT_TRUE(child.Play([&](size_t) { EXPECT_TRUE(xr->IsRunning()) << "every step in stereo"; }))
        << child.Failure();
    ASSERT_TRUE(PlayUntil([&] { return ActiveScene() == "03-Main"; }));
    world->Play(2);
    EXPECT_TRUE(IsShown(std::string(kFamily) + "/Lesson110/Tick")) << "ticked in the map";
    EXPECT_FALSE(IsShown(std::string(kFamily) + "/Lock111"));

    const std::vector<Profile> held = ServerProfiles();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].pirate_lesson, 2) << "the server holds the next lesson open";
}

} // namespace
