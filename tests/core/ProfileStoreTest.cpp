/*
 * Checks how the global profile functions spread one profile over nine text preferences and read
 * it back. A key is made of the current GB::G_Email, the slot name and a field suffix; after a
 * reset that first part is "Email", and a sign-in replaces it. The password lives in the
 * credential store instead. GB is global state, so the fixture resets it around each test, while
 * the stores come with the test's own world.
 */
#include "core/GB.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/testing/TestWorld.h"

#include <gtest/gtest.h>

namespace {

struct ProfileStoreTest : ::testing::Test
{
    engine::testing::TestWorld world;
    // Initialised from world, so it has to stay declared after it.
    engine::PreferenceStore& prefs { *world.GetRuntime().GetFacility<engine::PreferenceStore>() };

    void SetUp() override { GB::ResetForNewRun(); }
    void TearDown() override { GB::ResetForNewRun(); }
};

TEST_F(ProfileStoreTest, AFreshStoreReadsTheDefaultsAndHoldsNoAccountKey)
{
    Profile mermaid = GB::GetProfileData(Profile_Character::Mermaid);
    EXPECT_EQ(mermaid, Profile());
    // The keys are checked after the read above, so this also shows that reading defaults does not
    // write them.
    for (const std::string& key :
         { GB::G_Email, GB::G_fname, GB::G_lastname, GB::AppleUserIdKey, GB::G_AppleEmail, GB::G_AppleName,
           std::string("LangSelectCount"), GB::Language, std::string("LearningLanguage"),
           GB::ProfileKey(Profile_Character::Mermaid, "_name") })
    {
        EXPECT_FALSE(prefs.HasKey(key)) << key;
    }
    EXPECT_EQ(GB::Credentials().Get(GB::G_Password), "");
}

TEST_F(ProfileStoreTest, TheNineKeysCarryTheExactSlotNames)
{
    // The two numbers of each chapter and lesson pair differ (2 and 4, 1 and 5, 3 and 2), so a
    // swap inside a pair would show.
    GB::SaveProfile(Profile(Profile_Character::Prate_Baby, 3, "Zoé", true, 2, 4, 1, 5, 3, 2));
    const std::vector<std::pair<std::string, std::string>> expected {
        { "EmailPrate_Baby_name", "Zoé" },  { "EmailPrate_Baby_sprite", "3" },
        { "EmailPrate_Baby_isadd", "t" },   { "EmailPrate_Baby_pChapter", "2" },
        { "EmailPrate_Baby_pLesson", "4" }, { "EmailPrate_Baby_kChapter", "1" },
        { "EmailPrate_Baby_kLesson", "5" }, { "EmailPrate_Baby_aChapter", "3" },
        { "EmailPrate_Baby_aLesson", "2" },
    };
    for (const auto& [key, value] : expected)
    {
        EXPECT_EQ(prefs.GetText(key, "<missing>"), value) << key;
    }
    EXPECT_EQ(GB::GetProfileData(Profile_Character::Prate_Baby),
              Profile(Profile_Character::Prate_Baby, 3, "Zoé", true, 2, 4, 1, 5, 3, 2));

    GB::SaveProfileData(Profile_Character::King, 1, "Léo", false, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(prefs.GetText("EmailKing_isadd", ""), "f");

    // Only the nine keys of the given profile's slot go; King was saved under the same prefix and
    // stays.
    GB::RemoveProfilesFromLocal(GB::GetProfileData(Profile_Character::Prate_Baby));
    for (const auto& [key, value] : expected)
    {
        EXPECT_FALSE(prefs.HasKey(key)) << key;
    }
    EXPECT_TRUE(prefs.HasKey("EmailKing_name")) << "other slots stay";
}

TEST_F(ProfileStoreTest, AnyStoredAddedTextButTReadsAsNotAdded)
{
    // Written straight to the store, because SaveProfile writes only "t" or "f" here.
    ASSERT_TRUE(prefs.SetText("EmailMoneky_isadd", "true"));
    EXPECT_FALSE(GB::GetProfileData(Profile_Character::Moneky).isAdded);
    ASSERT_TRUE(prefs.SetText("EmailMoneky_isadd", "t"));
    EXPECT_TRUE(GB::GetProfileData(Profile_Character::Moneky).isAdded);
}

TEST_F(ProfileStoreTest, TheKeyPrefixFollowsTheSignedInAddressAfterASocialSignIn)
{
    // Changing the global moves later saves to other keys, so a profile saved under one address is
    // not found under another.
    GB::G_Email = "zoë@example.org";
    GB::SaveProfile(Profile(Profile_Character::Mermaid, 0, "Ana", true, 1, 1, 1, 1, 1, 1));
    EXPECT_EQ(prefs.GetText("zoë@example.orgMermaid_name", ""), "Ana");
    EXPECT_FALSE(prefs.HasKey("EmailMermaid_name"));
    // A value without a slot name goes into the key as its number.
    EXPECT_EQ(GB::ProfileKey(static_cast<Profile_Character>(9), "_name"), "zoë@example.org9_name");
}

TEST_F(ProfileStoreTest, NameTestIsExactAndProfileInitClearsEverything)
{
    EXPECT_FALSE(GB::IsNameContainInProiles("Ana"));
    // The name test looks at the list in memory; nothing has been saved to the store yet.
    GB::G_Profiles.push_back(Profile(Profile_Character::Mermaid, 0, "Ana", true, 1, 1, 1, 1, 1, 1));
    EXPECT_TRUE(GB::IsNameContainInProiles("Ana"));
    EXPECT_FALSE(GB::IsNameContainInProiles("ana"));
    EXPECT_FALSE(GB::IsNameContainInProiles("Ana "));

    // Here G_Email serves as a key of its own, and the global keeps its value. That is why the
    // profile saved below still lands under "EmailMermaid_name".
    ASSERT_TRUE(prefs.SetText(GB::G_Email, "a@b.c"));
    ASSERT_TRUE(GB::Credentials().Set(GB::G_Password, "secret"));
    GB::SaveProfile(GB::G_Profiles.front());
    GB::ProfileInit();
    EXPECT_FALSE(prefs.HasKey(GB::G_Email));
    EXPECT_FALSE(prefs.HasKey("EmailMermaid_name"));
    EXPECT_EQ(GB::Credentials().Get(GB::G_Password), "");
}

} // namespace
