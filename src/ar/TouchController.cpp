/*
 * Polls the input once a frame, casts a ray from the main camera through a new touch, and hands a
 * hit button to the question component of the active page. The page is chosen from outside through
 * activePage; without it a hit is only remembered. A single static reference lets other code reach
 * the dispatcher, and it is dropped when the component is disabled or the application quits.
 */
#include "ar/TouchController.h"

#include "ar/QuizzPage.h"
#include "ar/RightWrongEvent.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene3d/Camera.h"

#include <optional>

namespace {

// Where a touch began this frame: the first touch, or a mouse press when nothing touches.
std::optional<engine::Vector2> BeganTouch(const engine::Input& input)
{
    // While anything touches the screen the mouse is ignored, and only touch 0 counts: a second
    // finger landing later presses nothing.
    if (input.TouchCount() > 0)
    {
        const engine::Touch& first = input.GetTouch(0);
        return first.phase == engine::TouchPhase::Began ? std::optional(first.position) : std::nullopt;
    }
    return input.GetMouseButtonDown() ? std::optional(input.MousePosition()) : std::nullopt;
}

// Climbs to the topmost ancestor. Update compares it with activePage, so a page must be a root
// object for its buttons to work.
engine::Object& RootOf(engine::Object& object)
{
    engine::Object* node = &object;
    while (node->Parent() != nullptr)
    {
        node = node->Parent();
    }
    return *node;
}

} // namespace

TouchController* TouchController::Instance()
{
    if (TouchController* current = _instance.Get())
    {
        return current;
    }
    engine::Runtime& runtime = engine::Runtime::Current();
    TouchController* found = runtime.FindFirstObjectOfType<TouchController>();
    if (found == nullptr)
    {
        found = &runtime.CreateObject("TouchController").AddComponent<TouchController>();
    }
    // Cached so that later calls skip the scene search.
    _instance = found->SelfRef<TouchController>();
    return found;
}

void TouchController::Awake()
{
    if (!_instance)
    {
        _instance = SelfRef<TouchController>();
    }
}

void TouchController::Update()
{
    std::optional<engine::Vector2> touch = BeganTouch(GetRuntime().GetInput());
    if (!touch)
    {
        return;
    }
    engine::Camera* camera = engine::Camera::Main(GetRuntime());
    if (camera == nullptr)
    {
        return;
    }
    auto hit = engine::Physics::Raycast(GetRuntime(), camera->ScreenPointToRay(*touch));
    if (!hit || hit->object->Tag().find("Button") == std::string::npos)
    {
        return;
    }
    // Set before the page check, so it may name a button outside the active page.
    activeBtn = hit->object->SelfRef();
    engine::Object* page = activePage.Get();
    if (page == nullptr || &RootOf(*hit->object) != page)
    {
        return;
    }
    if (auto* question = page->GetComponent<RightWrongEvent>())
    {
        question->TouchButton(hit->object);
    }
    else if (auto* quiz = page->GetComponent<QuizzPage>())
    {
        quiz->TouchButton(hit->object);
    }
}

void TouchController::OnDisable()
{
    Forget();
}

void TouchController::OnApplicationQuit()
{
    Forget();
}

void TouchController::Forget()
{
    // Another dispatcher may hold the reference; only the holder may clear it.
    if (_instance.Get() == this)
    {
        _instance.Reset();
    }
    activeBtn.Reset();
    activePage.Reset();
}
