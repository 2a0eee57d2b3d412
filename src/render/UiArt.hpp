#pragma once

#include <string>

#include "render/Painter.hpp"

namespace render {

// The interface's pictures: backgrounds, bars, panels, buttons and icons, and the fallback tile
// for a sprite name nobody drew. Each fills the painter's whole bitmap.
class UiArt {
public:
    static void Background(Painter& p, bool splash);
    static void TopBar(Painter& p);
    static void CounterFrame(Painter& p);
    static void Panel(Painter& p, bool dark);
    static void Backdrop(Painter& p);  // the dimmer behind a full-screen panel
    static void Button(Painter& p, const std::string& name);  // colour from a word in the name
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
    static void GenericIcon(Painter& p, const std::string& name);
    static void Tile(Painter& p, const std::string& name);

    static float NameHue(const std::string& name);  // a stable hue for any name
};

}  // namespace render
