#pragma once

#include <string>

#include "render/Painter.hpp"

namespace render {

// The interface's pictures: backgrounds, bars, panels, buttons and icons, and the placeholder
// for a sprite name nobody declared. Each fills the painter's whole bitmap.
enum class ButtonColour { Blue, Green, Gray, Purple, Dim };
enum class ButtonMark { None, Coin, Gem, Video };

class UiArt {
public:
    static void Background(Painter& p, bool splash);
    static void TopBar(Painter& p);
    static void CounterFrame(Painter& p);
    static void Panel(Painter& p, bool dark);
    static void Backdrop(Painter& p);  // the dimmer behind a full-screen panel
    // A button face; `dark` for a held button, `outlined` for the chosen one of a group.
    static void Button(Painter& p, ButtonColour colour, ButtonMark mark = ButtonMark::None, bool dark = false,
                       bool outlined = false);
    static Rgba ButtonFace(ButtonColour colour);
    // Where the currency mark of a w x h button ends (pixels from its left edge).
    static float ButtonMarkRight(float w, float h);
    static void Switch(Painter& p, const std::string& name, bool on);
    static void Row(Painter& p);
    static void Bell(Painter& p);
    static void UpgradeIcon(Painter& p, const std::string& name);
    static void Coin(Painter& p);
    static void Gem(Painter& p);
    static void StarIcon(Painter& p);
    static void Close(Painter& p);
    static void Gear(Painter& p);
    static void Lock(Painter& p);
    static void Ticket(Painter& p);
    static void Hand(Painter& p);
    static void Check(Painter& p);
    static void Plus(Painter& p);
    // A feature's round icon (or a bonus box's bubble) with the glyph its name asks for.
    static void GenericIcon(Painter& p, const std::string& name);
    static void Arrow(Painter& p);       // the swinging multiplier arrow
    static void ArrowScale(Painter& p);  // the fan it swings over (its angle from the box)
    static void ArrowZone(Painter& p);   // one zone of the fan, white, to be tinted
    static void OpaqueBackdrop(Painter& p);  // covers the game entirely (the video screen)
    static void Tile(Painter& p, const std::string& name);
    static void Placeholder(Painter& p);  // a sprite name nobody declared

    static float NameHue(const std::string& name);  // a stable hue for any name
};

}  // namespace render
