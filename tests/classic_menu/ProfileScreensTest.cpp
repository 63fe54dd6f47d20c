// The profile screens of the main menu on real frames, with the profile actions answered by a
// loopback server: selection, creation with its slot and its refusals, editing, deletion, and the
// list container's layout.
#include "MenuWorld.h"
#include "classic_menu/ProfileSelectManager.h"
#include "classic_menu/Profile_Add_Manager.h"
#include "core/GB.h"
#include "platform/net/FormRequests.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

using engine::testing::RecordedRequest;
using menutest::MenuWorld;

constexpr const char* kItems = "ProfileSel/ListArea/Viewport/Items";
constexpr const char* kDots = "ProfileSel/Dots";

// A profile with every progress value at 1, which the greeting test treats as a child who has not
// played yet. Slot and picture are separate numbers, and tests often choose them unequal to catch
// a mix-up.
Profile Kid(Profile_Character slot, int picture, const std::string& name)
{
    return Profile(slot, picture, name, true, 1, 1, 1, 1, 1, 1);
}

// Returns the first field of that name. The marker for a missing field keeps it apart from one
// that was sent empty, so a comparison with an expected value fails visibly.
std::string FieldOf(const RecordedRequest& request, const std::string& name)
{
    for (const auto& field : request.fields)
    {
        if (field.name == name)
        {
            return field.value;
        }
    }
    return "<none>";
}

// Runs the profile screens against a loopback server. Tests call Enter first, act through the
// button and text helpers, then read GB, the widgets or the recorded requests.
class ProfileScreens : public ::testing::Test
{
protected:
    // Enters the menu with `profiles` listed and waits for the list to be built.
    void Enter(std::vector<Profile> profiles)
    {
        // The profiles must be in GB before the menu is entered, so that the first build of the
        // list finds them.
        GB::G_Profiles = std::move(profiles);
        world.EnterMenu();
        world.ButtonAt("TalvoraWin/Card/ContinueButton").Press();
        // The list is rebuilt after a delay, so tests wait that long plus a 0.05 s margin before
        // they count items or dots.
        world.World().PlaySeconds(ProfileSelectManager::kRebuildDelaySeconds + 0.05);
    }
    size_t ItemCount() { return world.ObjectAt(kItems).ChildCount(); }
    size_t DotCount() { return world.ObjectAt(kDots).ChildCount(); }
    engine::Object& Item(size_t i) { return world.ObjectAt(kItems).Child(i); }
    std::string ItemName(size_t i)
    {
        return Item(i).FindChild("Card/Name")->GetComponent<engine::Label>()->Text();
    }
    std::string Notice(const std::string& screen)
    {
        return world.ObjectAt(screen + "/Card/Notice").GetComponent<engine::Label>()->Text();
    }
    void Type(const std::string& screen, const std::string& name)
    {
        world.ObjectAt(screen + "/Card/NameInput").GetComponent<engine::InputField>()->SetText(name);
    }
    void PickCharacter(const std::string& screen, int picture)
    {
        world.ButtonAt(screen + "/Card/Characters/Character" + std::to_string(picture)).Press();
    }
    // Waits until the server holds `count` requests to `action`; the last of them.
    RecordedRequest Sent(const std::string& action, size_t count = 1)
    {
        // Filters afresh on each call, because requests keep arriving while frames are played. It
        // collects copies, so the result does not depend on the server's own list staying
        // unchanged.
        auto matching = [&] {
            std::vector<RecordedRequest> found;
            for (auto& request : server->Requests())
            {
                if (request.path == "/Api/" + action)
                {
                    found.push_back(request);
                }
            }
            return found;
        };
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void. If the wait
        // fails, the caller gets an empty request and FieldOf then returns its missing marker.
        EXPECT_TRUE(world.PlayUntil([&] { return matching().size() >= count; })) << action;
        auto found = matching();
        return found.empty() ? RecordedRequest {} : found.back();
    }

    MenuWorld world;
    // Must be declared after `world`: members are initialised in declaration order and this one
    // calls into it. The server is therefore in place before Enter opens the menu.
    engine::testing::LoopbackServer* server { &world.UseServer() };
};

TEST_F(ProfileScreens, TheListShowsEachProfileWithItsPictureNameAndDot)
{
    Enter({ Kid(Profile_Character::Mermaid, 3, "Ana"), Kid(Profile_Character::King, 5, "Léo") });
    ASSERT_EQ(ItemCount(), 2u);
    EXPECT_EQ(DotCount(), 2u);
    EXPECT_EQ(ItemName(0), "Ana");
    EXPECT_EQ(ItemName(1), "Léo");
    auto* picture = Item(1).FindChild("Card/Picture")->GetComponent<engine::Image>();
    const auto& characters = world.ObjectAt("ProfileSel").GetComponent<ProfileSelectManager>()->_characters;
    // The item at position 1 must show character 5, its picture number. Using its position or its
    // slot as the index would pick another sprite.
    EXPECT_EQ(picture->GetSprite().texture, characters[5].texture);
    // Without distinct textures the comparison before this one could pass with the wrong
    // character.
    EXPECT_NE(characters[5].texture, characters[3].texture);
}

TEST_F(ProfileScreens, SelectingAProfileFramesItLightsItsDotOpensItsLessonsAndMovesToTheThemes)
{
    Enter({ Kid(Profile_Character::Mermaid, 0, "Ana"),
            Profile(Profile_Character::King, 2, "Léo", true, 2, 3, 1, 1, 1, 1) });
    // Pressing an item selects the profile, marks its frame and dot, closes the list and opens the
    // message box. The box's Play button then leads on to the themes.
    Item(1).GetComponent<engine::Button>()->Press();
    EXPECT_EQ(GB::G_SelectedProfile.profile_name, "Léo");
    EXPECT_TRUE(Item(1).Child(0).IsActiveSelf()) << "its frame";
    // Selection is exclusive: the other item's frame, the first child of the item, must stay off.
    EXPECT_FALSE(Item(0).Child(0).IsActiveSelf());
    auto dot = [&](size_t i) {
        return world.ObjectAt(kDots).Child(i).GetComponent<engine::Image>()->GetColor();
    };
    EXPECT_EQ(dot(1), ProfileSelectManager::kDotOn);
    EXPECT_EQ(dot(0), ProfileSelectManager::kDotOff);
    EXPECT_FALSE(world.IsShown("ProfileSel"));
    EXPECT_TRUE(world.IsShown("ProfileSelectMsg"));
    EXPECT_EQ(world.ObjectAt("ProfileSelectMsg/Card/Name").GetComponent<engine::Label>()->Text(), "Léo");
    // Pirate chapter 2, lesson 3: Crew 1 lesson 3 open, lesson 4 locked.
    const auto& crew = world.Locks().m_Pirate_Crew1_Masks;
    // The masks count from zero and an inactive mask means an open lesson: index 2 is lesson 3 and
    // index 3 is lesson 4.
    EXPECT_FALSE(crew[2]->IsActiveSelf());
    EXPECT_TRUE(crew[3]->IsActiveSelf());
    world.ButtonAt("ProfileSelectMsg/Card/PlayButton").Press();
    EXPECT_FALSE(world.IsShown("ProfileSelectMsg"));
    EXPECT_TRUE(world.IsShown("ThemeScreen"));
}

TEST_F(ProfileScreens, ANewProfileIsWelcomedAndOneThatHasPlayedIsWelcomedBack)
{
    // The two differ in one progress value, 1 against 2, and that is enough to switch the greeting
    // to the one for a returning child.
    Enter({ Kid(Profile_Character::Mermaid, 0, "Ana"),
            Profile(Profile_Character::King, 2, "Léo", true, 1, 2, 1, 1, 1, 1) });
    // Expects the message box to be open: it closes it with Play, shows the list again, picks the
    // item and reads the title two frames later. That is why the first selection is made by hand.
    auto greeting = [&](size_t item) {
        world.ButtonAt("ProfileSelectMsg/Card/PlayButton").Press();
        // Back on the list, as the child's picture on the theme screen leads.
        world.ObjectAt("ProfileSel").SetActive(true);
        Item(item).GetComponent<engine::Button>()->Press();
        // The box fills its labels when it first starts, a frame later: the greeting must hold.
        world.World().Play(2);
        return world.ObjectAt("ProfileSelectMsg/Card/Title").GetComponent<engine::Label>()->Text();
    };
    Item(0).GetComponent<engine::Button>()->Press();
    world.World().Play(2);
    EXPECT_EQ(world.ObjectAt("ProfileSelectMsg/Card/Title").GetComponent<engine::Label>()->Text(),
              "Welcome!");
    EXPECT_EQ(greeting(1), "Welcome back!");
    EXPECT_EQ(greeting(0), "Welcome!");
    // The language changes while the box already exists, so each greeting must be looked up again
    // when the box opens. Alternating the two items shows that no title is left over from the
    // previous selection.
    for (LanguageType language : { LanguageType::French, LanguageType::Espanol })
    {
        GB::G_Lang = language;
        EXPECT_EQ(greeting(0), MenuWorld::Text("Select_Msg_Title_New"));
        EXPECT_EQ(greeting(1), MenuWorld::Text("Select_Msg_Title"));
        // If both keys gave the same text, the two checks before this one could not tell the
        // greetings apart.
        EXPECT_NE(MenuWorld::Text("Select_Msg_Title_New"), MenuWorld::Text("Select_Msg_Title"));
    }
}

TEST_F(ProfileScreens, ANewProfileTakesTheLowestFreeSlotAndIsSentAtOnce)
{
    // Slots 0, 1 and 3 are taken, so the lowest free one is 2, King. Counting the profiles would
    // give 3, which already belongs to Cy.
    Enter({ Kid(Profile_Character::Mermaid, 0, "Ana"), Kid(Profile_Character::Prate_Baby, 1, "Bo"),
            Kid(Profile_Character::Moneky, 3, "Cy") });
    world.ButtonAt("ProfileSel/NewProfileButton").Press();
    // Gives the newly opened screen a frame to start before its widgets are read and filled.
    world.World().Play(1);
    EXPECT_FALSE(world.IsShown("ProfileAdd/Card/Preview")) << "until a picture is chosen";
    Type("ProfileAdd", "Dee");
    PickCharacter("ProfileAdd", 4);
    EXPECT_TRUE(world.IsShown("ProfileAdd/Card/Preview"));
    EXPECT_TRUE(world.IsShown("ProfileAdd/Card/Characters/Character4/Frame"));
    // Continue checks the entries and opens the confirmation box. The profile is created by the
    // Play button in that box.
    world.ButtonAt("ProfileAdd/Card/ContinueButton").Press();
    ASSERT_TRUE(world.IsShown("ProfileAdd/ProfileAddMsg"));
    EXPECT_EQ(world.ObjectAt("ProfileAdd/ProfileAddMsg/Card/Name").GetComponent<engine::Label>()->Text(),
              "Dee!");
    EXPECT_EQ(GB::G_Profiles.size(), 3u) << "nothing changes before play";
    world.ButtonAt("ProfileAdd/ProfileAddMsg/Card/PlayButton").Press();

    ASSERT_EQ(GB::G_Profiles.size(), 4u);
    // The new profile goes to the end of the list, index 3, although its slot is 2. The list keeps
    // the order of creation, not slot order.
    EXPECT_EQ(GB::G_Profiles[3], Profile(Profile_Character::King, 4, "Dee", true, 1, 1, 1, 1, 1, 1));
    EXPECT_FALSE(world.IsShown("ProfileAdd"));
    const RecordedRequest added = Sent("addProfile");
    // The server gets the slot as profile_num, not the position in the list, which would be 3.
    EXPECT_EQ(FieldOf(added, "profile_num"), "2");
    EXPECT_EQ(FieldOf(added, "email"), menutest::kAccountEmail);
    // GB already holds the profile, but the visible list follows after the rebuild delay.
    world.World().PlaySeconds(ProfileSelectManager::kRebuildDelaySeconds + 0.05);
    EXPECT_EQ(ItemCount(), 4u);
    EXPECT_EQ(DotCount(), 4u);
    EXPECT_EQ(ItemName(3), "Dee");
}

// One refused attempt to create a profile. `picture` is the character to press, or -1 to press
// none; `listed` is how many profiles exist beforehand; `notice` is a text key that is looked up
// in the current language.
struct RefusalCase
{
    const char* name;
    std::string typed;
    int picture;
    int listed;
    const char* notice;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter. Without
// it, a failure would show the struct as raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* out)
{
    *out << c.name;
}

// Checks the lower end of the slot search, where 0 is a real slot. The new profile has slot 0,
// picture 3 and list index 2, so confusing any two of these numbers would show.
TEST_F(ProfileScreens, ANewProfileTakesSlotZeroWhenItIsFree)
{
    Enter({ Kid(Profile_Character::Prate_Baby, 1, "Bo"), Kid(Profile_Character::King, 2, "Cy") });
    world.ButtonAt("ProfileSel/NewProfileButton").Press();
    world.World().Play(1);
    Type("ProfileAdd", "Ana");
    PickCharacter("ProfileAdd", 3);
    world.ButtonAt("ProfileAdd/Card/ContinueButton").Press();
    ASSERT_TRUE(world.IsShown("ProfileAdd/ProfileAddMsg"));
    world.ButtonAt("ProfileAdd/ProfileAddMsg/Card/PlayButton").Press();
    ASSERT_EQ(GB::G_Profiles.size(), 3u);
    EXPECT_EQ(GB::G_Profiles[2], Profile(Profile_Character::Mermaid, 3, "Ana", true, 1, 1, 1, 1, 1, 1));
    EXPECT_EQ(FieldOf(Sent("addProfile"), "profile_num"), "0");
}

// Joins the fixture's helpers with the case parameter, so each refusal runs in a menu of its own.
class CreationRefusals : public ProfileScreens, public ::testing::WithParamInterface<RefusalCase>
{};

TEST_P(CreationRefusals, ARefusedCreationSaysWhyForThreeSecondsAndOpensNoBox)
{
    const RefusalCase& c = GetParam();
    std::vector<Profile> profiles;
    // Fills slots from 0 upwards with names numbered alike: three listed profiles are Kid0, Kid1
    // and Kid2, which is what makes "Kid1" a taken name.
    for (int slot = 0; slot < c.listed; ++slot)
    {
        profiles.push_back(Kid(static_cast<Profile_Character>(slot), slot, "Kid" + std::to_string(slot)));
    }
    Enter(profiles);
    world.ButtonAt("ProfileSel/NewProfileButton").Press();
    world.World().Play(1);
    Type("ProfileAdd", c.typed);
    // A negative picture skips the press, leaving the screen with no character chosen.
    if (c.picture >= 0)
    {
        PickCharacter("ProfileAdd", c.picture);
    }
    world.ButtonAt("ProfileAdd/Card/ContinueButton").Press();
    EXPECT_EQ(Notice("ProfileAdd"), MenuWorld::Text(c.notice));
    EXPECT_FALSE(world.IsShown("ProfileAdd/ProfileAddMsg"));
    // Three seconds.
    world.World().PlaySeconds(2.9);
    // Read at 2.9 s and again at 3.1 s, the notice is bracketed around three seconds: still there
    // at the first, gone at the second.
    EXPECT_FALSE(Notice("ProfileAdd").empty());
    world.World().PlaySeconds(0.2);
    EXPECT_EQ(Notice("ProfileAdd"), "");
    // A refusal must leave the list as it was, not just hide the confirmation box.
    EXPECT_EQ(GB::G_Profiles.size(), static_cast<size_t>(c.listed));
}

// Each case breaks one rule and meets the others, so its notice can be traced to that rule. The
// full list, for example, is tried with a free name and a chosen picture. The names become part of
// the test names and must be unique, with no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreationRefusals,
    ::testing::Values(RefusalCase { "EmptyName", "", 2, 1, "signup_input_username" },
                      RefusalCase { "NoPicture", "Dee", -1, 1, "Profile_Sel_Idx" },
                      RefusalCase { "SixProfilesAlready", "Dee", 2, 6, "Profile_Count_Max" },
                      RefusalCase { "NameTaken", "Kid1", 2, 3, "Profile_name_override" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileScreens, NamesThatDifferOnlyInLetterCaseAreDifferentNames)
{
    Enter({ Kid(Profile_Character::Mermaid, 0, "Ana") });
    world.ButtonAt("ProfileSel/NewProfileButton").Press();
    world.World().Play(1);
    Type("ProfileAdd", "ana");
    // Also the picture Ana uses: two profiles may share a character as long as their names differ.
    PickCharacter("ProfileAdd", 0);
    world.ButtonAt("ProfileAdd/Card/ContinueButton").Press();
    EXPECT_EQ(Notice("ProfileAdd"), "");
    EXPECT_TRUE(world.IsShown("ProfileAdd/ProfileAddMsg"));
}

TEST_F(ProfileScreens, EditingOnlyThePictureIsRefusedAndANewNameAndPictureAreSent)
{
    Enter({ Kid(Profile_Character::Mermaid, 0, "Ana"), Kid(Profile_Character::Moneky, 3, "Bo") });
    Item(1).FindChild("EditButton")->GetComponent<engine::Button>()->Press();
    ASSERT_TRUE(world.IsShown("ProfileEditor"));
    EXPECT_EQ(world.ObjectAt("ProfileEditor/Card/NameInput").GetComponent<engine::InputField>()->Text(),
              "Bo");
    PickCharacter("ProfileEditor", 5);
    // The name is still "Bo", which is in the list as this very profile, so the editor refuses it
    // with the notice for a taken name. Changing the picture alone is therefore not possible.
    world.ButtonAt("ProfileEditor/Card/ContinueButton").Press();
    EXPECT_EQ(Notice("ProfileEditor"), MenuWorld::Text("Profile_name_override"));
    EXPECT_FALSE(world.IsShown("ProfileEditor/ProfileEditorMsg"));

    Type("ProfileEditor", "");
    world.ButtonAt("ProfileEditor/Card/ContinueButton").Press();
    EXPECT_EQ(Notice("ProfileEditor"), MenuWorld::Text("signup_input_username"));
    EXPECT_FALSE(world.IsShown("ProfileEditor/ProfileEditorMsg"));

    // Picture 5 was chosen before the two refusals and is not picked again. The checks on the
    // saved profile show that a refused attempt keeps the choice.
    Type("ProfileEditor", "Bobo");
    world.ButtonAt("ProfileEditor/Card/ContinueButton").Press();
    ASSERT_TRUE(world.IsShown("ProfileEditor/ProfileEditorMsg"));
    world.ButtonAt("ProfileEditor/ProfileEditorMsg/Card/PlayButton").Press();
    EXPECT_FALSE(world.IsShown("ProfileEditor"));
    // Editing replaces the entry in place: the slot stays 3 and only name and picture change. The
    // server is sent that slot to tell which profile to update.
    EXPECT_EQ(GB::G_Profiles[1], Kid(Profile_Character::Moneky, 5, "Bobo"));
    // Nobody was selected in this test, so confirming an edit also makes the edited profile the
    // one playing.
    EXPECT_EQ(GB::G_SelectedProfile, Kid(Profile_Character::Moneky, 5, "Bobo"));
    const RecordedRequest updated = Sent("updateProfile");
    EXPECT_EQ(FieldOf(updated, "profile_num"), "3");
    EXPECT_EQ(FieldOf(updated, "profile_name"), "Bobo");
    EXPECT_EQ(FieldOf(updated, "profile_spriteIdx"), "5");
    world.World().PlaySeconds(ProfileSelectManager::kRebuildDelaySeconds + 0.05);
    EXPECT_EQ(ItemName(1), "Bobo");
}

TEST_F(ProfileScreens, DeletingOneOfFourLeavesThreeItemsAndThreeDotsOnceTheServerAnswered)
{
    Enter({ Kid(Profile_Character::Mermaid, 0, "Ana"), Kid(Profile_Character::Prate_Baby, 1, "Bo"),
            Kid(Profile_Character::King, 2, "Cy"), Kid(Profile_Character::Moneky, 3, "Dee") });
    // The child being removed is the one playing.
    GB::G_SelectedProfile = GB::G_Profiles[2];
    Item(2).FindChild("RemoveButton")->GetComponent<engine::Button>()->Press();
    ASSERT_TRUE(world.IsShown("ProfileDelMsg"));
    EXPECT_EQ(world.ObjectAt("ProfileDelMsg/Card/Name").GetComponent<engine::Label>()->Text(), "Cy");
    EXPECT_EQ(GB::G_Profiles.size(), 4u) << "nothing goes before yes";
    world.ButtonAt("ProfileDelMsg/Card/PlayButton").Press();
    // Unlike creation, which changes the list as soon as Play is pressed, deletion waits for the
    // server, so a failure leaves nothing to restore.
    EXPECT_EQ(GB::G_Profiles.size(), 4u) << "nor before the reply";
    // The number sent is Cy's slot. It happens to equal the position in the list here, while the
    // creation tests tell the two apart.
    EXPECT_EQ(FieldOf(Sent("del_profile"), "profile_num"), "2");
    ASSERT_TRUE(world.PlayUntil([&] { return GB::G_Profiles.size() == 3u; }));
    EXPECT_TRUE(world.IsShown("ProfileDelMsg")) << "closes 0.3 s later";
    // Measured from the frame in which the profile left the list: 0.25 s is before the 0.3 s
    // closing time and 0.35 s is after it.
    world.World().PlaySeconds(0.25);
    EXPECT_TRUE(world.IsShown("ProfileDelMsg")) << "not before 0.3 s";
    world.World().PlaySeconds(0.1);
    EXPECT_FALSE(world.IsShown("ProfileDelMsg"));
    EXPECT_EQ(ItemCount(), 3u);
    EXPECT_EQ(DotCount(), 3u);
    // Dee has moved up from position 3 to the place Cy held, so the right item went and not just
    // the last one.
    EXPECT_EQ(ItemName(2), "Dee");
    EXPECT_EQ(GB::G_SelectedProfile, Profile(Profile_Character::None, 0, "", false, 1, 1, 1, 1, 1, 1))
        << "nobody plays as a removed child: the default profile, at the start of every theme";
}

TEST_F(ProfileScreens, ADeletionTheServerNeverGotLeavesTheBoxOpenAndTheListWhole)
{
    Enter({ Kid(Profile_Character::Mermaid, 0, "Ana"), Kid(Profile_Character::King, 2, "Cy") });
    // Must be set before the request goes out. The server still records the request, but the game
    // gets no reply.
    server->SetDropConnection("/Api/del_profile");
    Item(1).FindChild("RemoveButton")->GetComponent<engine::Button>()->Press();
    world.ButtonAt("ProfileDelMsg/Card/PlayButton").Press();
    // Waits until the request has reached the server. Without this, the in-flight count could be
    // zero simply because nothing had been sent yet.
    Sent("del_profile");
    auto* forms = world.World().GetRuntime().GetFacility<engine::FormRequests>();
    ASSERT_TRUE(world.PlayUntil([&] { return forms->InFlightCount() == 0; }));
    // Longer than the 0.3 s after which a successful deletion closes the box, so a box still open
    // here is meant to stay.
    world.World().PlaySeconds(1);
    EXPECT_TRUE(world.IsShown("ProfileDelMsg"));
    EXPECT_EQ(GB::G_Profiles.size(), 2u);
    EXPECT_EQ(ItemCount(), 2u);
}

TEST_F(ProfileScreens, ShortRowsSitInTheMiddleAndLongOnesStartAtTheTopLeft)
{
    Enter({ Kid(Profile_Character::Mermaid, 0, "Ana"), Kid(Profile_Character::King, 2, "Cy") });
    // The container itself survives rebuilds and only its items are replaced, so this reference is
    // used again after the list has grown.
    auto& rect = *world.ObjectAt(kItems).GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect.Pivot(), (engine::Vector2 { 0.5f, 0.5f }));
    // The list area is 320 high: cells of (320 - 100) * 9 / 11 by 320 - 100.
    const engine::Vector2 cell = world.ObjectAt(kItems).GetComponent<engine::GridLayout>()->CellSize();
    // Worked through: 320 - 100 = 220 for the height, and 220 * 9 / 11 = 180 for the width.
    EXPECT_FLOAT_EQ(cell.x, 180);
    EXPECT_FLOAT_EQ(cell.y, 220);

    // Opens the delete question without confirming it, which takes nothing off the list: the two
    // profiles and the one added next make three.
    Item(0).FindChild("RemoveButton")->GetComponent<engine::Button>()->Press();
    GB::G_Profiles.push_back(Kid(Profile_Character::Moneky, 3, "Dee"));
    // Writing to GB directly bypasses the creation screen, so the list has to be told to rebuild
    // itself.
    world.ObjectAt("ProfileSel").GetComponent<ProfileSelectManager>()->Refresh();
    world.World().PlaySeconds(ProfileSelectManager::kRebuildDelaySeconds + 0.05);
    ASSERT_EQ(ItemCount(), 3u);
    // With three items the row starts at the top left: pivot x 0 is the left edge and y 1 the top.
    // The zero offset also clears any position left from the centred layout.
    EXPECT_EQ(rect.Pivot(), (engine::Vector2 { 0, 1 }));
    EXPECT_EQ(rect.AnchoredPosition(), (engine::Vector2 { 0, 0 }));
}

} // namespace
