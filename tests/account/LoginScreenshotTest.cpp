#include "LoginWorld.h"
#include "core/GB.h"
#include "localisation/LangaugeSelectManager.h"
#include "platform/testing/Screenshot.h"
#include "scenes/UiBuilder.h"

#include <gtest/gtest.h>

namespace {

using namespace accounttest;
using engine::testing::Pixel;
using engine::testing::Screenshot;

// 960 x 540 shows the 1280 x 720 layout at three quarters: the screen's centre is the layout's.
constexpr int kWidth = 960;
constexpr int kHeight = 540;
constexpr float kScale = 0.75f;

// The screen pixel of a layout point given from the screen's centre.
int X(float fromCentre)
{
    return static_cast<int>(kWidth / 2 + fromCentre * kScale);
}
int Y(float fromCentre)
{
    return static_cast<int>(kHeight / 2 + fromCentre * kScale);
}

int CountNear(const Screenshot& shot, int x0, int y0, int x1, int y1, engine::Color color, int tolerance = 30)
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
    {
        for (int x = x0; x < x1; ++x)
        {
            count += shot.At(x, y).Near(Pixel::Of(color), tolerance) ? 1 : 0;
        }
    }
    return count;
}

void Save(const Screenshot& shot, const std::string& name)
{
    EXPECT_TRUE(shot.SavePng(Screenshot::OutputPath(SG_BUILD_DIR, name)).IsOk()) << name;
}

TEST(LoginScreenshots, TheLanguageScreenTheSignInFormAndANotice)
{
    LoginWorld world;
    auto shot = Screenshot::Attach(world.World().GetRuntime(), kWidth, kHeight).Value();
    world.EnterLogin();
    world.World().Play(2);

    // The first start: the language screen, English marked in red under its button.
    EXPECT_TRUE(shot->At(X(-300), Y(-20 - 60 + 8)).Near(Pixel::Of(LangaugeSelectManager::kMarkColor), 12));
    EXPECT_FALSE(shot->At(X(0), Y(-20 - 60 + 8)).Near(Pixel::Of(LangaugeSelectManager::kMarkColor), 60));
    EXPECT_GT(CountNear(*shot, X(-40), Y(-5), X(40), Y(15), UiBuilder::Colors::kField), 0);
    Save(*shot, "login-language");

    // Continue: the sign-in form, with its accent sign-in button and the black Apple button.
    world.ButtonAt("LanguageScreen/Card/ContinueButton").Press();
    world.World().Play(1);
    EXPECT_TRUE(shot->At(X(-200), Y(320 - 312)).Near(Pixel::Of(UiBuilder::Colors::kAccent), 12));
    EXPECT_TRUE(shot->At(X(-200), Y(320 - 390)).Near(Pixel::Of(engine::Color::Black()), 12));
    // Text on the sign-in button: some pixels light as its label.
    EXPECT_GT(
        CountNear(*shot, X(-100), Y(320 - 330), X(100), Y(320 - 294), UiBuilder::Colors::kButtonText, 60),
        20);
    Save(*shot, "login-form");

    // An address that fails the pattern: the error box over a dimmed form, with the notice.
    world.Menu().LoginEmailInput->SetText("kid@example");
    world.Menu().LoginPassIput->SetText("secret-pass");
    world.ButtonAt("LoginPanel/LoginButton").Press();
    world.World().Play(1);
    const Pixel dimmed = shot->At(8, 8);
    const Pixel background = Pixel::Of(UiBuilder::Colors::kBackground);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, (background.r + background.g + background.b) / 2)
        << ToString(dimmed);
    EXPECT_GT(CountNear(*shot, X(-210), Y(120 - 70), X(210), Y(120 - 22), UiBuilder::Colors::kAlert, 60), 20)
        << "the error title";
    EXPECT_TRUE(shot->At(X(-200), Y(8)).Near(Pixel::Of(engine::Color::White()), 8))
        << "the box is opaque: the sign-in button below does not show through";
    EXPECT_GT(CountNear(*shot, X(-210), Y(-84), X(210), Y(36), UiBuilder::Colors::kText, 70), 20)
        << "the notice";
    // The cross in the card's top right corner, drawn dark on the white card.
    EXPECT_GT(
        CountNear(*shot, X(240 - 52), Y(120 - 52), X(240 - 12), Y(120 - 12), UiBuilder::Colors::kText, 90),
        40)
        << "the close button";
    Save(*shot, "login-notice");
    world.ButtonAt("LoginErrorMsg/Card/CloseButton").Press();
    world.World().Play(1);
    EXPECT_FALSE(world.IsShown(world.Menu().LoginErrorMsg)) << "the cross closes the box";
}

// A stored account whose server cannot be reached: the box with its two ways on, large and apart.
TEST(LoginScreenshots, AStoredAccountThatCannotBeReachedOffersRetryAndSignOut)
{
    for (LanguageType language : { LanguageType::English, LanguageType::Espanol, LanguageType::French })
    {
        LoginWorld world;
        GB::G_Lang = language;
        ASSERT_TRUE(world.Prefs().SetInt("LangSelectCount", 1));
        world.StoreSignedIn("kid@example.org", kStoredPassword);
        world.UseClosedPort();
        auto shot = Screenshot::Attach(world.World().GetRuntime(), kWidth, kHeight).Value();
        world.EnterLogin();
        ASSERT_TRUE(world.PlayAnswering([&] { return world.IsShown(world.Menu().LoginErrorMsg); }));
        world.World().Play(1);
        Save(*shot, "login-stored-account-" + std::string(NameOf(language)));
        // Retry in the accent colour right of the centre, sign-out in the light one left of it,
        // both below the card; each with its label drawn.
        EXPECT_GT(CountNear(*shot, X(20), Y(-220), X(240), Y(-160), UiBuilder::Colors::kAccent, 20), 5000);
        EXPECT_GT(CountNear(*shot, X(-240), Y(-220), X(-20), Y(-160), UiBuilder::Colors::kSecondary, 20),
                  5000);
        EXPECT_GT(CountNear(*shot, X(40), Y(-210), X(220), Y(-170), UiBuilder::Colors::kButtonText, 60), 20);
        EXPECT_GT(CountNear(*shot, X(-220), Y(-210), X(-40), Y(-170), UiBuilder::Colors::kText, 70), 20);
    }
}

} // namespace
