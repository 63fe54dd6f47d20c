/*
 * Builds small scenes of box and sphere colliders, casts rays through them and compares the hits
 * with distances worked out by hand. The parameterised cases each get a world of their own and
 * check a single nearest hit, or a miss, right after the scene has loaded. The fixture tests share
 * a layout of three boxes in a row and change it between casts, to show that casts do not answer
 * from stale shapes. Most rays start at z = -10 and run along +z, so a surface at z is met at
 * distance z + 10.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/Runtime.h"
#include "platform/testing/TestWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using engine::Physics;
using engine::Quaternion;
using engine::Ray;
using engine::Vector3;

// Size and center are in the object's own space, before its scale, rotation and parents apply. The
// collider is returned so that a caller can go on to change it, as the disabled case does.
engine::BoxCollider& AddBox(engine::Object& object, Vector3 size, Vector3 center = {})
{
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetCenter(center);
    return box;
}

// The radius is in the object's own space too, so a scaled object gives a larger sphere than the
// number passed here.
engine::SphereCollider& AddSphere(engine::Object& object, float radius, Vector3 center = {})
{
    auto& sphere = object.AddComponent<engine::SphereCollider>();
    sphere.SetRadius(radius);
    sphere.SetCenter(center);
    return sphere;
}

// One scene per case: the builder lays the colliders out, the ray is cast after the load frame.
struct CastCase
{
    std::string name;
    std::function<void(engine::Scene&)> build;
    Ray ray;
    // Cases that leave this and the mask alone test the defaults a plain cast uses: no distance
    // limit, and the default layers.
    float maxDistance { Physics::kInfinity };
    engine::LayerMask mask { Physics::kDefaultRaycastLayers };
    // Empty: nothing is hit.
    std::string hitObject;
    // World units from the ray's origin. Neither this nor the normal is looked at when a miss is
    // expected.
    float distance { 0 };
    Vector3 normal;
};

class RaycastCases : public ::testing::TestWithParam<CastCase>
{};

// Loads the case's scene in a fresh world, so colliders of one case cannot be hit in another, then
// compares object, distance, normal and point with the expected values.
TEST_P(RaycastCases, HitsTheNearestColliderOnTheMask)
{
    const CastCase& c = GetParam();
    engine::testing::TestWorld world;
    world.Scenes().Register("S", c.build);
    world.Load("S");
    auto hit = Physics::Raycast(world.GetRuntime(), c.ray, c.maxDistance, c.mask);
    if (c.hitObject.empty())
    {
        // The streamed text is evaluated only if the expectation fails, that is when there is a
        // hit, so the empty optional is not dereferenced on a miss.
        EXPECT_FALSE(hit.has_value()) << "hit " << hit->object->Name();
        return;
    }
    // Fatal, because the lines below dereference the hit.
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->Name(), c.hitObject);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-4f);
    EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-4f);
    EXPECT_NEAR(hit->normal.z, c.normal.z, 1e-4f);
    // The point is checked against the ray itself, so a hit whose distance and point disagree
    // fails even if its distance is right. This needs ray directions of length 1, as the cases
    // here have.
    Vector3 expectedPoint = c.ray.GetPoint(c.distance);
    EXPECT_NEAR(Vector3::Distance(hit->point, expectedPoint), 0, 1e-4f);
}

const Ray kAlongZ { { 0, 0, -10 }, { 0, 0, 1 } };

INSTANTIATE_TEST_SUITE_P(
    Physics, RaycastCases,
    ::testing::Values(CastCase { .name = "BoxFaceOn",
                                 .build =
                                     [](engine::Scene& s) {
                                         // The box spans -1 to 1 on z, so its front face is 9 from
                                         // the ray's start. The normal points back towards the
                                         // ray.
                                         AddBox(s.CreateObject("Box"), { 2, 2, 2 });
                                     },
                                 .ray = kAlongZ,
                                 .hitObject = "Box",
                                 .distance = 9,
                                 .normal = { 0, 0, -1 } },
                      CastCase { .name = "BoxCenterOffsetMissesTheOrigin",
                                 .build =
                                     [](engine::Scene& s) {
                                         // The offset puts the box between x = 2.5 and 3.5, clear
                                         // of a ray at x = 0. A cast that ignored the center would
                                         // hit it.
                                         AddBox(s.CreateObject("Box"), { 1, 1, 1 }, { 3, 0, 0 });
                                     },
                                 .ray = kAlongZ },
                      CastCase { .name = "BoxUnderTurnedScaledParent",
                                 // The parent turns +z onto +x and doubles everything: the child's 1-unit
                                 // box, 2 units along the parent's z, sits at x = 4 with faces at 3 and 5.
                                 .build =
                                     [](engine::Scene& s) {
                                         engine::Object& parent = s.CreateObject("Parent");
                                         parent.SetLocalRotation(Quaternion::Euler(0, 90, 0));
                                         parent.SetLocalScale({ 2, 2, 2 });
                                         engine::Object& child = parent.CreateChild("Child");
                                         child.SetLocalPosition({ 0, 0, 2 });
                                         // The near face at x = 3 is 13 from the ray's start at x
                                         // = -10. Leaving out the parent's scale would put that
                                         // face at 1.5, and leaving out its rotation would take
                                         // the box off the ray.
                                         AddBox(child, { 1, 1, 1 });
                                     },
                                 .ray = { { -10, 0, 0 }, { 1, 0, 0 } },
                                 .hitObject = "Child",
                                 .distance = 13,
                                 .normal = { -1, 0, 0 } },
                      CastCase { .name = "BoxHitOnTheSideOfANonUniformScale",
                                 // A unit box stretched 4 wide: its right face is at x = 2.
                                 .build =
                                     [](engine::Scene& s) {
                                         engine::Object& wide = s.CreateObject("Wide");
                                         wide.SetLocalScale({ 4, 1, 1 });
                                         // The distance must be in world units. In the box's own
                                         // space the ray runs from x = 2.5 to 0.5, a length of 2,
                                         // while the world distance is 10 - 2 = 8. The normal must
                                         // likewise come back with length 1 in spite of the scale.
                                         AddBox(wide, { 1, 1, 1 });
                                     },
                                 .ray = { { 10, 0.25f, 0 }, { -1, 0, 0 } },
                                 .hitObject = "Wide",
                                 .distance = 8,
                                 .normal = { 1, 0, 0 } },
                      CastCase { .name = "SphereScaledByItsLargestFactor",
                                 .build =
                                     [](engine::Scene& s) {
                                         engine::Object& ball = s.CreateObject("Ball");
                                         ball.SetLocalPosition({ 0, 0, 5 });
                                         // A sphere stays round under an uneven scale and takes
                                         // the largest factor. Here the radius becomes 3, so the
                                         // surface is at z = 5 - 3 = 2, at distance 12. Using the
                                         // factor along the ray, which is 1, would give 14.
                                         ball.SetLocalScale({ 1, 3, 1 });
                                         AddSphere(ball, 1);
                                     },
                                 .ray = kAlongZ,
                                 .hitObject = "Ball",
                                 .distance = 12,
                                 .normal = { 0, 0, -1 } },
                      CastCase {
                          .name = "SphereGrazedOffCentre",
                          // Radius 1 at the origin, ray at y = 0.6: enters at z = -0.8, normal (0, .6, -.8).
                          .build = [](engine::Scene& s) { AddSphere(s.CreateObject("Ball"), 1); },
                          .ray = { { 0, 0.6f, -10 }, { 0, 0, 1 } },
                          .hitObject = "Ball",
                          .distance = 9.2f,
                          .normal = { 0, 0.6f, -0.8f } },
                      CastCase { .name = "RayStartingInsideABoxPassesThroughToTheNext",
                                 .build =
                                     [](engine::Scene& s) {
                                         // The room reaches from -15 to 15 on each axis and so
                                         // contains the ray's start at z = -10. It must not be
                                         // reported at distance 0 and hide the target, whose
                                         // surface is at z = 4.
                                         AddBox(s.CreateObject("Room"), { 30, 30, 30 });
                                         engine::Object& far = s.CreateObject("Target");
                                         far.SetLocalPosition({ 0, 0, 5 });
                                         AddSphere(far, 1);
                                     },
                                 .ray = kAlongZ,
                                 .hitObject = "Target",
                                 .distance = 14,
                                 .normal = { 0, 0, -1 } },
                      CastCase { .name = "NearerOfTwoWhateverTheOrder",
                                 .build =
                                     [](engine::Scene& s) {
                                         // The farther object is created first, so a cast that
                                         // stopped at the first collider it found would return it,
                                         // at 13.5 instead of 5.5. The two shapes also differ, so
                                         // boxes and spheres have to be compared with each other.
                                         engine::Object& far = s.CreateObject("Far");
                                         far.SetLocalPosition({ 0, 0, 4 });
                                         AddBox(far, { 1, 1, 1 });
                                         engine::Object& near = s.CreateObject("Near");
                                         near.SetLocalPosition({ 0, 0, -4 });
                                         AddSphere(near, 0.5f);
                                     },
                                 .ray = kAlongZ,
                                 .hitObject = "Near",
                                 .distance = 5.5f,
                                 .normal = { 0, 0, -1 } },
                      CastCase { .name = "BeyondTheMaximumDistance",
                                 .build =
                                     [](engine::Scene& s) {
                                         // The face is at distance 9, just past the limit of 8.9.
                                         AddBox(s.CreateObject("Box"), { 2, 2, 2 });
                                     },
                                 .ray = kAlongZ,
                                 .maxDistance = 8.9f },
                      CastCase { .name = "LayerOutsideTheMaskIsSkipped",
                                 .build =
                                     [](engine::Scene& s) {
                                         engine::Object& front = s.CreateObject("Front");
                                         // The front box is nearer, at 7.5 against 9.5, but its
                                         // layer 5 is not in a mask that holds layer 8 alone. It
                                         // must neither be hit nor block the box behind it.
                                         front.SetLayer(5);
                                         front.SetLocalPosition({ 0, 0, -2 });
                                         AddBox(front, { 1, 1, 1 });
                                         engine::Object& back = s.CreateObject("Back");
                                         back.SetLayer(8);
                                         AddBox(back, { 1, 1, 1 });
                                     },
                                 .ray = kAlongZ,
                                 .mask = Physics::LayerBit(8),
                                 .hitObject = "Back",
                                 .distance = 9.5f,
                                 .normal = { 0, 0, -1 } },
                      CastCase { .name = "DefaultMaskSkipsIgnoreRaycast",
                                 .build =
                                     [](engine::Scene& s) {
                                         engine::Object& ignored = s.CreateObject("Ignored");
                                         // No mask is given in this case, so it is the default one
                                         // that has to leave this layer out.
                                         ignored.SetLayer(Physics::kIgnoreRaycastLayer);
                                         AddBox(ignored, { 1, 1, 1 });
                                     },
                                 .ray = kAlongZ },
                      CastCase { .name = "DisabledColliderAndInactiveObjectAreSkipped",
                                 .build =
                                     [](engine::Scene& s) {
                                         // Two separate ways to be switched off: here the collider
                                         // is disabled on an active object, below the whole object
                                         // is inactive. Both boxes lie on the ray, so overlooking
                                         // either way would give a hit.
                                         AddBox(s.CreateObject("Disabled"), { 1, 1, 1 }).SetEnabled(false);
                                         engine::Object& hidden = s.CreateObject("Hidden");
                                         hidden.SetLocalPosition({ 0, 0, 2 });
                                         AddBox(hidden, { 1, 1, 1 });
                                         hidden.SetActive(false);
                                     },
                                 .ray = kAlongZ }),
    [](const ::testing::TestParamInfo<CastCase>& info) { return info.param.name; });

// Three unit boxes at z = 0, 2 and 4, with front faces at distances 9.5, 11.5 and 13.5 along
// kAlongZ. Box N is boxes[N].
class PhysicsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world.Scenes().Register("S", [this](engine::Scene& scene) {
            for (int i = 0; i < 3; ++i)
            {
                engine::Object& object = scene.CreateObject("Box" + std::to_string(i));
                object.SetLocalPosition({ 0, 0, static_cast<float>(i) * 2 });
                AddBox(object, { 1, 1, 1 });
                // Borrowed pointers: the objects belong to the world. A pointer must not be used
                // once its object is destroyed or its scene is replaced. Loading "S" a second time
                // would add three more entries after the old ones.
                boxes.push_back(&object);
            }
        });
        world.Load("S");
    }

    engine::testing::TestWorld world;
    std::vector<engine::Object*> boxes;
};

TEST_F(PhysicsTest, RaycastAllListsEveryHitNearestFirst)
{
    auto hits = Physics::RaycastAll(world.GetRuntime(), kAlongZ);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].object->Name(), "Box0");
    EXPECT_EQ(hits[1].object->Name(), "Box1");
    EXPECT_EQ(hits[2].object->Name(), "Box2");
    // The last box is centred at z = 4, so its front face at 3.5 is 13.5 from the start.
    EXPECT_NEAR(hits[2].distance, 13.5f, 1e-4f);
}

// Hiding, moving and destroying within a frame: casts follow at once, and a collider whose
// object is destroyed stops counting when the destruction happens.
TEST_F(PhysicsTest, CastsSeeChangesMadeEarlierInTheSameFrame)
{
    engine::Runtime& runtime = world.GetRuntime();
    boxes[0]->SetActive(false);
    EXPECT_EQ(Physics::Raycast(runtime, kAlongZ)->object->Name(), "Box1");
    // Moved sideways off the ray but still active, so it goes on counting as a collider further
    // down.
    boxes[1]->SetLocalPosition({ 5, 0, 0 });
    EXPECT_EQ(Physics::Raycast(runtime, kAlongZ)->object->Name(), "Box2");
    boxes[0]->SetActive(true);
    EXPECT_EQ(Physics::Raycast(runtime, kAlongZ)->object->Name(), "Box0");

    runtime.Destroy(*boxes[0]);
    // Destroy only asks for the removal; the frame played here carries it out. After that boxes[0]
    // must not be used.
    world.Play(1);
    // Box1 and Box2 remain. Box1 still stands at x = 5, so the next cast reaches Box2.
    EXPECT_EQ(Physics::ColliderCount(runtime), 2u);
    EXPECT_EQ(Physics::Raycast(runtime, kAlongZ)->object->Name(), "Box2");
}

// Colliders keep their world shape between casts; a change anywhere up the tree, a new parent or
// new shape settings must still be seen by the next cast.
TEST_F(PhysicsTest, ShapeFollowsAncestorsParentsAndSettings)
{
    engine::Runtime& runtime = world.GetRuntime();
    // With the first two boxes hidden, a change in the result can come only from the third one.
    boxes[0]->SetActive(false);
    boxes[1]->SetActive(false);
    const Ray ray { { 3, 0, -10 }, { 0, 0, 1 } };
    // This cast comes before any change, so a shape kept from it would be out of date in each step
    // below.
    EXPECT_FALSE(Physics::Raycast(runtime, ray).has_value());

    engine::Object& holder = runtime.CreateObject("Holder");
    boxes[2]->SetParent(&holder);
    // Only the parent moves. The box keeps its local z of 4 and is now at x = 3, on the ray.
    holder.SetLocalPosition({ 3, 0, 0 });
    auto hit = Physics::Raycast(runtime, ray);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 13.5f, 1e-4f);

    // The parent's scale also stretches the child's offset: the centre goes from z = 4 to 12 and
    // the half depth from 0.5 to 1.5, so the front face is at 10.5.
    holder.SetLocalScale({ 1, 1, 3 });
    EXPECT_NEAR(Physics::Raycast(runtime, ray)->distance, 20.5f, 1e-4f) << "box z 12 +- 1.5";

    // The new size is multiplied by the parent's scale, 3 * 3 = 9 deep, which brings the front
    // face to 12 - 4.5 = 7.5.
    boxes[2]->GetComponent<engine::BoxCollider>()->SetSize({ 1, 1, 3 });
    EXPECT_NEAR(Physics::Raycast(runtime, ray)->distance, 17.5f, 1e-4f) << "box z 12 +- 4.5";

    // Leaving the parent keeps the local position, not the world one: the box returns to x = 0 and
    // the ray at x = 3 misses it.
    boxes[2]->SetParent(nullptr);
    EXPECT_FALSE(Physics::Raycast(runtime, ray).has_value());
}

// Loading another scene must take the old colliders out of the count as well as out of the casts.
// The count would also show one that was left behind away from the ray.
TEST_F(PhysicsTest, SceneChangeLeavesNoCollidersBehind)
{
    world.Scenes().Register("Empty", [](engine::Scene&) {});
    world.Load("Empty");
    EXPECT_EQ(Physics::ColliderCount(world.GetRuntime()), 0u);
    EXPECT_FALSE(Physics::Raycast(world.GetRuntime(), kAlongZ).has_value());
}

} // namespace
