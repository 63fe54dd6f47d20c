/*
 * Registers a scene builder for each lesson code and, when one runs, puts a VR lesson together
 * from the text description of that code. BuildVRLessonScene makes the lesson's manager, the
 * child's rig, the floor and the setting, then turns each described step into a hidden object
 * queued on the manager. A Build record passed by reference carries the scene, the picture store,
 * the manager and a running answer count through the helpers. The order matters: steps write to
 * the manager, the floor needs the player, and the arrow badges need the final answer count.
 * Components reach each other through refs stored in their fields, and event callbacks check their
 * ref before using it.
 */
#include "scenes/VRLessonScene.h"

#include "ar/LessonDescription.h"
#include "ar/VRUnlockLesson.h"
#include "content/LessonLanguageManager.h"
#include "core/GB.h"
#include "core/LessonCatalogue.h"
#include "platform/media/AudioSource.h"
#include "platform/media/ResourceStore.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/NavigationAgent.h"
#include "platform/physics/RayInteractor.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene3d/Animator.h"
#include "platform/scene3d/BoxRenderer.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/ParticleSystem.h"
#include "platform/scene3d/SpriteRenderer.h"
#include "platform/scene3d/WorldCanvas.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RatioFitter.h"
#include "platform/ui/RectTransform.h"
#include "platform/xr/HeadPoseFollower.h"
#include "platform/xr/HeadPoseInput.h"
#include "scenes/LessonCheers.h"
#include "scenes/VRPictures.h"
#include "vr/AnswerBtns.h"
#include "vr/FollowingHeader.h"
#include "vr/GazeCtrl.h"
#include "vr/GazeInteractionSource.h"
#include "vr/GazePointer.h"
#include "vr/HeadTurnHint.h"
#include "vr/LearningChar.h"
#include "vr/LevelManager.h"
#include "vr/NavigationController.h"
#include "vr/NextCtrl.h"
#include "vr/PrevCtrl.h"
#include "vr/ReticleController.h"
#include "vr/SelectChar.h"
#include "vr/SelectCtrl.h"
#include "vr/StartBtnCtrl.h"
#include "vr/SwtchCtrl.h"
#include "vr/VRLessonDescription.h"
#include "vr/ViewerSetup.h"
#include "vr/WrongRight.h"

#include <cmath>

namespace {

using engine::Object;
using engine::Vector2;
using engine::Vector3;

// Height of the head above the player's origin. With the eyes at 1.6 and a step at 1.45, the
// middle of a step is 0.15 m below them.
constexpr float kEyeHeight = 1.6f;
// Where a step stands: in front of the child, a little below the eyes.
constexpr Vector3 kStepPlace { 0, 1.45f, 3 };
// Answers of a select step stand around the child at this distance, this far apart.
constexpr float kAnswerDistance = 3;
constexpr float kAnswerSpreadDegrees = 38;
// Sides of the pictures in the world, in metres.
constexpr float kCharacterSize = 1.1f;
// Side of the square collider and of the canvas in front of it, so what is seen and what the gaze
// can hit stay the same size.
constexpr float kButtonSize = 0.42f;
// World canvases: canvas units per metre.
constexpr float kCanvasUnits = 500;

// State shared by the helpers while one scene is built. It lives on the stack of
// BuildVRLessonScene, so nothing that outlasts the build may keep a pointer or reference to it.
struct Build
{
    engine::Scene& scene;
    // May be null. Picture and the loading of the description both check for that.
    engine::ResourceStore* store;
    // Must be set before the first StepObject call, which uses it without a check.
    LevelManager* level { nullptr };
    Object* head { nullptr };
    // The largest number of answers in one select step, not the sum over all steps: steps with 2,
    // 4 and 3 answers give 4.
    int answerSlots { 0 };
};

// Loads the picture of a subject. A missing store or texture is logged and gives an empty sprite,
// so the caller carries on and the rest of the lesson is still built.
engine::Sprite Picture(const Build& build, const std::string& subject)
{
    std::shared_ptr<engine::Texture> texture =
        build.store != nullptr ? build.store->LoadTexture(LessonDescription::SubjectPicture(subject))
                               : nullptr;
    if (!texture)
    {
        engine::Log::Error("VR lesson: no picture for " + subject);
        return {};
    }
    return engine::Sprite::Whole(texture);
}

// A picture standing in the world, `size` metres on its longer side.
engine::SpriteRenderer& Stand(Object& parent, const std::string& name, engine::Sprite sprite, float size,
                              Vector3 place, bool facingBack = false)
{
    Object& object = parent.CreateChild(name);
    object.SetLocalPosition(place);
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    if (sprite.HasTexture())
    {
        // The longer side decides the scale and the other follows the aspect. A 512 x 256 picture
        // with a size of 1.1 gets about 465 pixels per metre, so it stands 1.1 m wide and 0.55 m
        // high. An empty sprite skips this, having no region to measure.
        sprite.pixelsPerUnit =
            static_cast<float>(std::max(sprite.RegionWidth(), sprite.RegionHeight())) / size;
    }
    renderer.SetSprite(std::move(sprite));
    // Things turned towards the child show their back side: mirror it back.
    renderer.SetFlip(facingBack, false);
    return renderer;
}

engine::BoxCollider& Collider(Object& object, Vector3 size)
{
    auto& collider = object.AddComponent<engine::BoxCollider>();
    collider.SetSize(size);
    return collider;
}

// The size is in units of the canvas the parent belongs to. On a world canvas of kCanvasUnits, 46
// units are 0.092 m. The picture keeps its aspect inside that size instead of being stretched to
// it.
engine::Image& CanvasImage(Object& parent, const std::string& name, Vector2 size, engine::Sprite sprite,
                           engine::Color color = engine::Color::White())
{
    Object& object = parent.CreateChild(name);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta(size);
    auto& image = object.AddComponent<engine::Image>(color);
    image.SetSprite(std::move(sprite));
    image.SetPreserveAspect(true);
    return image;
}

// A round gaze button: its face (grey, white while gazed at), its picture in the button's colour
// and the ring that fills while the gaze rests on it, drawn on a small world canvas just in front
// of its collider.
void GazeButton(BaseInteraction& button, const engine::Sprite& picture, engine::Color colour)
{
    Object& object = button.GetObject();
    Collider(object, { kButtonSize, kButtonSize, 0.05f });
    Object& canvasObject = object.CreateChild("Face");
    // The collider is 0.05 deep, so its front is at -0.025. The canvas at -0.03 lies 5 mm before
    // it and is not buried in the box.
    canvasObject.SetLocalPosition({ 0, 0, -0.03f });
    auto& canvas = canvasObject.AddComponent<engine::WorldCanvas>();
    // 0.42 m at 500 units per metre makes 210 units, which brings the canvas back to exactly the
    // collider's 0.42 m.
    float units = kButtonSize * kCanvasUnits;
    canvas.SetSize({ units, units }, kCanvasUnits);
    engine::Image& disc =
        CanvasImage(canvasObject, "Disc", { units, units }, VRPictures::Disc(), BaseInteraction::kIdleColour);
    engine::Image& fill =
        CanvasImage(canvasObject, "Filling", { units, units }, VRPictures::Ring(), { 1, 0.85f, 0.1f, 1 });
    fill.SetType(engine::ImageType::Filled);
    fill.SetFillAmount(0);
    CanvasImage(canvasObject, "Icon", { units * 0.62f, units * 0.62f }, picture, colour);
    // The button drives these parts through refs, so a button that skips GazeButton has neither
    // ring nor face set. Only the disc goes into ButtonImages; the icon is left out and keeps the
    // colour given here.
    button.BackgroundFilling = fill.SelfRef<engine::Image>();
    button.ButtonImages = { disc.SelfRef<engine::Image>() };
}

// Makes the root of one step and appends it to the manager's list. The list order is the order of
// the calls, so each step of the description must call this exactly once, in turn, for the
// positions to match.
Object& StepObject(Build& build, const std::string& name, Vector3 place)
{
    Object& step = build.scene.CreateObject(name);
    step.SetLocalPosition(place);
    // Steps wait hidden until the lesson shows them, so that they take their own index.
    step.SetActive(false);
    step.AddComponent<engine::AudioSource>();
    build.level->m_CharObjs.push_back(step.SelfRef());
    return step;
}

// The picture of the word for the step at this index. When the language has fewer pictures than
// the lesson has steps, the later steps get an empty sprite instead of a read past the end.
engine::Sprite WordPicture(size_t index)
{
    const auto& pictures = LessonLanguageManager::INSTANCE().TextLesson();
    return index < pictures.size() ? pictures[index] : engine::Sprite {};
}

// The child's name is part of the contract: the step builders look up "Sparkle" straight after
// this call and use the result unchecked.
void AddSparkle(Object& parent)
{
    Object& sparkle = parent.CreateChild("Sparkle");
    sparkle.SetLocalPosition({ 0, 0, -0.1f });
    auto settings = engine::ParticleSettings::Sparkles();
    settings.spawnRadius = 0.6f;
    settings.durationSeconds = 1.5f;
    sparkle.AddComponent<engine::ParticleSystem>(settings);
}

// Builds a step that presents one subject: its picture, the word above it, a sparkle, and gaze
// buttons to go on or back.
void LearningStep(Build& build, const VRLessonStep& description, size_t index)
{
    Object& step = StepObject(build, "Step" + std::to_string(index) + "_" + description.subject, kStepPlace);
    Collider(step, { kCharacterSize, kCharacterSize, 0.2f });
    auto& character = step.AddComponent<LearningChar>();
    character.tPose =
        Stand(step, "Pose", Picture(build, description.subject), kCharacterSize, {}).GetObject().SelfRef();
    character.title = Stand(step, "Title", WordPicture(index), 0.8f, { 0, 0.85f, 0 }).GetObject().SelfRef();
    AddSparkle(step);
    // AddSparkle has to run first, otherwise there is no such child to find.
    character.sparkling = step.FindChild("Sparkle")->SelfRef();
    Object& next = step.CreateChild("Next");
    // The button's inner edge is 0.95 - 0.21 = 0.74 m from the middle, clear of the character's
    // collider, which ends at 0.55 m. The buttons also stand 0.4 m nearer to the child than the
    // picture.
    next.SetLocalPosition({ 0.95f, -0.55f, -0.4f });
    GazeButton(next.AddComponent<NextCtrl>(), VRPictures::Arrow(false), { 0.2f, 0.6f, 0.3f, 1 });
    Object& prev = step.CreateChild("Prev");
    prev.SetLocalPosition({ -0.95f, -0.55f, -0.4f });
    GazeButton(prev.AddComponent<PrevCtrl>(), VRPictures::Arrow(true), { 0.35f, 0.45f, 0.7f, 1 });
}

// Builds a step where the child picks the right subject among several. The step's origin is on the
// child's own axis, and the answers are spread on an arc around it.
void SelectStep(Build& build, const VRLessonStep& description, size_t index)
{
    // At the child's eyes: the answers stand around it.
    Object& step = StepObject(build, "Step" + std::to_string(index) + "_select", { 0, kStepPlace.y, 0 });
    auto& select = step.AddComponent<SelectCtrl>();
    // Kept as a float so that halving below gives half steps for an even number of answers.
    float count = static_cast<float>(description.answers.size());
    for (size_t i = 0; i < description.answers.size(); ++i)
    {
        const std::string& subject = description.answers[i];
        // Centres the fan straight ahead. Three answers stand at -38, 0 and 38 degrees, two at -19
        // and 19. Up to nine fit round the full circle with at least 38 degrees between
        // neighbours.
        float degrees = (static_cast<float>(i) - (count - 1) / 2) * kAnswerSpreadDegrees;
        Object& answer = step.CreateChild("Answer_" + subject);
        // Zero degrees is straight ahead along z and positive angles go to the right. At 38
        // degrees the answer stands at x 1.85 and z 2.36, still 3 m away.
        answer.SetLocalPosition({ kAnswerDistance * std::sin(degrees * engine::kDegToRad), 0,
                                  kAnswerDistance * std::cos(degrees * engine::kDegToRad) });
        Collider(answer, { kCharacterSize, kCharacterSize, 0.3f });
        auto& choice = answer.AddComponent<SelectChar>();
        // Matched by exact text, so the description's right answer must be spelt as in its list of
        // answers; otherwise no choice in this step counts as true.
        choice.isTrueAnswer = subject == description.right;
        choice.Anim = answer.AddComponent<engine::Animator>().SelfRef<engine::Animator>();
        choice.mTpose =
            Stand(answer, "Pose", Picture(build, subject), kCharacterSize, {}, true).GetObject().SelfRef();
        // The success view is a group of its own, so the picture, drawn 15 percent larger than the
        // pose, and the "well_done" badge can be handled through the one ref in mSuccess.
        Object& success = answer.CreateChild("Success");
        Stand(success, "Picture", Picture(build, subject), kCharacterSize * 1.15f, {}, true);
        Stand(success, "WellDone", Picture(build, "well_done"), 0.45f, { 0, 0.75f, 0.05f }, true);
        choice.mSuccess = success.SelfRef();
        AddSparkle(answer);
        choice.mSparkling = answer.FindChild("Sparkle")->SelfRef();
        select.mSelObjs.push_back(answer.SelfRef());
    }
    // Steps are shown in turn, so the arrow badges can be shared and only the largest step sets
    // how many are needed.
    build.answerSlots = std::max(build.answerSlots, static_cast<int>(description.answers.size()));
}

// Builds a step that asks a yes or no question about a picture. It shares the layout of a learning
// step, with the two answers below the picture in place of the arrows.
void QuestionStep(Build& build, const VRLessonStep& description, size_t index)
{
    Object& step = StepObject(build, "Step" + std::to_string(index) + "_question", kStepPlace);
    Collider(step, { kCharacterSize, kCharacterSize, 0.2f });
    auto& question = step.AddComponent<WrongRight>();
    question.m_QuestionObj =
        Stand(step, "Picture", Picture(build, description.picture), kCharacterSize, {}).GetObject().SelfRef();
    question.m_SucessObj =
        Stand(step, "WellDone", Picture(build, "well_done"), 0.8f, {}).GetObject().SelfRef();
    question.m_Title = Stand(step, "Title", WordPicture(index), 0.8f, { 0, 0.85f, 0 }).GetObject().SelfRef();
    AddSparkle(step);
    question.m_Sparkling = step.FindChild("Sparkle")->SelfRef();
    Object& buttons = step.CreateChild("Buttons");
    buttons.SetLocalPosition({ 0, -0.85f, -0.4f });
    question.m_btnObjs = buttons.SelfRef();
    // One pass for Yes on the left and one for No on the right, 0.8 m apart between centres.
    for (bool yes : { true, false })
    {
        Object& button = buttons.CreateChild(yes ? "Yes" : "No");
        button.SetLocalPosition({ yes ? -0.4f : 0.4f, 0, 0 });
        auto& answer = button.AddComponent<AnswerBtns>();
        // Exactly one of the two buttons is correct. When yesIsRight is false, Yes compares true
        // with false and is wrong, while No compares false with false and is right.
        answer.isCorrect = yes == description.yesIsRight;
        GazeButton(answer, Picture(build, yes ? "yes" : "no"), engine::Color::White());
    }
}

// Adds a coloured box that is only drawn: it gets no collider, so scenery made of blocks gives
// physics rays nothing to hit. The place is relative to the parent, or to the scene when the
// parent is null.
engine::BoxRenderer& Block(engine::Scene& scene, Object* parent, const std::string& name, Vector3 place,
                           Vector3 size, engine::Color color)
{
    Object& object = parent != nullptr ? parent->CreateChild(name) : scene.CreateObject(name);
    object.SetLocalPosition(place);
    auto& box = object.AddComponent<engine::BoxRenderer>();
    box.SetSize(size);
    box.SetColor(color);
    return box;
}

// A large flat block as tiles: the 3D view sorts whole triangles by depth, and small ones sort
// right.
void Tiles(engine::Scene& scene, Object* parent, const std::string& name, Vector3 place, Vector3 size,
           engine::Color color, int across, int along)
{
    // Only width and depth are divided; each tile keeps the full height. Planks of 9 x 12 m cut 6
    // by 8 give tiles of 1.5 x 1.5 m.
    Vector3 tile { size.x / static_cast<float>(across), size.y, size.z / static_cast<float>(along) };
    for (int i = 0; i < across; ++i)
    {
        for (int j = 0; j < along; ++j)
        {
            // Every other tile a shade darker: planks, flagstones, grass.
            float shade = (i + j) % 2 == 0 ? 1.0f : 0.93f;
            // The half tile moves from a tile's corner to its centre, so the outer edges match the
            // undivided block. For the 9 m wide planks the centres run from -3.75 to 3.75.
            Vector3 at { place.x - size.x / 2 + tile.x * (static_cast<float>(i) + 0.5f), place.y,
                         place.z - size.z / 2 + tile.z * (static_cast<float>(j) + 0.5f) };
            Block(scene, parent, name + std::to_string(i) + "_" + std::to_string(j), at, tile,
                  { color.r * shade, color.g * shade, color.b * shade, color.a });
        }
    }
}

// The theme's setting around the child: a ship's deck, a castle hall or a jungle clearing.
void Setting(engine::Scene& scene, const std::string& setting)
{
    // The parent stays at the origin, so the places below read as world positions. Each ground is
    // 0.1 thick with its centre at -0.05, which puts its top at height 0, level with the floor's
    // collider.
    Object& place = scene.CreateObject("Setting");
    // A name other than "deck" or "hall" ends in the jungle clearing, so an unknown setting still
    // gives the child some ground.
    if (setting == "deck")
    {
        Tiles(scene, &place, "Planks", { 0, -0.05f, 2 }, { 9, 0.1f, 12 }, { 0.62f, 0.42f, 0.25f, 1 }, 6, 8);
        Block(scene, &place, "Mast", { -2.4f, 3, 6 }, { 0.35f, 6, 0.35f }, { 0.45f, 0.3f, 0.17f, 1 });
        Block(scene, &place, "Sail", { -2.4f, 3.6f, 5.8f }, { 2.6f, 2.4f, 0.05f },
              { 0.97f, 0.95f, 0.88f, 1 });
        Tiles(scene, &place, "RailLeft", { -4.4f, 0.5f, 2 }, { 0.15f, 1, 12 }, { 0.5f, 0.33f, 0.2f, 1 }, 1,
              6);
        Tiles(scene, &place, "RailRight", { 4.4f, 0.5f, 2 }, { 0.15f, 1, 12 }, { 0.5f, 0.33f, 0.2f, 1 }, 1,
              6);
        Tiles(scene, &place, "Bow", { 0, 0.5f, 8 }, { 9, 1, 0.15f }, { 0.5f, 0.33f, 0.2f, 1 }, 4, 1);
    }
    else if (setting == "hall")
    {
        Tiles(scene, &place, "Floor", { 0, -0.05f, 2 }, { 12, 0.1f, 14 }, { 0.7f, 0.68f, 0.64f, 1 }, 6, 7);
        // The carpet's top is at 0.015, just above the floor's top at 0. At equal heights the two
        // surfaces would compete for the same depth.
        Tiles(scene, &place, "Carpet", { 0, 0.005f, 3 }, { 2.2f, 0.02f, 10 }, { 0.72f, 0.12f, 0.16f, 1 }, 1,
              5);
        Tiles(scene, &place, "BackWall", { 0, 3, 8.5f }, { 12, 6, 0.3f }, { 0.55f, 0.53f, 0.5f, 1 }, 4, 1);
        Tiles(scene, &place, "LeftWall", { -6, 3, 2 }, { 0.3f, 6, 14 }, { 0.6f, 0.58f, 0.55f, 1 }, 1, 6);
        Tiles(scene, &place, "RightWall", { 6, 3, 2 }, { 0.3f, 6, 14 }, { 0.6f, 0.58f, 0.55f, 1 }, 1, 6);
        Block(scene, &place, "Banner", { 0, 3.6f, 8.3f }, { 1.6f, 2.4f, 0.05f }, { 0.2f, 0.3f, 0.75f, 1 });
    }
    else
    {
        Tiles(scene, &place, "Grass", { 0, -0.05f, 2 }, { 16, 0.1f, 16 }, { 0.36f, 0.62f, 0.27f, 1 }, 8, 8);
        for (int tree = 0; tree < 6; ++tree)
        {
            // Even trees stand on the left and odd ones on the right, staggered by the remainder:
            // trees 0 to 5 get x -4.5, 5.5, -6.5, 4.5, -5.5 and 6.5.
            float x =
                tree % 2 == 0 ? -4.5f - static_cast<float>(tree % 3) : 4.5f + static_cast<float>(tree % 3);
            // The integer division pairs the trees: 0 and 1 stand at 1.5, 2 and 3 at 3.7, 4 and 5
            // at 5.9.
            float z = 1.5f + 2.2f * static_cast<float>(tree / 2);
            Block(scene, &place, "Trunk" + std::to_string(tree), { x, 1.2f, z }, { 0.4f, 2.4f, 0.4f },
                  { 0.42f, 0.28f, 0.15f, 1 });
            Block(scene, &place, "Leaves" + std::to_string(tree), { x, 3, z }, { 2, 1.6f, 2 },
                  { 0.18f, 0.5f, 0.2f, 1 });
        }
    }
}

// The child's rig: the player on the floor, the head with its cameras, gaze and reticle, and the
// head-up canvas with the gaze ring and the word picture.
Object& Rig(Build& build)
{
    engine::Scene& scene = build.scene;
    Object& player = scene.CreateObject("Player");
    player.AddComponent<engine::NavigationAgent>().SetSpeed(1.5f);
    // Without a viewer on the head, the mouse, the arrow keys, a gamepad or the device's own
    // gyroscope turn it.
    player.AddComponent<engine::HeadPoseInput>();
    // BuildVRLessonScene finds this object, and "Hud/Word" and "Hud/TurnHint" below it, by name.
    // Renaming one here means changing the lookup there.
    Object& head = player.CreateChild("Head");
    head.SetLocalPosition({ 0, kEyeHeight, 0 });
    head.AddComponent<engine::HeadPoseFollower>();
    Object& stereo = head.CreateChild("StereoCamera");
    auto& eyes = stereo.AddComponent<engine::Camera>();
    eyes.SetClipPlanes(0.05f, 100);
    eyes.SetBackgroundColor({ 0.62f, 0.82f, 0.96f, 1 });
    stereo.SetTag("MainCamera");
    Object& normal = head.CreateChild("NormalCamera");
    auto& single = normal.AddComponent<engine::Camera>();
    single.SetClipPlanes(0.05f, 100);
    single.SetBackgroundColor({ 0.62f, 0.82f, 0.96f, 1 });
    // This camera draws for no eye of a viewer but as an ordinary flat view. It starts inactive,
    // so the stereo camera is the one in use until the mode changes.
    single.SetTargetEye(engine::StereoTargetEye::None);
    normal.SetActive(false);

    auto& pointer = head.AddComponent<Interactions::GazePointer>();
    pointer.intractableDistance = 20;
    auto& source = head.AddComponent<Interactions::GazeInteractionSource>();
    // The same reach as the pointer's above; keep the two equal so both consider the same objects.
    source.intractableDistance = 20;

    Object& hud = head.CreateChild("Hud");
    // One metre before the eyes and a child of the head, so it turns with the gaze. Its 600 x 400
    // units cover 1.2 x 0.8 m there.
    hud.SetLocalPosition({ 0, 0, 1 });
    hud.AddComponent<engine::WorldCanvas>().SetSize({ 600, 400 }, kCanvasUnits);
    engine::Image& ring = CanvasImage(hud, "boarder", { 46, 46 }, VRPictures::Ring(), { 0.2f, 0.75f, 1, 1 });
    ring.SetType(engine::ImageType::Filled);
    ring.SetFillAmount(0);
    engine::Image& dot = CanvasImage(hud, "Reticle", { 10, 10 }, VRPictures::Disc(), { 1, 1, 1, 0.9f });
    dot.GetObject().AddComponent<engine::Animator>();
    auto& reticle = dot.GetObject().AddComponent<Interactions::ReticleController>();
    // Turns a member function of the reticle into an event callback. The inner lambda copies the
    // ref and looks it up at each call, so an event raised after the reticle is gone does nothing.
    auto bind = [ref = reticle.SelfRef<Interactions::ReticleController>()](
                    void (Interactions::ReticleController::*call)()) {
        return [ref, call] {
            if (Interactions::ReticleController* shown = ref.Get())
            {
                (shown->*call)();
            }
        };
    };
    source.OnFocusIntractable().AddPersistent(bind(&Interactions::ReticleController::ActivateReticle));
    source.OnLoseFocus().AddPersistent(bind(&Interactions::ReticleController::DeactivateReticle));
    source.OnClick().AddPersistent(bind(&Interactions::ReticleController::ClickReticle));
    // Starts with no picture; the pointer receives this image as its textImage.
    engine::Image& word = CanvasImage(hud, "Word", { 150, 56 }, {});
    word.GetObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition({ 0, -120 });
    word.GetObject().AddComponent<engine::RatioFitter>();
    pointer.textImage = word.SelfRef<engine::Image>();
    // Above the reticle, clear of the word picture.
    engine::Image& hint = CanvasImage(hud, "TurnHint", { 340, 170 }, VRPictures::TurnHint());
    // With a height of 170, the hint's lower edge is 110 - 85 = 25 units above the middle, and its
    // top at 195 stays within the canvas's half height of 200.
    hint.GetObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition({ 0, 110 });
    hint.GetObject().AddComponent<HeadTurnHint>();
    // The same ring is handed to GazeCtrl as its boarder further down, so both components write to
    // one image.
    pointer.loadingRound = ring.SelfRef<engine::Image>();

    // The mode switch, chosen by the interactor's hover on the "Interaction" layer.
    auto& interactor = head.AddComponent<engine::RayInteractor>();
    // Limits the ray to one layer. Here only the mode switch is put on it, so the lesson's other
    // buttons do not raise these hover events. Both places must use the same layer name.
    interactor.SetLayerMask(engine::Physics::LayerBit(engine::Physics::NameToLayer("Interaction")));
    auto& gaze = head.AddComponent<GazeCtrl>();
    gaze.l_time = 1.5f;
    gaze.boarder = ring.SelfRef<engine::Image>();
    interactor.HoverEntered().AddPersistent([ref = gaze.SelfRef<GazeCtrl>()] {
        if (GazeCtrl* hovering = ref.Get())
        {
            hovering->OnHoverEnterInteractor();
        }
    });
    interactor.HoverExited().AddPersistent([ref = gaze.SelfRef<GazeCtrl>()] {
        if (GazeCtrl* hovering = ref.Get())
        {
            hovering->OnHoverExitInteractor();
        }
    });

    // Placed in the scene and not under the head, so it stays where it is while the child turns to
    // look at it.
    Object& modeSwitch = scene.CreateObject("ModeSwitch");
    modeSwitch.SetLocalPosition({ 1.7f, 0.55f, 2.2f });
    modeSwitch.SetLayer(engine::Physics::NameToLayer("Interaction"));
    auto& toggle = modeSwitch.AddComponent<SwtchCtrl>();
    toggle.vrCamObj = stereo.SelfRef();
    toggle.normalCam = normal.SelfRef();
    GazeButton(toggle, VRPictures::Viewer(), { 0.3f, 0.3f, 0.35f, 1 });

    head.AddComponent<Interactions::ViewerSetup>();
    build.head = &head;
    return player;
}

// Gives the navigation a surface to point at. The collider's top is at height 0 and it has no
// renderer of its own; the visible ground comes from Setting.
void Floor(engine::Scene& scene, Object& player)
{
    Object& floor = scene.CreateObject("Floor");
    floor.SetLocalPosition({ 0, -0.05f, 0 });
    Collider(floor, { 30, 0.1f, 30 });
    Object& marker = scene.CreateObject("Marker");
    Block(scene, &marker, "Disc", {}, { 0.35f, 0.02f, 0.35f }, { 1, 0.9f, 0.2f, 1 });
    marker.SetActive(false);
    auto& navigation = floor.AddComponent<Interactions::NavigationController>();
    // The player must come from Rig, which adds the agent; the lookup is not checked.
    navigation.agent = player.GetComponent<engine::NavigationAgent>()->SelfRef<engine::NavigationAgent>();
    navigation.marker = marker.SelfRef();
}

// Screen-edge badges that point at answers out of view.
void Arrows(engine::Scene& scene, int count)
{
    Object& canvasObject = scene.CreateObject("ArrowCanvas");
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.SetSortingOrder(5);
    auto& canvasRect = canvasObject.AddComponent<engine::RectTransform>();
    // A count of zero, as in a lesson without select steps, leaves an empty canvas.
    for (int i = 0; i < count; ++i)
    {
        Object& badge = canvasObject.CreateChild("Badge" + std::to_string(i));
        badge.AddComponent<engine::RectTransform>().SetSizeDelta({ 90, 90 });
        badge.AddComponent<engine::Image>(engine::Color { 0.16f, 0.45f, 0.71f, 0.9f })
            .SetSprite(VRPictures::Disc());
        auto& header = badge.AddComponent<FollowingHeader>();
        header._mainCanvas = canvasRect.SelfRef<engine::RectTransform>();
        engine::Image& arrow = CanvasImage(badge, "Arrow", { 60, 60 }, VRPictures::Arrow(false));
        header._arrow =
            arrow.GetObject().GetComponent<engine::RectTransform>()->SelfRef<engine::RectTransform>();
        header._arrowImage = arrow.SelfRef<engine::Image>();
        // Hidden only after its parts are connected, so a badge is complete whenever it is shown.
        badge.SetActive(false);
    }
}

} // namespace

void RegisterVRLessonScenes(engine::SceneLoader& scenes)
{
    for (const LessonCode& code : LessonCatalogue::AllCodes())
    {
        // The digits are stored in the callback itself, because it can run long after the loop and
        // its code variable are gone.
        scenes.Register(code.VRSceneName(), [digits = code.Digits()](engine::Scene& scene) {
            BuildVRLessonScene(scene, digits);
        });
    }
}

// Builds the whole scene for one lesson code. Without a usable description it still leaves a rig,
// a floor and a setting, but no start button and no steps.
void BuildVRLessonScene(engine::Scene& scene, std::string_view code)
{
    engine::Runtime& runtime = scene.GetRuntime();
    Build build { scene, runtime.GetFacility<engine::ResourceStore>() };
    auto& completion = scene.CreateObject("Completion").AddComponent<VRUnlockLesson>();
    build.level = &scene.CreateObject("LevelManager").AddComponent<LevelManager>();
    // Finishing the lesson records it for the scene's own theme.
    build.level->OnLessonEnd().AddPersistent([done = completion.SelfRef<VRUnlockLesson>()] {
        if (VRUnlockLesson* recorder = done.Get())
        {
            // The theme is read when the lesson ends, not while the scene is built, so a value set
            // in between is the one recorded.
            recorder->UpdateLessonData(recorder->theme);
        }
    });
    // A placeholder of one empty entry, kept when the lesson cannot be read; otherwise it is
    // replaced once the steps are known.
    build.level->a_sparklings.assign(1, nullptr);

    // Remains the logged reason when no text could be loaded, since Parse is then never reached.
    std::string error = "no description";
    std::optional<VRLessonDescription> lesson;
    if (auto text =
            build.store != nullptr ? build.store->LoadText(VRLessonDescription::ResourcePath(code)) : nullptr)
    {
        lesson = VRLessonDescription::Parse(text->text, error);
    }
    Object& player = Rig(build);
    build.level->player = player.SelfRef();
    Floor(scene, player);
    Object& head = *player.FindChild("Head");
    // Added before the description is checked, so the scene has its cheers object on both paths.
    // It needs the finished rig, because it looks up two children of the head-up canvas.
    LessonCheers::AddVRCheers(scene, head, GB::G_Lang, Picture(build, "well_done"),

                              { head.FindChild("Hud/Word"), head.FindChild("Hud/TurnHint") });
    if (!lesson)
    {
        // Escape (or the viewer's close button) still leads back to the menu.
        engine::Log::Error("VR lesson " + std::string(code) + " cannot be built: " + error);
        Setting(scene, "clearing");
        return;
    }
    Setting(scene, lesson->setting);
    scene.CreateObject("MainFocusPoint").SetLocalPosition({ 0, kStepPlace.y, 0 });

    Object& start = scene.CreateObject("Start");
    // At 2.4 m the start button is nearer than the steps, which stand at 3 m.
    start.SetLocalPosition({ 0, 1.25f, 2.4f });
    GazeButton(start.AddComponent<StartBtnCtrl>(), VRPictures::Play(), { 0.2f, 0.65f, 0.3f, 1 });
    build.level->m_StartObj = start.SelfRef();

    auto sparkle = VRPictures::SparkleSound();
    // The index does three jobs: it names the step, picks its word picture and equals its place in
    // the manager's list. Skipping a step here would shift all that follow.
    for (size_t i = 0; i < lesson->steps.size(); ++i)
    {
        const VRLessonStep& step = lesson->steps[i];
        switch (step.kind)
        {
        case VRLessonStep::Kind::LearningChar:
            LearningStep(build, step, i);
            break;
        case VRLessonStep::Kind::SelectCtrl:
            SelectStep(build, step, i);
            break;
        case VRLessonStep::Kind::WrongRight:
            QuestionStep(build, step, i);
            break;
        }
    }
    // One entry per step, all the same sound, so the list is as long as the list of steps and can
    // be read with the same index.
    build.level->a_sparklings.assign(lesson->steps.size(), sparkle);
    // Has to follow the loop, as answerSlots is final only after the last select step.
    Arrows(scene, build.answerSlots);
}
