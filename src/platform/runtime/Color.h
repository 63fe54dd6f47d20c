/*
 * Holds a colour as four floats and converts it to and from 8-bit channels and hex text. Nothing
 * clamps the floats when they are set or multiplied; values outside 0..1 are cut only when a
 * channel is read as a byte.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// A colour with straight (not premultiplied) alpha, each channel 0..1.
struct Color
{
    // The default is opaque white, which leaves a colour unchanged when multiplied with it.
    float r { 1 };
    float g { 1 };
    float b { 1 };
    float a { 1 };

    static constexpr Color White() { return { 1, 1, 1, 1 }; }
    static constexpr Color Black() { return { 0, 0, 0, 1 }; }
    static constexpr Color Clear() { return { 0, 0, 0, 0 }; }
    static constexpr Color Rgba8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
    {
        return { r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f };
    }
    // "#RRGGBB" or "#RRGGBBAA" (the hash is optional); empty for anything else.
    static std::optional<Color> FromHex(std::string_view hex);

    // Channel by channel, as a tint multiplies what it tints.
    Color operator*(Color o) const { return { r * o.r, g * o.g, b * o.b, a * o.a }; }
    // Replaces the alpha rather than scaling it.
    Color WithAlpha(float alpha) const { return { r, g, b, alpha }; }
    // Compares floats exactly, so colours that round to the same bytes can still differ.
    bool operator==(const Color&) const = default;
    // 0..255 per channel, rounded and clamped.
    uint8_t R8() const { return To8(r); }
    uint8_t G8() const { return To8(g); }
    uint8_t B8() const { return To8(b); }
    uint8_t A8() const { return To8(a); }

private:
    static constexpr uint8_t To8(float v)
    {
        // Adding 0.5 before the cast truncates rounds to the nearest step: 0.5 becomes 127.5, then
        // 128. The end checks keep the cast within 0..255.
        return static_cast<uint8_t>(v <= 0 ? 0 : v >= 1 ? 255 : static_cast<int>(v * 255.0f + 0.5f));
    }
};

inline std::optional<Color> Color::FromHex(std::string_view hex)
{
    if (!hex.empty() && hex.front() == '#')
    {
        hex.remove_prefix(1);
    }
    if (hex.size() != 6 && hex.size() != 8)
    {
        return std::nullopt;
    }
    // Alpha starts at 255, so six digits give an opaque colour.
    uint8_t bytes[4] { 0, 0, 0, 255 };
    for (size_t i = 0; i < hex.size(); ++i)
    {
        char c = hex[i];
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0)
        {
            return std::nullopt;
        }
        // The first digit of a pair fills the high four bits and the second the low four: "D6"
        // gives 13 << 4 = 208, then 208 | 6 = 214.
        bytes[i / 2] = static_cast<uint8_t>(i % 2 == 0 ? digit << 4 : bytes[i / 2] | digit);
    }
    return Rgba8(bytes[0], bytes[1], bytes[2], bytes[3]);
}

} // namespace engine
