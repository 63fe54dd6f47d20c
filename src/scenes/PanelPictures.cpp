/*
 * Paints the menu's artwork as layered flat shapes and hands it out as shared sprites. A private
 * painter makes a VectorPicture, adds shapes from back to front and turns the result into a named
 * sprite. The public functions hold these results in function-local statics, so painting happens
 * on the first call and later calls return the same objects by reference. Positions and radii are
 * fractions of the canvas, with x running right and y running down, so a drawing keeps its
 * proportions if its pixel size changes. Later shapes cover earlier ones, which makes the order of
 * the calls part of the drawing.
 */
#include "scenes/PanelPictures.h"

#include "platform/render/VectorPicture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace PanelPictures {

namespace {

using engine::Color;
using engine::Vector2;
using engine::VectorPicture;

constexpr float kPi = 3.14159265f;

const Color kInk = Color::Rgba8(60, 44, 40);
const Color kWhite = Color::White();
const Color kSkin = Color::Rgba8(255, 214, 178);
// The alpha of 150 out of 255 lets the skin or fur underneath tint the cheek.
const Color kCheek = Color::Rgba8(255, 150, 150, 150);
const Color kGold = Color::Rgba8(255, 196, 38);
const Color kGoldDark = Color::Rgba8(214, 142, 0);

// Eyes, cheeks and a smile on a face centred at (cx, cy) of radius r.
void Face(VectorPicture& p, float cx, float cy, float r, Color cheek = kCheek)
{
    // One pass per side, mirrored about cx. With cx 0.5 and r 0.3 the eyes land at x 0.392 and
    // 0.608, which painters use to place whatever must line up with them.
    for (float side : { -1.0f, 1.0f })
    {
        p.Circle({ cx + side * r * 0.36f, cy - r * 0.08f }, r * 0.11f, kInk);
        // The glint is shifted to the right in both eyes instead of being mirrored, so the light
        // seems to come from one side. It must follow the eye, which would otherwise cover it.
        p.Circle({ cx + side * r * 0.36f + r * 0.04f, cy - r * 0.12f }, r * 0.04f, kWhite);
        p.Circle({ cx + side * r * 0.55f, cy + r * 0.22f }, r * 0.13f, cheek);
    }
    // The smile: the lower quarter of a ring, from 45 to 135 degrees.
    p.Arc({ cx, cy + r * 0.12f }, r * 0.315f, 45, 135, r * 0.09f, kInk);
}

// Builds the head from the back: hair, then skin, then a fringe over the top of the skin, then the
// features. Painting the hair ellipse after the skin circle would hide the face.
engine::Sprite Mermaid()
{
    VectorPicture p(160, 160);
    const Color hair = Color::Rgba8(230, 70, 60);
    p.Ellipse({ 0.5f, 0.52f }, { 0.4f, 0.42f }, hair);
    p.RoundRect({ 0.12f, 0.5f }, { 0.88f, 0.95f }, 0.12f, hair);
    p.Circle({ 0.5f, 0.5f }, 0.3f, kSkin);
    p.Ellipse({ 0.5f, 0.27f }, { 0.3f, 0.12f }, hair);
    Face(p, 0.5f, 0.52f, 0.3f);
    p.Star({ 0.74f, 0.25f }, 0.09f, 0.04f, Color::Rgba8(255, 140, 60));
    p.Ellipse({ 0.38f, 0.9f }, { 0.1f, 0.06f }, Color::Rgba8(150, 90, 200));
    p.Ellipse({ 0.62f, 0.9f }, { 0.1f, 0.06f }, Color::Rgba8(150, 90, 200));
    return p.ToSprite("avatar-mermaid");
}

engine::Sprite PirateBaby()
{
    VectorPicture p(160, 160);
    p.Circle({ 0.5f, 0.55f }, 0.34f, kSkin);
    const Color bandana = Color::Rgba8(220, 40, 50);
    // The bandana is the top of an ellipse centred at (0.5, 0.5) with radii 0.36 and 0.32, cut off
    // flat at v 0.42. At (0.5, 0.3) dy is -0.625 and the sum 0.39, so the point is filled; at
    // (0.2, 0.25) the sum is about 1.3, so it is not. The box passed to Shape encloses this area
    // and has to grow with it.
    p.Shape({ 0.12f, 0.18f }, { 0.88f, 0.45f }, bandana, [](Vector2 at) {
        const float u = at.x;
        const float v = at.y;
        const float dx = (u - 0.5f) / 0.36f;
        const float dy = (v - 0.5f) / 0.32f;
        return dx * dx + dy * dy <= 1 && v < 0.42f;
    });
    for (Vector2 dot : { Vector2 { 0.35f, 0.3f }, Vector2 { 0.5f, 0.24f }, Vector2 { 0.65f, 0.3f } })
    {
        p.Circle({ dot.x, dot.y }, 0.03f, kWhite);
    }
    p.Polygon({ { 0.82f, 0.34f }, { 0.96f, 0.28f }, { 0.94f, 0.44f } }, bandana);
    // The face centre is 0.05 below the head's centre, which keeps the eyes clear of the bandana's
    // lower edge at 0.42.
    Face(p, 0.5f, 0.6f, 0.3f);
    // The dummy's top edge, at 0.74, just meets the underside of the smile, so it has to move
    // along with the face.
    p.Circle({ 0.5f, 0.8f }, 0.06f, Color::Rgba8(90, 170, 230));
    p.Circle({ 0.5f, 0.8f }, 0.025f, kWhite);
    return p.ToSprite("avatar-pirate-baby");
}

engine::Sprite King()
{
    VectorPicture p(160, 160);
    const Color beard = Color::Rgba8(150, 90, 50);
    // The beard goes under the head: it reaches down to 0.94 while the chin ends at 0.83, so only
    // its lower rim and sides show. The second, smaller ellipse is painted over the skin to cover
    // the chin.
    p.Ellipse({ 0.5f, 0.7f }, { 0.3f, 0.24f }, beard);
    p.Circle({ 0.5f, 0.55f }, 0.28f, kSkin);
    p.Ellipse({ 0.5f, 0.74f }, { 0.17f, 0.08f }, beard);
    // Painted after both beard shapes, because the bottom of the smile, at about 0.664, slightly
    // overlaps the upper beard's top edge at 0.66.
    Face(p, 0.5f, 0.53f, 0.28f);
    p.Polygon({ { 0.24f, 0.34f },
                { 0.24f, 0.12f },
                { 0.37f, 0.24f },
                { 0.5f, 0.06f },
                { 0.63f, 0.24f },
                { 0.76f, 0.12f },
                { 0.76f, 0.34f } },
              kGold);
    // The band overlaps the crown's base at 0.34 and runs on to 0.36, hiding the polygon's lower
    // edge. A corner radius of 0 gives square corners.
    p.RoundRect({ 0.24f, 0.3f }, { 0.76f, 0.36f }, 0, kGoldDark);
    p.Circle({ 0.5f, 0.22f }, 0.035f, Color::Rgba8(220, 30, 60));
    return p.ToSprite("avatar-king");
}

engine::Sprite Monkey()
{
    VectorPicture p(160, 160);
    const Color fur = Color::Rgba8(150, 95, 55);
    const Color light = Color::Rgba8(240, 200, 160);
    p.Circle({ 0.17f, 0.48f }, 0.12f, fur);
    p.Circle({ 0.83f, 0.48f }, 0.12f, fur);
    p.Circle({ 0.17f, 0.48f }, 0.07f, light);
    p.Circle({ 0.83f, 0.48f }, 0.07f, light);
    // The head follows the ears and covers their inner sides, so they seem to grow from behind it.
    p.Circle({ 0.5f, 0.5f }, 0.34f, fur);
    // The two pale patches are centred at x 0.39 and 0.61 to sit under the eyes, which Face puts
    // at 0.392 and 0.608. Changing the face radius shifts the eyes and needs new patch positions.
    p.Ellipse({ 0.39f, 0.45f }, { 0.13f, 0.15f }, light);
    p.Ellipse({ 0.61f, 0.45f }, { 0.13f, 0.15f }, light);
    p.Ellipse({ 0.5f, 0.64f }, { 0.22f, 0.15f }, light);
    Face(p, 0.5f, 0.5f, 0.3f, Color::Rgba8(230, 120, 110, 120));
    p.Circle({ 0.46f, 0.58f }, 0.018f, kInk);
    p.Circle({ 0.54f, 0.58f }, 0.018f, kInk);
    return p.ToSprite("avatar-monkey");
}

engine::Sprite Princess()
{
    VectorPicture p(160, 160);
    const Color hair = Color::Rgba8(250, 200, 70);
    // The ellipse gives the crown of the hair and the rounded block its length down to 0.92. Both
    // lie under the skin circle, and the fringe then goes over the forehead.
    p.Ellipse({ 0.5f, 0.55f }, { 0.4f, 0.4f }, hair);
    p.RoundRect({ 0.1f, 0.55f }, { 0.9f, 0.92f }, 0.1f, hair);
    p.Circle({ 0.5f, 0.55f }, 0.29f, kSkin);
    p.Ellipse({ 0.5f, 0.32f }, { 0.3f, 0.1f }, hair);
    Face(p, 0.5f, 0.56f, 0.29f);
    const Color tiara = Color::Rgba8(240, 110, 180);
    p.Polygon({ { 0.33f, 0.27f },
                { 0.38f, 0.14f },
                { 0.44f, 0.22f },
                { 0.5f, 0.08f },
                { 0.56f, 0.22f },
                { 0.62f, 0.14f },
                { 0.67f, 0.27f } },
              tiara);
    p.Circle({ 0.5f, 0.18f }, 0.03f, kWhite);
    return p.ToSprite("avatar-princess");
}

engine::Sprite PirateDad()
{
    VectorPicture p(160, 160);
    const Color beard = Color::Rgba8(70, 45, 35);
    p.Ellipse({ 0.5f, 0.72f }, { 0.3f, 0.22f }, beard);
    p.Circle({ 0.5f, 0.56f }, 0.28f, kSkin);
    p.Ellipse({ 0.5f, 0.76f }, { 0.16f, 0.07f }, beard);
    Face(p, 0.5f, 0.55f, 0.28f);
    // The patch over the right eye, with its band.
    p.Line({ 0.25f, 0.38f }, { 0.78f, 0.58f }, 0.025f, kInk);
    // Covers the eye that Face has already painted at about (0.601, 0.528), including its glint,
    // so the patch has to come after Face.
    p.Ellipse({ 0.6f, 0.52f }, { 0.08f, 0.07f }, kInk);
    const Color hat = Color::Rgba8(40, 40, 55);
    p.Polygon({ { 0.12f, 0.36f },
                { 0.22f, 0.16f },
                { 0.5f, 0.08f },
                { 0.78f, 0.16f },
                { 0.88f, 0.36f },
                { 0.5f, 0.3f } },
              hat);
    p.Circle({ 0.5f, 0.2f }, 0.05f, kWhite);
    p.RoundRect({ 0.47f, 0.22f }, { 0.53f, 0.27f }, 0, kWhite);
    return p.ToSprite("avatar-pirate-dad");
}

engine::Sprite Ship()
{
    VectorPicture p(200, 200);
    const Color sea = Color::Rgba8(80, 170, 230);
    p.Ellipse({ 0.5f, 0.92f }, { 0.48f, 0.08f }, sea);
    // The mast runs down to 0.72, past the hull's top at 0.68, and the hull painted later hides
    // its foot. The sails stop at x 0.47 and 0.53 to leave the mast visible between them.
    p.Line({ 0.5f, 0.12f }, { 0.5f, 0.72f }, 0.03f, Color::Rgba8(110, 70, 40));
    p.Polygon({ { 0.53f, 0.16f }, { 0.84f, 0.6f }, { 0.53f, 0.6f } }, kWhite);
    p.Polygon({ { 0.47f, 0.24f }, { 0.2f, 0.62f }, { 0.47f, 0.62f } }, Color::Rgba8(245, 240, 225));
    p.Polygon({ { 0.5f, 0.08f }, { 0.66f, 0.12f }, { 0.5f, 0.16f } }, Color::Rgba8(30, 30, 40));
    p.Polygon({ { 0.1f, 0.68f }, { 0.9f, 0.68f }, { 0.76f, 0.88f }, { 0.24f, 0.88f } },
              Color::Rgba8(150, 90, 45));
    p.RoundRect({ 0.12f, 0.68f }, { 0.88f, 0.72f }, 0, Color::Rgba8(110, 60, 30));
    for (float x : { 0.35f, 0.5f, 0.65f })
    {
        p.Circle({ x, 0.78f }, 0.03f, Color::Rgba8(250, 220, 130));
    }
    return p.ToSprite("theme-pirate-ship");
}

engine::Sprite Chest()
{
    VectorPicture p(200, 200);
    const Color wood = Color::Rgba8(160, 95, 45);
    p.RoundRect({ 0.15f, 0.45f }, { 0.85f, 0.85f }, 0.04f, wood);
    // The lid is a whole ellipse from 0.25 to 0.65. Its upper half rises above the box as a
    // rounded top, while its lower half lies across the front, partly under the gold band.
    p.Ellipse({ 0.5f, 0.45f }, { 0.35f, 0.2f }, Color::Rgba8(180, 110, 55));
    p.RoundRect({ 0.15f, 0.45f }, { 0.85f, 0.5f }, 0, kGoldDark);
    for (float x : { 0.25f, 0.75f })
    {
        // The straps come after the lid and box so that they cross both in one piece. Here x is a
        // strap's centre, and the strap extends 0.03 to either side.
        p.RoundRect({ x - 0.03f, 0.26f }, { x + 0.03f, 0.85f }, 0, kGoldDark);
    }
    p.RoundRect({ 0.44f, 0.5f }, { 0.56f, 0.64f }, 0.02f, kGold);
    p.Circle({ 0.5f, 0.56f }, 0.02f, kInk);
    for (Vector2 coin : { Vector2 { 0.3f, 0.9f }, Vector2 { 0.7f, 0.91f }, Vector2 { 0.86f, 0.88f } })
    {
        p.Ellipse({ coin.x, coin.y }, { 0.06f, 0.035f }, kGold);
    }
    return p.ToSprite("theme-pirate-chest");
}

engine::Sprite Parrot()
{
    VectorPicture p(200, 200);
    const Color red = Color::Rgba8(225, 45, 45);
    // The tail comes first so that the body hides where it joins; the perch comes last so that it
    // passes in front of both.
    p.Polygon({ { 0.42f, 0.7f }, { 0.3f, 0.97f }, { 0.5f, 0.8f } }, Color::Rgba8(40, 110, 220));
    p.Ellipse({ 0.5f, 0.56f }, { 0.2f, 0.28f }, red);
    p.Ellipse({ 0.56f, 0.58f }, { 0.12f, 0.2f }, Color::Rgba8(60, 170, 80));
    p.Circle({ 0.48f, 0.28f }, 0.16f, red);
    p.Circle({ 0.44f, 0.24f }, 0.06f, kWhite);
    p.Circle({ 0.43f, 0.24f }, 0.03f, kInk);
    p.Polygon({ { 0.58f, 0.22f }, { 0.76f, 0.3f }, { 0.6f, 0.4f } }, Color::Rgba8(250, 200, 60));
    p.RoundRect({ 0.2f, 0.82f }, { 0.8f, 0.86f }, 0.02f, Color::Rgba8(120, 75, 40));
    return p.ToSprite("theme-pirate-parrot");
}

engine::Sprite Castle()
{
    VectorPicture p(200, 200);
    const Color stone = Color::Rgba8(170, 175, 195);
    const Color dark = Color::Rgba8(120, 125, 150);
    p.RoundRect({ 0.22f, 0.45f }, { 0.78f, 0.9f }, 0, stone);
    for (float x : { 0.1f, 0.7f })
    {
        // Here x is the tower's left edge, unlike in loops where it is a centre. The tower is 0.2
        // wide and its roof overhangs by 0.02 on either side, so the left roof spans 0.08 to 0.32.
        p.RoundRect({ x, 0.3f }, { x + 0.2f, 0.9f }, 0, dark);
        p.Polygon({ { x - 0.02f, 0.3f }, { x + 0.1f, 0.1f }, { x + 0.22f, 0.3f } },
                  Color::Rgba8(80, 110, 210));
    }
    // Five battlements, at x 0.24, 0.35, 0.46, 0.57 and 0.68; the next would be 0.79. The last
    // start is well below the 0.7 limit, so float rounding in the repeated addition cannot change
    // the count.
    for (float x = 0.24f; x < 0.7f; x += 0.11f)
    {
        // Each block ends at 0.46, just below the wall's top at 0.45, so no seam shows between
        // them.
        p.RoundRect({ x, 0.38f }, { x + 0.07f, 0.46f }, 0, stone);
    }
    p.RoundRect({ 0.42f, 0.65f }, { 0.58f, 0.9f }, 0.08f, Color::Rgba8(110, 70, 40));
    // The pole ends at 0.38, the top of the middle battlement, which spans x 0.46 to 0.53.
    p.Line({ 0.5f, 0.2f }, { 0.5f, 0.38f }, 0.015f, kInk);
    p.Polygon({ { 0.5f, 0.2f }, { 0.62f, 0.24f }, { 0.5f, 0.28f } }, Color::Rgba8(230, 60, 80));
    return p.ToSprite("theme-kingdom-castle");
}

engine::Sprite Crown()
{
    VectorPicture p(200, 200);
    p.Polygon({ { 0.15f, 0.75f },
                { 0.12f, 0.3f },
                { 0.32f, 0.5f },
                { 0.5f, 0.2f },
                { 0.68f, 0.5f },
                { 0.88f, 0.3f },
                { 0.85f, 0.75f } },
              kGold);
    p.RoundRect({ 0.15f, 0.68f }, { 0.85f, 0.8f }, 0.02f, kGoldDark);
    // These are the same coordinates as the three upper points of the crown's polygon. Moving a
    // point means moving its gem here too.
    for (Vector2 gem : { Vector2 { 0.12f, 0.3f }, Vector2 { 0.5f, 0.2f }, Vector2 { 0.88f, 0.3f } })
    {
        p.Circle({ gem.x, gem.y }, 0.045f, Color::Rgba8(230, 40, 80));
    }
    p.Circle({ 0.5f, 0.58f }, 0.06f, Color::Rgba8(60, 130, 230));
    return p.ToSprite("theme-kingdom-crown");
}

engine::Sprite Shield()
{
    VectorPicture p(200, 200);
    p.Polygon({ { 0.2f, 0.15f }, { 0.8f, 0.15f }, { 0.8f, 0.5f }, { 0.5f, 0.92f }, { 0.2f, 0.5f } },
              Color::Rgba8(60, 100, 200));
    // The right half is painted over the full blue shield and shares its outer corners and bottom
    // tip. Both polygons need the same edit if the outline changes.
    p.Polygon({ { 0.5f, 0.15f }, { 0.8f, 0.15f }, { 0.8f, 0.5f }, { 0.5f, 0.92f } },
              Color::Rgba8(220, 60, 70));
    p.Star({ 0.5f, 0.45f }, 0.16f, 0.07f, kGold);
    return p.ToSprite("theme-kingdom-shield");
}

engine::Sprite Lion()
{
    VectorPicture p(200, 200);
    const Color mane = Color::Rgba8(215, 120, 40);
    for (int i = 0; i < 12; ++i)
    {
        // Steps of 30 degrees, in radians. With i = 3 the angle is 90 degrees and, as y runs down,
        // the tuft lands below the face at (0.5, 0.82).
        const float a = static_cast<float>(i) * kPi / 6;
        // Neighbouring tufts are about 0.155 apart and 0.28 across, so they merge into a ring.
        // They reach 0.44 from the centre, from y 0.08 to 0.96, which leaves little room to
        // enlarge them within the canvas.
        p.Circle({ 0.5f + 0.3f * std::cos(a), 0.52f + 0.3f * std::sin(a) }, 0.14f, mane);
    }
    p.Circle({ 0.5f, 0.52f }, 0.3f, Color::Rgba8(250, 195, 80));
    p.Circle({ 0.3f, 0.3f }, 0.07f, Color::Rgba8(250, 195, 80));
    p.Circle({ 0.7f, 0.3f }, 0.07f, Color::Rgba8(250, 195, 80));
    Face(p, 0.5f, 0.5f, 0.3f, Color::Rgba8(240, 140, 90, 140));
    // The nose's lower tip, at 0.62, meets the middle of the smile.
    p.Polygon({ { 0.45f, 0.56f }, { 0.55f, 0.56f }, { 0.5f, 0.62f } }, kInk);
    return p.ToSprite("theme-animal-lion");
}

engine::Sprite Paw()
{
    VectorPicture p(200, 200);
    const Color pad = Color::Rgba8(150, 90, 60);
    // One large pad and four toes mirrored about x 0.5: 0.25 pairs with 0.75 and 0.41 with 0.59.
    p.Ellipse({ 0.5f, 0.64f }, { 0.22f, 0.18f }, pad);
    p.Ellipse({ 0.25f, 0.42f }, { 0.08f, 0.11f }, pad);
    p.Ellipse({ 0.41f, 0.3f }, { 0.08f, 0.11f }, pad);
    p.Ellipse({ 0.59f, 0.3f }, { 0.08f, 0.11f }, pad);
    p.Ellipse({ 0.75f, 0.42f }, { 0.08f, 0.11f }, pad);
    return p.ToSprite("theme-animal-paw");
}

engine::Sprite Butterfly()
{
    VectorPicture p(200, 200);
    p.Ellipse({ 0.3f, 0.36f }, { 0.2f, 0.18f }, Color::Rgba8(240, 90, 160));
    p.Ellipse({ 0.7f, 0.36f }, { 0.2f, 0.18f }, Color::Rgba8(240, 90, 160));
    p.Ellipse({ 0.33f, 0.66f }, { 0.15f, 0.14f }, Color::Rgba8(130, 90, 230));
    p.Ellipse({ 0.67f, 0.66f }, { 0.15f, 0.14f }, Color::Rgba8(130, 90, 230));
    p.Circle({ 0.3f, 0.36f }, 0.06f, kGold);
    p.Circle({ 0.7f, 0.36f }, 0.06f, kGold);
    // The body covers the inner edges of the four wings, so it has to follow them.
    p.Ellipse({ 0.5f, 0.52f }, { 0.045f, 0.3f }, kInk);
    p.Line({ 0.48f, 0.24f }, { 0.4f, 0.1f }, 0.015f, kInk);
    p.Line({ 0.52f, 0.24f }, { 0.6f, 0.1f }, 0.015f, kInk);
    return p.ToSprite("theme-animal-butterfly");
}

// Paints a cup in the two given colours, then lets `emblem` draw on the same picture. The emblem
// runs once, before this returns, and must not be empty, since calling an empty std::function
// throws. Emblems use whole-canvas coordinates and are centred near (0.5, 0.36), the middle of the
// cup.
engine::Sprite Trophy(Color cup, Color rim, const std::function<void(VectorPicture&)>& emblem,
                      std::string name)
{
    VectorPicture p(160, 160);
    // The handles are full rings, given by outer and inner radius. The cup painted next hides
    // their inner halves.
    p.Ring({ 0.22f, 0.36f }, 0.14f, 0.09f, rim);
    p.Ring({ 0.78f, 0.36f }, 0.14f, 0.09f, rim);
    // The bowl is the lower half of an ellipse centred on the rim at (0.5, 0.14), with radii 0.3
    // and 0.52. At v 0.4 dy is 0.5, so the bowl is about 0.26 wide to each side, and it closes at
    // 0.66, inside the box's bottom of 0.7.
    p.Shape({ 0.2f, 0.14f }, { 0.8f, 0.7f }, cup, [](Vector2 at) {
        const float u = at.x;
        const float v = at.y;
        const float dx = (u - 0.5f) / 0.3f;
        const float dy = (v - 0.14f) / 0.52f;
        return v >= 0.14f && dx * dx + dy * dy <= 1;
    });
    // The stem starts at 0.64, slightly inside the bowl, so the two join without a gap.
    p.RoundRect({ 0.44f, 0.64f }, { 0.56f, 0.8f }, 0, rim);
    p.RoundRect({ 0.3f, 0.8f }, { 0.7f, 0.9f }, 0.02f, rim);
    emblem(p);
    return p.ToSprite(std::move(name));
}

} // namespace

// The position in this list is the picture's number, and AvatarColours pairs with it by the same
// index. Adding or moving an avatar needs the same change there.
const std::vector<engine::Sprite>& Avatars()
{
    static const std::vector<engine::Sprite> avatars { Mermaid(), PirateBaby(), King(),
                                                       Monkey(),  Princess(),   PirateDad() };
    return avatars;
}

// Holds six entries to match the six avatars; entry 0 goes behind the mermaid and entry 5 behind
// the pirate dad.
const std::vector<engine::Color>& AvatarColours()
{
    static const std::vector<engine::Color> colours {
        Color::Rgba8(120, 215, 205), Color::Rgba8(255, 220, 120), Color::Rgba8(180, 160, 245),
        Color::Rgba8(170, 225, 130), Color::Rgba8(255, 180, 210), Color::Rgba8(140, 190, 250),
    };
    return colours;
}

// The first call paints the pictures of all three themes, whichever one is asked for. Any value
// other than 1 or 2, negative ones included, gives the pirate set, so there is no out-of-range
// failure.
const std::vector<engine::Sprite>& ThemeIcons(int theme)
{
    static const std::vector<engine::Sprite> pirate { Ship(), Chest(), Parrot() };
    static const std::vector<engine::Sprite> kingdom { Castle(), Crown(), Shield() };
    static const std::vector<engine::Sprite> animal { Lion(), Paw(), Butterfly() };
    return theme == 1 ? kingdom : theme == 2 ? animal : pirate;
}

const engine::Sprite& Star()
{
    // The lambda is called on the spot and its result initialises the static, so it runs once; C++
    // makes other threads wait if they arrive during that first call.
    static const engine::Sprite star = [] {
        VectorPicture p(96, 96);
        // The larger dark star shows around the smaller gold one as a rim, 0.08 deep at the
        // points.
        p.Star({ 0.5f, 0.54f }, 0.48f, 0.22f, kGoldDark);
        p.Star({ 0.5f, 0.54f }, 0.4f, 0.18f, kGold);
        return p.ToSprite("star");
    }();
    return star;
}

// Uses the same canvas, centre and radii as Star, so one lies exactly over the other. Changes to
// the geometry belong in both.
const engine::Sprite& EmptyStar()
{
    static const engine::Sprite star = [] {
        VectorPicture p(96, 96);
        p.Star({ 0.5f, 0.54f }, 0.48f, 0.22f, Color::Rgba8(170, 160, 150));
        p.Star({ 0.5f, 0.54f }, 0.4f, 0.18f, Color::Rgba8(235, 230, 222));
        return p.ToSprite("star-empty");
    }();
    return star;
}

const engine::Sprite& Lock()
{
    static const engine::Sprite lock = [] {
        VectorPicture p(96, 96);
        // A full ring whose lower part disappears behind the body painted next, leaving the upper
        // arch as the shackle.
        p.Ring({ 0.5f, 0.4f }, 0.24f, 0.15f, Color::Rgba8(150, 155, 170));
        p.RoundRect({ 0.2f, 0.42f }, { 0.8f, 0.9f }, 0.08f, Color::Rgba8(245, 180, 40));
        p.Circle({ 0.5f, 0.6f }, 0.07f, kInk);
        p.RoundRect({ 0.47f, 0.6f }, { 0.53f, 0.76f }, 0, kInk);
        return p.ToSprite("lock");
    }();
    return lock;
}

// The order of the push_back calls sets each trophy's index, so a new one belongs at the end
// unless callers' numbers change too. The first three are the theme trophies, the last three the
// lesson ones.
const std::vector<engine::Sprite>& Trophies()
{
    static const std::vector<engine::Sprite> trophies = [] {
        const Color ribbon = Color::Rgba8(230, 60, 70);
        std::vector<engine::Sprite> list;
        list.push_back(Trophy(
            kGold, kGoldDark,
            [](VectorPicture& p) {
                p.Circle({ 0.5f, 0.36f }, 0.1f, kWhite);
            },
            "trophy-pirate"));
        list.push_back(Trophy(
            kGold, kGoldDark,
            [](VectorPicture& p) {
                p.Polygon({ { 0.38f, 0.44f },
                            { 0.37f, 0.28f },
                            { 0.44f, 0.35f },
                            { 0.5f, 0.24f },
                            { 0.56f, 0.35f },
                            { 0.63f, 0.28f },
                            { 0.62f, 0.44f } },
                          kWhite);
            },
            "trophy-kingdom"));
        list.push_back(Trophy(
            kGold, kGoldDark,
            [](VectorPicture& p) {
                p.Ellipse({ 0.5f, 0.42f }, { 0.08f, 0.06f }, kWhite);
                for (float x : { 0.4f, 0.47f, 0.53f, 0.6f })
                {
                    p.Circle({ x, 0.31f }, 0.03f, kWhite);
                }
            },
            "trophy-animal"));
        const Color silver = Color::Rgba8(200, 210, 225);
        const Color silverDark = Color::Rgba8(140, 150, 170);
        list.push_back(Trophy(
            silver, silverDark,
            [&](VectorPicture& p) {
                p.Star({ 0.5f, 0.36f }, 0.12f, 0.05f, ribbon);
            },
            "trophy-first-lesson"));
        list.push_back(Trophy(
            silver, silverDark,
            [&](VectorPicture& p) {
                p.Star({ 0.42f, 0.36f }, 0.09f, 0.04f, ribbon);
                p.Star({ 0.58f, 0.36f }, 0.09f, 0.04f, ribbon);
            },
            "trophy-ten-lessons"));
        list.push_back(Trophy(
            kGold, kGoldDark,
            [&](VectorPicture& p) {
                p.Star({ 0.36f, 0.38f }, 0.08f, 0.035f, ribbon);
                p.Star({ 0.5f, 0.3f }, 0.08f, 0.035f, ribbon);
                p.Star({ 0.64f, 0.38f }, 0.08f, 0.035f, ribbon);
            },
            "trophy-all-lessons"));
        return list;
    }();
    return trophies;
}

// Kept apart from the Trophies list, so it has no trophy index. It shares the cup's shape, and its
// plain disc in the rim's colour stands where the emblem would be.
const engine::Sprite& TrophyToWin()
{
    static const engine::Sprite trophy = Trophy(
        Color::Rgba8(215, 212, 208), Color::Rgba8(175, 170, 165),
        [](VectorPicture& p) {
            p.Circle({ 0.5f, 0.36f }, 0.08f, Color::Rgba8(175, 170, 165));
        },
        "trophy-to-win");
    return trophy;
}

const engine::Sprite& Pencil()
{
    static const engine::Sprite pencil = [] {
        VectorPicture p(64, 64);
        p.Line({ 0.25f, 0.75f }, { 0.75f, 0.25f }, 0.18f, Color::Rgba8(250, 190, 50));
        // The dark tip goes over the shaft's lower end and tapers it to a point.
        p.Polygon({ { 0.14f, 0.86f }, { 0.2f, 0.62f }, { 0.38f, 0.8f } }, kInk);
        // The eraser starts at (0.72, 0.28), just inside the shaft's end at (0.75, 0.25), so the
        // two strokes overlap without a gap.
        p.Line({ 0.72f, 0.28f }, { 0.8f, 0.2f }, 0.18f, Color::Rgba8(240, 110, 130));
        return p.ToSprite("pencil");
    }();
    return pencil;
}

const engine::Sprite& Bin()
{
    static const engine::Sprite bin = [] {
        VectorPicture p(64, 64);
        p.RoundRect({ 0.25f, 0.32f }, { 0.75f, 0.88f }, 0.06f, Color::Rgba8(230, 80, 80));
        p.RoundRect({ 0.18f, 0.2f }, { 0.82f, 0.3f }, 0.03f, Color::Rgba8(200, 60, 60));
        p.RoundRect({ 0.4f, 0.12f }, { 0.6f, 0.2f }, 0.02f, Color::Rgba8(200, 60, 60));
        for (float x : { 0.38f, 0.5f, 0.62f })
        {
            // Here x is a slot's centre: 0.38 gives a slot from 0.355 to 0.405.
            p.RoundRect({ x - 0.025f, 0.42f }, { x + 0.025f, 0.78f }, 0, kWhite);
        }
        return p.ToSprite("bin");
    }();
    return bin;
}

const engine::Sprite& ArrowLeft()
{
    static const engine::Sprite arrow = [] {
        VectorPicture p(64, 64);
        // The three strokes meet at the tip, (0.25, 0.5). They are white, so the arrow needs a
        // coloured ground to be seen.
        p.Line({ 0.25f, 0.5f }, { 0.8f, 0.5f }, 0.14f, kWhite);
        p.Line({ 0.25f, 0.5f }, { 0.5f, 0.25f }, 0.14f, kWhite);
        p.Line({ 0.25f, 0.5f }, { 0.5f, 0.75f }, 0.14f, kWhite);
        return p.ToSprite("arrow-left");
    }();
    return arrow;
}

const engine::Sprite& ArrowRight()
{
    static const engine::Sprite arrow = [] {
        VectorPicture p(64, 64);
        // Mirrors ArrowLeft by replacing x with 1 - x: the tip moves from 0.25 to 0.75 and the
        // tail from 0.8 to 0.2. Keep the two in step.
        p.Line({ 0.2f, 0.5f }, { 0.75f, 0.5f }, 0.14f, kWhite);
        p.Line({ 0.75f, 0.5f }, { 0.5f, 0.25f }, 0.14f, kWhite);
        p.Line({ 0.75f, 0.5f }, { 0.5f, 0.75f }, 0.14f, kWhite);
        return p.ToSprite("arrow-right");
    }();
    return arrow;
}

const engine::Sprite& Door()
{
    static const engine::Sprite door = [] {
        VectorPicture p(64, 64);
        p.RoundRect({ 0.22f, 0.12f }, { 0.62f, 0.9f }, 0.04f, Color::Rgba8(150, 95, 55));
        p.Circle({ 0.53f, 0.52f }, 0.04f, kGold);
        // The arrow starts at 0.66, to the right of the door's edge at 0.62, so it points away
        // from the door.
        p.Line({ 0.66f, 0.5f }, { 0.92f, 0.5f }, 0.09f, kWhite);
        p.Line({ 0.92f, 0.5f }, { 0.8f, 0.38f }, 0.09f, kWhite);
        p.Line({ 0.92f, 0.5f }, { 0.8f, 0.62f }, 0.09f, kWhite);
        return p.ToSprite("door");
    }();
    return door;
}

const engine::Sprite& Spinner()
{
    static const engine::Sprite spinner = [] {
        VectorPicture p(96, 96);
        // A faint full track from radius 0.33 to 0.45, with alpha 70 out of 255.
        p.Ring({ 0.5f, 0.5f }, 0.45f, 0.33f, Color::Rgba8(255, 255, 255, 70));
        // The arc's middle radius of 0.39 and width of 0.12 cover the same band as the track. It
        // sweeps 252 of 360 degrees, or 70 percent; the gap that remains is what makes a turn
        // visible, as a closed ring would look still.
        p.Arc({ 0.5f, 0.5f }, 0.39f, 0, 252, 0.12f, kGold);
        return p.ToSprite("spinner");
    }();
    return spinner;
}

} // namespace PanelPictures
