/*
 * Lays out the two scenes shown before the menus, using the UiBuilder helpers for the canvas,
 * panels and labels. Both functions make a canvas, cover it with a background and put their labels
 * above that. Texts that are not fixed here start empty, and the components that go with them are
 * attached or handed references once the labels exist.
 */
#include "scenes/StartScenes.h"

#include "classic_menu/SplashManager.h"
#include "classic_menu/WarningManager.h"
#include "localisation/LaodingCtrl.h"
#include "scenes/UiBuilder.h"

using namespace UiBuilder;

void BuildStartScene(engine::Scene& scene)
{
    scene.CreateObject("SplashManager").AddComponent<SplashManager>();
    engine::Object& canvas = MakeCanvas(scene, "Canvas");
    MakeBackground(canvas, "Background", Colors::kBackground);
    MakePanel(canvas, "Band", { 0.5f, 0.5f }, { 0, 40 }, { 1280, 180 }, Colors::kAccent);
    engine::Label& title =
        MakeLabel(canvas, "Title", "Storyglass", { 0.5f, 0.5f }, { 0, 40 }, { 1000, 160 }, 96);
    title.SetColor(Colors::kButtonText);
    title.SetFontStyle(engine::FontStyle::Bold);
    engine::Label& loading = MakeLabel(canvas, "Loading", "", { 0.5f, 0.0f }, { 0, 80 }, { 600, 60 }, 32);
    loading.GetObject().AddComponent<LaodingCtrl>();
}

void BuildWarningScene(engine::Scene& scene)
{
    engine::Object& canvas = MakeCanvas(scene, "Canvas");
    MakeBackground(canvas, "Background", Colors::kBackground);
    engine::Image& panel = MakePanel(canvas, "Panel", { 0.5f, 0.5f }, {}, { 1000, 520 }, Colors::kPanel);
    // Anchored to the panel's top edge: its centre lies 70 below and it is 90 high, so it ends 115
    // below the top. The description starts 130 below, which leaves a gap of 15.
    engine::Label& title =
        MakeLabel(panel.GetObject(), "WarningTitle", "", { 0.5f, 1.0f }, { 0, -70 }, { 900, 90 }, 48);
    title.SetFontStyle(engine::FontStyle::Bold);
    title.SetColor(Colors::kAccent);
    engine::Label& description = MakeLabel(panel.GetObject(), "WarningDescription", "", { 0.5f, 0.5f },
                                           { 0, -40 }, { 860, 340 }, 30, engine::TextAnchor::UpperCenter);
    auto& manager = scene.CreateObject("WarningManager").AddComponent<WarningManager>();
    manager._WarningTitle = title.SelfRef<engine::Label>();
    manager._WarningDescription = description.SelfRef<engine::Label>();
}
