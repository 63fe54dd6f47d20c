/*
 * Paints the menu's pictures from circles, lines and polygons on a VectorPicture and turns each
 * finished one into a named Sprite. Coordinates are in units of the picture's height with y
 * growing downwards, so y runs from 0 to 1 and x from 0 to width divided by height. Later shapes
 * cover earlier ones, so the order of the draw calls is part of every picture. The private
 * painters do the drawing, while most public functions keep the result in a function-local static,
 * made on the first call and handed out by reference afterwards. ButtonFace keeps a map of faces
 * instead, and Close paints anew at each call.
 */
#include "scenes/MenuPictures.h"

#include "platform/render/VectorPicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

namespace MenuPictures {

namespace {

using engine::Color;
using engine::Vector2;
using engine::VectorPicture;

// Badges are square, so x and y both run from 0 to 1 in the six character painters.
constexpr int kCharacterPixels = 256;

const Color kSkin = Color::Rgba8(255, 216, 178);
const Color kInk = Color::Rgba8(52, 40, 48);
// The alpha of 150 out of 255 lets the skin tone show through the cheeks.
const Color kCheek = Color::Rgba8(255, 150, 150, 150);
const Color kWhite = Color::White();

// Scales the three colour channels towards black and keeps alpha, so a translucent fill gets an
// equally translucent shade. With `by` at 0.25 a channel of 0.8 becomes 0.6; `by` should stay
// between 0 and 1, or channels turn negative or brighter.
Color Darker(Color c, float by)
{
    return { c.r * (1 - by), c.g * (1 - by), c.b * (1 - by), c.a };
}

// Eyes, cheeks and a smile on a face at `c` of radius `r`.
void Features(VectorPicture& p, Vector2 c, float r, bool eyePatch = false)
{
    // Every offset and stroke width is a multiple of `r`, so one set of proportions serves each
    // head size. With c.y at 0.48 and r at 0.22 the eyes lie at 0.469, just above the centre.
    const float eyeY = c.y - r * 0.05f;
    p.Circle({ c.x - r * 0.36f, eyeY }, r * 0.12f, kInk);
    // The glint is shifted right and up from the pupil by 0.04 r. The other eye uses the same
    // shift rather than its mirror image, so both seem lit from one side.
    p.Circle({ c.x - r * 0.32f, eyeY - r * 0.04f }, r * 0.04f, kWhite);
    if (eyePatch)
    {
        // The patch replaces the eye on the picture's right; the other eye is drawn in both cases.
        p.Line({ c.x - r * 0.95f, c.y - r * 0.55f }, { c.x + r * 0.9f, c.y - r * 0.2f }, r * 0.07f, kInk);
        p.Circle({ c.x + r * 0.36f, eyeY }, r * 0.2f, kInk);
    }
    else
    {
        p.Circle({ c.x + r * 0.36f, eyeY }, r * 0.12f, kInk);
        p.Circle({ c.x + r * 0.40f, eyeY - r * 0.04f }, r * 0.04f, kWhite);
    }
    p.Circle({ c.x - r * 0.58f, c.y + r * 0.28f }, r * 0.14f, kCheek);
    p.Circle({ c.x + r * 0.58f, c.y + r * 0.28f }, r * 0.14f, kCheek);
    // Angles are in degrees and, with y downwards, 90 points down, so 20 to 160 is the lower part
    // of the circle: a smile. Angles of 200 to 340 would turn it into a frown.
    p.Arc({ c.x, c.y + r * 0.18f }, r * 0.32f, 20, 160, r * 0.08f, kInk);
}

// A badge: a coloured disc with a lighter ring, the character drawn inside.
VectorPicture Badge(Color background)
{
    // The canvas is returned by value for the caller to go on drawing on, so the disc lies beneath
    // everything the character adds. The white rim is 0.03 wide, about 8 of the 256 pixels, with
    // 0.01 left free at the border.
    VectorPicture p(kCharacterPixels, kCharacterPixels);
    p.Circle({ 0.5f, 0.5f }, 0.49f, kWhite);
    p.Circle({ 0.5f, 0.5f }, 0.46f, background);
    return p;
}

// Builds from back to front: long hair, shoulders, face, fringe, then the features. The hair
// ellipse is wider than the face (0.3 against 0.22), which leaves it visible at both sides.
engine::Sprite Mermaid()
{
    VectorPicture p = Badge(Color::Rgba8(92, 200, 214));
    const Color hair = Color::Rgba8(226, 72, 60);
    p.Ellipse({ 0.5f, 0.52f }, { 0.3f, 0.34f }, hair);
    p.Polygon({ { 0.2f, 0.5f }, { 0.14f, 0.86f }, { 0.32f, 0.8f } }, hair);
    p.Polygon({ { 0.8f, 0.5f }, { 0.86f, 0.86f }, { 0.68f, 0.8f } }, hair);
    // Shoulders and a shell top.
    p.Ellipse({ 0.5f, 0.95f }, { 0.24f, 0.14f }, kSkin);
    p.Circle({ 0.42f, 0.9f }, 0.06f, Color::Rgba8(168, 92, 200));
    p.Circle({ 0.58f, 0.9f }, 0.06f, Color::Rgba8(168, 92, 200));
    p.Circle({ 0.5f, 0.48f }, 0.22f, kSkin);
    // The fringe comes after the face so that it covers the forehead. It ends at y 0.39, clear of
    // the eyes near 0.47.
    p.Ellipse({ 0.5f, 0.3f }, { 0.22f, 0.09f }, hair);
    Features(p, { 0.5f, 0.48f }, 0.22f);
    // A starfish in the hair.
    const Vector2 star { 0.7f, 0.3f };
    for (int i = 0; i < 5; ++i)
    {
        // 1.2566 radians is a fifth of a turn, and subtracting 1.5708, a quarter turn, makes the
        // first arm point straight up: for i = 0 the line ends at (0.7, 0.23).
        const float a = static_cast<float>(i) * 1.2566f - 1.5708f;
        p.Line(star, { star.x + std::cos(a) * 0.07f, star.y + std::sin(a) * 0.07f }, 0.035f,
               Color::Rgba8(255, 200, 40));
    }
    return p.ToSprite("character-mermaid");
}

// The head is a disc of radius 0.25 with two small discs at its edges for ears, and the bandana is
// laid over its upper half before the features go on.
engine::Sprite PirateBaby()
{
    VectorPicture p = Badge(Color::Rgba8(120, 186, 255));
    // A striped shirt.
    p.Ellipse({ 0.5f, 0.95f }, { 0.28f, 0.16f }, kWhite);
    p.RoundRect({ 0.26f, 0.84f }, { 0.74f, 0.88f }, 0.02f, Color::Rgba8(220, 50, 60));
    p.Circle({ 0.5f, 0.52f }, 0.25f, kSkin);
    p.Circle({ 0.25f, 0.54f }, 0.06f, kSkin);
    p.Circle({ 0.75f, 0.54f }, 0.06f, kSkin);
    // The bandana with white dots and its knot.
    const Color bandana = Color::Rgba8(220, 50, 60);
    p.Ellipse({ 0.5f, 0.36f }, { 0.26f, 0.14f }, bandana);
    p.RoundRect({ 0.24f, 0.34f }, { 0.76f, 0.42f }, 0.03f, bandana);
    p.Polygon({ { 0.74f, 0.36f }, { 0.88f, 0.3f }, { 0.86f, 0.44f } }, bandana);
    for (Vector2 dot : { Vector2 { 0.4f, 0.3f }, Vector2 { 0.55f, 0.27f }, Vector2 { 0.66f, 0.34f } })
    {
        p.Circle(dot, 0.025f, kWhite);
    }
    // The features sit 0.04 below the head's centre, and are sized for 0.22 instead of 0.25,
    // because the bandana reaches down to y 0.5. The pupils then start near 0.52, just under it.
    Features(p, { 0.5f, 0.56f }, 0.22f);
    // A little curl of hair.
    p.Arc({ 0.5f, 0.45f }, 0.03f, 180, 420, 0.015f, Color::Rgba8(150, 90, 40));
    return p.ToSprite("character-pirate-baby");
}

// The robe and its white collar come first, then the head, the beard, the features and finally the
// crown, whose base at y 0.32 overlaps the top of the head at 0.28 so that no gap shows.
engine::Sprite King()
{
    VectorPicture p = Badge(Color::Rgba8(150, 110, 210));
    p.Ellipse({ 0.5f, 0.97f }, { 0.34f, 0.18f }, Color::Rgba8(200, 30, 60));
    p.Ellipse({ 0.5f, 0.84f }, { 0.26f, 0.06f }, kWhite);
    p.Circle({ 0.5f, 0.5f }, 0.22f, kSkin);
    // The beard under the face.
    const Color beard = Color::Rgba8(240, 240, 245);
    p.Ellipse({ 0.5f, 0.68f }, { 0.2f, 0.14f }, beard);
    // Drawn between the two beard shapes on purpose. The big beard starts at y 0.54 and the smile
    // dips to about 0.57, so painting that beard afterwards would cut off the bottom of the mouth.
    Features(p, { 0.5f, 0.47f }, 0.2f);
    p.Ellipse({ 0.5f, 0.6f }, { 0.08f, 0.03f }, beard);
    // A gold crown with three points and gems.
    const Color gold = Color::Rgba8(255, 196, 40);
    p.Polygon({ { 0.3f, 0.32f },
                { 0.3f, 0.14f },
                { 0.4f, 0.24f },
                { 0.5f, 0.1f },
                { 0.6f, 0.24f },
                { 0.7f, 0.14f },
                { 0.7f, 0.32f } },
              gold);
    p.Circle({ 0.5f, 0.26f }, 0.03f, Color::Rgba8(220, 40, 60));
    p.Circle({ 0.38f, 0.28f }, 0.022f, Color::Rgba8(40, 120, 220));
    p.Circle({ 0.62f, 0.28f }, 0.022f, Color::Rgba8(40, 170, 90));
    return p.ToSprite("character-king");
}

// Does not use Features, because the eyes sit on two pale patches and the mouth on a muzzle, each
// with its own place. Muzzle, nostrils and mouth therefore have to be moved together.
engine::Sprite Monkey()
{
    VectorPicture p = Badge(Color::Rgba8(120, 200, 110));
    const Color fur = Color::Rgba8(150, 96, 56);
    const Color face = Color::Rgba8(240, 200, 160);
    p.Ellipse({ 0.5f, 0.96f }, { 0.24f, 0.14f }, fur);
    p.Circle({ 0.24f, 0.46f }, 0.1f, fur);
    p.Circle({ 0.76f, 0.46f }, 0.1f, fur);
    p.Circle({ 0.24f, 0.46f }, 0.055f, face);
    p.Circle({ 0.76f, 0.46f }, 0.055f, face);
    // The head follows the ears and hides their inner edges: an ear reaches in to x 0.34, while
    // the head begins at 0.25.
    p.Circle({ 0.5f, 0.48f }, 0.25f, fur);
    p.Ellipse({ 0.42f, 0.45f }, { 0.1f, 0.11f }, face);
    p.Ellipse({ 0.58f, 0.45f }, { 0.1f, 0.11f }, face);
    p.Ellipse({ 0.5f, 0.6f }, { 0.17f, 0.12f }, face);
    p.Circle({ 0.42f, 0.45f }, 0.035f, kInk);
    p.Circle({ 0.58f, 0.45f }, 0.035f, kInk);
    p.Circle({ 0.43f, 0.44f }, 0.012f, kWhite);
    p.Circle({ 0.59f, 0.44f }, 0.012f, kWhite);
    p.Circle({ 0.47f, 0.56f }, 0.012f, kInk);
    p.Circle({ 0.53f, 0.56f }, 0.012f, kInk);
    p.Arc({ 0.5f, 0.59f }, 0.07f, 20, 160, 0.018f, kInk);
    return p.ToSprite("character-monkey");
}

// The long hair goes behind the dress and the head, and two unequal ellipses laid over the
// forehead make a side parting.
engine::Sprite Princess()
{
    VectorPicture p = Badge(Color::Rgba8(255, 160, 200));
    const Color hair = Color::Rgba8(250, 206, 70);
    p.Ellipse({ 0.5f, 0.55f }, { 0.3f, 0.32f }, hair);
    p.Ellipse({ 0.5f, 0.97f }, { 0.3f, 0.16f }, Color::Rgba8(236, 90, 160));
    p.Circle({ 0.5f, 0.5f }, 0.21f, kSkin);
    p.Ellipse({ 0.44f, 0.33f }, { 0.16f, 0.07f }, hair);
    p.Ellipse({ 0.58f, 0.32f }, { 0.12f, 0.06f }, hair);
    Features(p, { 0.5f, 0.5f }, 0.21f);
    // A tiara.
    const Color silver = Color::Rgba8(250, 250, 255);
    // The base at y 0.28 dips slightly into the fringe, whose top is at 0.26, so the tiara rests
    // on the hair without a gap.
    p.Polygon({ { 0.36f, 0.28f }, { 0.42f, 0.2f }, { 0.5f, 0.14f }, { 0.58f, 0.2f }, { 0.64f, 0.28f } },
              silver);
    p.Circle({ 0.5f, 0.21f }, 0.028f, Color::Rgba8(80, 180, 240));
    return p.ToSprite("character-princess");
}

// Layered like the king, with the beard before the features so that the mouth stays visible, and
// the hat last so that its brim covers the top of the head.
engine::Sprite PirateDad()
{
    VectorPicture p = Badge(Color::Rgba8(60, 84, 150));
    p.Ellipse({ 0.5f, 0.97f }, { 0.34f, 0.18f }, Color::Rgba8(180, 40, 40));
    p.Line({ 0.5f, 0.82f }, { 0.5f, 1.0f }, 0.03f, Color::Rgba8(250, 200, 60));
    p.Circle({ 0.5f, 0.52f }, 0.22f, kSkin);
    const Color beard = Color::Rgba8(110, 60, 30);
    p.Ellipse({ 0.5f, 0.7f }, { 0.19f, 0.12f }, beard);
    Features(p, { 0.5f, 0.5f }, 0.2f, true);
    p.Ellipse({ 0.5f, 0.62f }, { 0.1f, 0.03f }, beard);
    // A black three-cornered hat with a white skull.
    const Color hat = Color::Rgba8(36, 32, 40);
    p.Ellipse({ 0.5f, 0.33f }, { 0.34f, 0.07f }, hat);
    p.Polygon({ { 0.28f, 0.33f }, { 0.34f, 0.14f }, { 0.5f, 0.1f }, { 0.66f, 0.14f }, { 0.72f, 0.33f } },
              hat);
    p.Circle({ 0.5f, 0.22f }, 0.045f, kWhite);
    p.Line({ 0.44f, 0.29f }, { 0.56f, 0.29f }, 0.02f, kWhite);
    return p.ToSprite("character-pirate-dad");
}

// The canvas is 384 by 256, so x runs to 1.5 and 0.75 is the middle. The sky fills the card, the
// sea covers its lower part, and the ship comes last.
engine::Sprite PirateCard()
{
    VectorPicture p(384, 256);
    p.RoundRect({ 0, 0 }, { 1.5f, 1 }, 0.1f, Color::Rgba8(140, 210, 255));
    p.Circle({ 1.25f, 0.22f }, 0.11f, Color::Rgba8(255, 214, 60));
    // The sea.
    p.RoundRect({ 0, 0.72f }, { 1.5f, 1 }, 0.1f, Color::Rgba8(40, 120, 210));
    for (int i = 0; i < 6; ++i)
    {
        // Angles from 200 to 340 trace the top of each circle, giving a wave crest. Centres are
        // 0.26 apart, from 0.14 to 1.44, which spreads six crests over the full width.
        p.Arc({ 0.14f + static_cast<float>(i) * 0.26f, 0.76f }, 0.09f, 200, 340, 0.02f,
              Color::Rgba8(200, 235, 255));
    }
    // The ship: hull, mast, sail with a skull, flag.
    const Color wood = Color::Rgba8(150, 86, 40);
    // The hull ends at y 0.78 while the sea starts at 0.72. Being drawn after the water and the
    // crests, it stands in front of them.
    p.Polygon({ { 0.38f, 0.6f }, { 1.12f, 0.6f }, { 1.0f, 0.78f }, { 0.5f, 0.78f } }, wood);
    p.RoundRect({ 0.38f, 0.6f }, { 1.12f, 0.64f }, 0.01f, Darker(wood, 0.3f));
    p.Line({ 0.75f, 0.12f }, { 0.75f, 0.6f }, 0.03f, Darker(wood, 0.2f));
    // The sail hides the mast between y 0.18 and 0.52, leaving a piece visible above and below.
    p.Polygon({ { 0.55f, 0.18f }, { 0.95f, 0.18f }, { 0.98f, 0.52f }, { 0.52f, 0.52f } },
              Color::Rgba8(250, 246, 236));
    p.Circle({ 0.75f, 0.32f }, 0.06f, kInk);
    p.Line({ 0.68f, 0.42f }, { 0.82f, 0.46f }, 0.022f, kInk);
    p.Line({ 0.68f, 0.46f }, { 0.82f, 0.42f }, 0.022f, kInk);
    p.Polygon({ { 0.76f, 0.1f }, { 0.9f, 0.13f }, { 0.76f, 0.16f } }, Color::Rgba8(220, 40, 50));
    return p.ToSprite("theme-pirate");
}

// Uses the same 1.5 by 1 canvas as the other theme cards. The hill is an ellipse centred below the
// bottom edge, so that only its upper part shows, and the walls run down to y 0.84, past the
// hill's outline, so the castle doesn't float.
engine::Sprite KingdomCard()
{
    VectorPicture p(384, 256);
    p.RoundRect({ 0, 0 }, { 1.5f, 1 }, 0.1f, Color::Rgba8(180, 220, 255));
    p.Ellipse({ 0.75f, 1.05f }, { 0.95f, 0.3f }, Color::Rgba8(110, 190, 90));
    const Color stone = Color::Rgba8(196, 190, 210);
    const Color roof = Color::Rgba8(90, 80, 200);
    // Two towers and the keep.
    p.RoundRect({ 0.4f, 0.36f }, { 0.56f, 0.84f }, 0.01f, stone);
    p.RoundRect({ 0.94f, 0.36f }, { 1.1f, 0.84f }, 0.01f, stone);
    p.RoundRect({ 0.54f, 0.48f }, { 0.96f, 0.84f }, 0.01f, Darker(stone, 0.08f));
    p.Polygon({ { 0.38f, 0.36f }, { 0.48f, 0.14f }, { 0.58f, 0.36f } }, roof);
    p.Polygon({ { 0.92f, 0.36f }, { 1.02f, 0.14f }, { 1.12f, 0.36f } }, roof);
    for (int i = 0; i < 4; ++i)
    {
        // Battlements 0.06 wide with gaps of 0.05, from x 0.56 to 0.95 on a keep spanning 0.54 to
        // 0.96. They overlap its top by 0.01 in the same shade, which hides the joint; a change to
        // the keep's colour has to be made here too.
        p.RoundRect({ 0.56f + static_cast<float>(i) * 0.11f, 0.42f },
                    { 0.62f + static_cast<float>(i) * 0.11f, 0.49f }, 0.005f, Darker(stone, 0.08f));
    }
    p.Line({ 0.48f, 0.14f }, { 0.48f, 0.05f }, 0.012f, kInk);
    p.Polygon({ { 0.48f, 0.05f }, { 0.58f, 0.08f }, { 0.48f, 0.11f } }, Color::Rgba8(230, 40, 60));
    p.Line({ 1.02f, 0.14f }, { 1.02f, 0.05f }, 0.012f, kInk);
    p.Polygon({ { 1.02f, 0.05f }, { 1.12f, 0.08f }, { 1.02f, 0.11f } }, Color::Rgba8(230, 40, 60));
    // The door and windows.
    p.RoundRect({ 0.68f, 0.64f }, { 0.82f, 0.84f }, 0.07f, Color::Rgba8(130, 80, 40));
    // The corner radius of 0.03 is half the window's width, which rounds its ends completely. The
    // door does the same with 0.07 on a width of 0.14.
    p.RoundRect({ 0.45f, 0.5f }, { 0.51f, 0.6f }, 0.03f, kInk);
    p.RoundRect({ 0.99f, 0.5f }, { 1.05f, 0.6f }, 0.03f, kInk);
    return p.ToSprite("theme-kingdom");
}

// The lion is centred on x 0.75 and painted from the outside in: mane, ears, face, then the
// details.
engine::Sprite AnimalCard()
{
    VectorPicture p(384, 256);
    p.RoundRect({ 0, 0 }, { 1.5f, 1 }, 0.1f, Color::Rgba8(255, 226, 150));
    // Jungle leaves at the sides.
    const Color leaf = Color::Rgba8(70, 160, 80);
    p.Ellipse({ 0.12f, 0.3f }, { 0.18f, 0.1f }, leaf);
    p.Ellipse({ 0.1f, 0.62f }, { 0.16f, 0.09f }, Darker(leaf, 0.15f));
    p.Ellipse({ 1.38f, 0.34f }, { 0.18f, 0.1f }, leaf);
    p.Ellipse({ 1.4f, 0.68f }, { 0.16f, 0.09f }, Darker(leaf, 0.15f));
    p.Ellipse({ 0.75f, 1.02f }, { 0.8f, 0.18f }, Color::Rgba8(150, 200, 90));
    // A lion's face: mane, face, ears, eyes, nose, mouth.
    const Color mane = Color::Rgba8(210, 120, 40);
    const Color face = Color::Rgba8(250, 196, 80);
    for (int i = 0; i < 12; ++i)
    {
        // 0.5236 radians is a twelfth of a turn, so twelve discs close the ring. Neighbouring
        // centres are about 0.12 apart and each disc is 0.2 wide, so they overlap into a scalloped
        // edge; the larger disc after the loop fills the middle.
        const float a = static_cast<float>(i) * 0.5236f;
        p.Circle({ 0.75f + std::cos(a) * 0.24f, 0.52f + std::sin(a) * 0.24f }, 0.1f, mane);
    }
    p.Circle({ 0.75f, 0.52f }, 0.26f, mane);
    p.Circle({ 0.58f, 0.34f }, 0.06f, face);
    p.Circle({ 0.92f, 0.34f }, 0.06f, face);
    p.Circle({ 0.75f, 0.54f }, 0.2f, face);
    p.Circle({ 0.68f, 0.49f }, 0.03f, kInk);
    p.Circle({ 0.82f, 0.49f }, 0.03f, kInk);
    p.Ellipse({ 0.75f, 0.62f }, { 0.08f, 0.06f }, Color::Rgba8(255, 236, 200));
    p.Polygon({ { 0.72f, 0.58f }, { 0.78f, 0.58f }, { 0.75f, 0.62f } }, Color::Rgba8(120, 60, 40));
    // The two arcs mirror each other around x 0.75. The left one starts at 0 degrees and the right
    // one ends at 180, both at the point (0.75, 0.63), so they meet under the nose.
    p.Arc({ 0.72f, 0.63f }, 0.03f, 0, 160, 0.012f, kInk);
    p.Arc({ 0.78f, 0.63f }, 0.03f, 20, 180, 0.012f, kInk);
    return p.ToSprite("theme-animal");
}

} // namespace

// The first call paints all six, and later calls return the same vector, so references to its
// elements stay valid while the program runs. A new character needs kCharacterCount changed as
// well, and reordering would give existing picture indices another face.
const std::vector<engine::Sprite>& Characters()
{
    static const std::vector<engine::Sprite> characters { Mermaid(), PirateBaby(), King(),
                                                          Monkey(),  Princess(),   PirateDad() };
    return characters;
}

// The cards stand in the order of the Theme values, which serve directly as the index.
const engine::Sprite& ThemeCard(Theme theme)
{
    static const std::array<engine::Sprite, 3> cards { PirateCard(), KingdomCard(), AnimalCard() };
    const auto index = static_cast<size_t>(theme);
    // A value outside the three cards falls back to the first one. The conversion to size_t turns
    // a negative value into a huge one, so this single comparison covers both ends.
    return cards[index < cards.size() ? index : 0];
}

const engine::Sprite& Lock()
{
    static const engine::Sprite lock = [] {
        VectorPicture p(128, 128);
        // The shackle's half circle ends at x 0.3 and 0.7 on y 0.42, exactly where the two
        // straight legs begin. The legs run on to 0.5 and the body, drawn after them from 0.46,
        // hides their ends.
        p.Arc({ 0.5f, 0.42f }, 0.2f, 180, 360, 0.09f, Color::Rgba8(150, 150, 165));
        p.Line({ 0.3f, 0.42f }, { 0.3f, 0.5f }, 0.09f, Color::Rgba8(150, 150, 165));
        p.Line({ 0.7f, 0.42f }, { 0.7f, 0.5f }, 0.09f, Color::Rgba8(150, 150, 165));
        p.RoundRect({ 0.2f, 0.46f }, { 0.8f, 0.9f }, 0.08f, Color::Rgba8(255, 190, 40));
        p.RoundRect({ 0.2f, 0.82f }, { 0.8f, 0.9f }, 0.04f, Color::Rgba8(220, 150, 20));
        p.Circle({ 0.5f, 0.62f }, 0.06f, kInk);
        p.Polygon({ { 0.47f, 0.63f }, { 0.53f, 0.63f }, { 0.55f, 0.76f }, { 0.45f, 0.76f } }, kInk);
        return p.ToSprite("lock");
    }();
    return lock;
}

const engine::Sprite& Tick()
{
    static const engine::Sprite tick = [] {
        VectorPicture p(128, 128);
        p.Circle({ 0.5f, 0.5f }, 0.48f, kWhite);
        p.Circle({ 0.5f, 0.5f }, 0.42f, Color::Rgba8(60, 180, 90));
        // Both strokes share the point (0.45, 0.67) and the same width, which joins them into one
        // tick.
        p.Line({ 0.3f, 0.52f }, { 0.45f, 0.67f }, 0.11f, kWhite);
        p.Line({ 0.45f, 0.67f }, { 0.72f, 0.34f }, 0.11f, kWhite);
        return p.ToSprite("tick");
    }();
    return tick;
}

const engine::Sprite& SisterApp()
{
    static const engine::Sprite viewer = [] {
        // Twice as wide as tall: x runs to 2.
        VectorPicture p(320, 160);
        const Color purple = Color::Rgba8(126, 87, 194);
        const Color strap = Color::Rgba8(94, 60, 160);
        const Color lens = Color::Rgba8(92, 200, 214);
        const Color star = Color::Rgba8(255, 196, 0);
        // The strap is drawn before the body, so only its two ends stick out at the sides.
        p.RoundRect({ 0.12f, 0.36f }, { 1.88f, 0.5f }, 0.06f, strap);
        p.RoundRect({ 0.42f, 0.16f }, { 1.58f, 0.84f }, 0.2f, purple);
        p.RoundRect({ 0.46f, 0.2f }, { 1.54f, 0.36f }, 0.12f, Color::Rgba8(160, 125, 220));
        for (float x : { 0.74f, 1.26f })
        {
            p.Circle({ x, 0.52f }, 0.19f, kWhite);
            p.Circle({ x, 0.52f }, 0.15f, lens);
            p.Circle({ x - 0.05f, 0.46f }, 0.045f, kWhite);
        }
        // The nose notch.
        p.Ellipse({ 1.0f, 0.86f }, { 0.1f, 0.08f }, kWhite);
        // The entries are the centre and size of each star. All the numbers need the `f` suffix: a
        // mixed tuple type would stop the list from compiling.
        for (const auto& [x, y, r] :
             { std::tuple { 0.18f, 0.16f, 0.07f }, std::tuple { 1.84f, 0.14f, 0.06f },
               std::tuple { 1.8f, 0.82f, 0.05f }, std::tuple { 0.22f, 0.8f, 0.045f } })
        {
            // Eight corners alternate between tips at 1.6 r on the axes and inner corners at 0.45
            // r on the diagonals, giving a four-pointed star. For r = 0.07 the tips reach 0.112
            // from the centre, so the star at x 0.18 spans 0.068 to 0.292 and stays inside the
            // picture.
            p.Polygon({ { x, y - r * 1.6f },
                        { x + r * 0.45f, y - r * 0.45f },
                        { x + r * 1.6f, y },
                        { x + r * 0.45f, y + r * 0.45f },
                        { x, y + r * 1.6f },
                        { x - r * 0.45f, y + r * 0.45f },
                        { x - r * 1.6f, y },
                        { x - r * 0.45f, y - r * 0.45f } },
                      star);
        }
        return p.ToSprite("sister-app");
    }();
    return viewer;
}

const engine::Sprite& EditIcon()
{
    static const engine::Sprite icon = [] {
        VectorPicture p(96, 96);
        p.Circle({ 0.5f, 0.5f }, 0.48f, Color::Rgba8(255, 152, 0));
        p.Line({ 0.32f, 0.68f }, { 0.66f, 0.34f }, 0.16f, kWhite);
        // Overlaps the upper end of the white shaft at the same width, so the pencil seems to end
        // in a pink rubber.
        p.Line({ 0.62f, 0.38f }, { 0.68f, 0.32f }, 0.16f, Color::Rgba8(255, 120, 140));
        p.Polygon({ { 0.22f, 0.78f }, { 0.27f, 0.6f }, { 0.4f, 0.73f } }, kInk);
        return p.ToSprite("edit");
    }();
    return icon;
}

const engine::Sprite& RemoveIcon()
{
    static const engine::Sprite icon = [] {
        VectorPicture p(96, 96);
        p.Circle({ 0.5f, 0.5f }, 0.48f, Color::Rgba8(204, 41, 56));
        p.RoundRect({ 0.3f, 0.36f }, { 0.7f, 0.78f }, 0.05f, kWhite);
        p.RoundRect({ 0.24f, 0.26f }, { 0.76f, 0.33f }, 0.03f, kWhite);
        p.RoundRect({ 0.42f, 0.2f }, { 0.58f, 0.28f }, 0.03f, kWhite);
        for (float x : { 0.41f, 0.5f, 0.59f })
        {
            // The grooves repeat the disc's colour to look cut out of the white bin, so the two
            // colours have to change together.
            p.Line({ x, 0.44f }, { x, 0.7f }, 0.04f, Color::Rgba8(204, 41, 56));
        }
        return p.ToSprite("remove");
    }();
    return icon;
}

engine::Sprite ButtonFace(engine::Vector2 size, engine::Color fill)
{
    // Many buttons share a face: each is painted once per process.
    static std::map<std::tuple<int, int, uint32_t>, engine::Sprite> painted;
    // Packs the colour as red, green, blue, alpha from the highest byte down: an opaque (76, 175,
    // 80) gives 0x4CAF50FF. Alpha is part of the key, so a translucent face never stands in for an
    // opaque one.
    const uint32_t colour = static_cast<uint32_t>(fill.R8()) << 24 | static_cast<uint32_t>(fill.G8()) << 16 |
                            static_cast<uint32_t>(fill.B8()) << 8 | fill.A8();
    // Sizes are cut to whole units: widths of 130.2 and 130.9 share one entry, painted for
    // whichever came first. Entries are never removed, so a size or colour that changes every
    // frame would keep adding pictures.
    const auto key = std::make_tuple(static_cast<int>(size.x), static_cast<int>(size.y), colour);
    if (auto found = painted.find(key); found != painted.end())
    {
        return found->second;
    }
    // Painted at its size on the reference screen (at most 256 pixels high), so that its corners
    // stay smooth; the corners are the same size on every button.
    const float height = std::clamp(size.y, 32.0f, 256.0f);
    // Zero or negative heights take an aspect of 1 instead of dividing by zero. A 600 by 300
    // button has aspect 2 and height 256, so it is painted at 512 by 256.
    const float aspect = size.y > 0 ? size.x / size.y : 1;
    VectorPicture p(static_cast<int>(height * aspect), static_cast<int>(height));
    // Divides 28 canvas units by the button's real height, not the clamped one, because the
    // picture is stretched to that size. At height 100 this gives 0.28. Below 56 units the cap of
    // 0.5 takes over and the ends become half circles.
    const float radius = std::min(28.0f / std::max(size.y, 1.0f), 0.5f);
    // The lower edge is 8 canvas units, capped at a tenth of the height, which takes effect on
    // buttons lower than 80 units.
    const float edge = std::min(8.0f / std::max(size.y, 1.0f), 0.1f);
    // The darker plate sits lower by `edge` and the face covers all but its bottom strip. Swapping
    // these two calls would put the dark strip at the top.
    p.RoundRect({ 0, edge }, { aspect, 1 }, radius, Darker(fill, 0.25f));
    p.RoundRect({ 0, 0 }, { aspect, 1 - edge }, radius, fill);
    // The map keeps its own Sprite, and the caller receives a copy of it.
    return painted.emplace(key, p.ToSprite("button")).first->second;
}

const engine::Sprite& Flag(LanguageType language)
{
    // Two units of height make a flag's pixel grid land on whole pixels: 48 x 32.
    constexpr float kWide = 1.5f;
    const auto paint = [](LanguageType which) {
        VectorPicture p(48, 32);
        // With one unit equal to 32 pixels, Spain's bands change at pixels 8 and 24, and each
        // French band is 16 pixels wide. English leaves the switch and is painted below, as is any
        // value without a case.
        switch (which)
        {
        case LanguageType::Espanol:
            p.RoundRect({ 0, 0 }, { kWide, 1 }, 0, Color::Rgba8(198, 11, 30));
            p.RoundRect({ 0, 0.25f }, { kWide, 0.75f }, 0, Color::Rgba8(255, 196, 0));
            return p.ToSprite("flag-es");
        case LanguageType::French:
            p.RoundRect({ 0, 0 }, { 0.5f, 1 }, 0, Color::Rgba8(0, 35, 149));
            p.RoundRect({ 0.5f, 0 }, { 1, 1 }, 0, kWhite);
            p.RoundRect({ 1, 0 }, { kWide, 1 }, 0, Color::Rgba8(237, 41, 57));
            return p.ToSprite("flag-fr");
        case LanguageType::English:
            break;
        }
        const Color red = Color::Rgba8(206, 17, 36);
        p.RoundRect({ 0, 0 }, { kWide, 1 }, 0, kWhite);
        // Pixels 21 to 27 of 48 across and, in the next call, 13 to 19 of 32 down: both bars are 6
        // pixels thick and exactly centred.
        p.RoundRect({ 21.0f / 32, 0 }, { 27.0f / 32, 1 }, 0, red);
        p.RoundRect({ 0, 13.0f / 32 }, { kWide, 19.0f / 32 }, 0, red);
        return p.ToSprite("flag-en");
    };
    static const std::array<engine::Sprite, 3> flags { paint(LanguageType::English),
                                                       paint(LanguageType::Espanol),
                                                       paint(LanguageType::French) };
    // Maps languages to positions by name, so the array doesn't depend on the numbering of
    // LanguageType. Its order must match the indices returned here, and an unknown value gets the
    // English flag.
    switch (language)
    {
    case LanguageType::Espanol:
        return flags[1];
    case LanguageType::French:
        return flags[2];
    case LanguageType::English:
        break;
    }
    return flags[0];
}

// Nothing is kept between calls, so each one paints a new picture; a caller that needs the cross
// repeatedly should hold on to the Sprite.
engine::Sprite Close(engine::Color ink)
{
    VectorPicture p(32, 32);
    // The strokes are 3 pixels wide on the 32-pixel canvas.
    p.Line({ 0.28f, 0.28f }, { 0.72f, 0.72f }, 3.0f / 32, ink);
    p.Line({ 0.72f, 0.28f }, { 0.28f, 0.72f }, 3.0f / 32, ink);
    return p.ToSprite("close");
}

} // namespace MenuPictures
