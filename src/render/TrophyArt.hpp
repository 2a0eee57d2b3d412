#pragma once

#include "render/Painter.hpp"

namespace render {

// The pictures of the long-term panels: the achievements' cups, the collection's book, the daily
// reward's calendar and the shop's cart, each filling the painter's whole bitmap.
class TrophyArt {
public:
    enum class Metal { Bronze, Silver, Gold };
    static void Cup(Painter& p, Metal metal);
    static void Book(Painter& p);
    static void Calendar(Painter& p);
    static void Cart(Painter& p);
    static void Question(Painter& p);  // the mark on a day still to come
};

}  // namespace render
