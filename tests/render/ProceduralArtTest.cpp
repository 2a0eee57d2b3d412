/*
 * Checks the pictures that are painted by code from a sprite name, along with the minion designs
 * and the block font. Pictures are compared by a hash of their pixels and judged by how much they
 * cover, so the tests can tell same from different without stored images. Painting a name directly
 * gives a new bitmap of exactly the size asked for, while an art object caches bitmaps and may
 * answer with a nearby size at first.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "render/BlockFont.hpp"
#include "render/MinionArt.hpp"
#include "render/ProceduralArt.hpp"

namespace {

using render::Bitmap;
using render::ProceduralArt;

// Pixels with an alpha of 32 or less do not count, so faint edges add nothing to the area.
int Covered(const Bitmap& b) {
    int n = 0;
    for (std::uint32_t p : b.pixels) n += render::PixelA(p) > 32;
    return n;
}

// Mixes in the pixels one after another, so their order matters, and the product wraps round at 64
// bits. Width and height are not part of the hash, so compare only pictures painted at the same
// size.
std::uint64_t Fingerprint(const Bitmap& b) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint32_t p : b.pixels) h = (h ^ p) * 1099511628211ull;
    return h;
}

TEST(ProceduralArt, EveryDeclaredSpriteAndAnyOtherNameHasAPicture) {
    auto names = ProceduralArt::KnownSprites();
    names.push_back("some_sprite_nobody_drew");  // the placeholder
    for (const std::string& name : names) {
        Bitmap b = ProceduralArt::Paint(name, 64, 48);
        EXPECT_EQ(b.width, 64) << name;
        EXPECT_EQ(b.height, 48) << name;
        // 64 x 48 / 20 comes to 153 pixels, enough to rule out an empty or nearly empty picture.
        EXPECT_GT(Covered(b), 64 * 48 / 20) << name;
    }
}

TEST(ProceduralArt, NamesAreExactAndTheGrayButtonIsAButton) {
    // Two names may share one picture: these must match pixel for pixel.
    EXPECT_EQ(Fingerprint(ProceduralArt::Paint("button_close", 40, 40)), Fingerprint(ProceduralArt::Paint("icon_close", 40, 40)));
    EXPECT_NE(Fingerprint(ProceduralArt::Paint("cell_glow", 40, 40)), Fingerprint(ProceduralArt::Paint("cell", 40, 40)));
    // A near miss is not a picture of the family it resembles.
    for (const char* miss : {"cell_glowing", "MinionSprite_12", "minion_", "minion_12x", "badge_-1", "Cell"}) {
        // These differ from declared names by a suffix, a missing or negative number, or a capital
        // letter. Each must be undeclared and get the same placeholder as a name that resembles
        // nothing.
        EXPECT_FALSE(ProceduralArt::Declared(miss)) << miss;
        EXPECT_EQ(Fingerprint(ProceduralArt::Paint(miss, 40, 40)), Fingerprint(ProceduralArt::Paint("nobody_drew_this", 40, 40)))
            << miss;
    }
    // "gray" holds "ray": the unaffordable buy button is a button face, not the rays.
    const Bitmap gray = ProceduralArt::Paint("btn_buy_coins_gray", 120, 60);
    EXPECT_NE(Fingerprint(gray), Fingerprint(ProceduralArt::Paint("rays", 120, 60)));
    EXPECT_NE(Fingerprint(gray), Fingerprint(ProceduralArt::Paint("btn_buy_coins_green", 120, 60)));
    // At least 5400 of the 7200 pixels must be covered, as a button face would be.
    EXPECT_GT(Covered(gray), 120 * 60 * 3 / 4);
}

TEST(ProceduralArt, TwelveBadgeColoursRepeatEveryTwelveLevels) {
    std::set<std::uint64_t> seen;
    for (int i = 0; i < 12; ++i) seen.insert(Fingerprint(ProceduralArt::Paint("badge_" + std::to_string(i), 32, 32)));
    EXPECT_EQ(seen.size(), 12u);
    EXPECT_EQ(Fingerprint(ProceduralArt::Paint("badge_12", 32, 32)), Fingerprint(ProceduralArt::Paint("badge_0", 32, 32)));
    // The number counts modulo 12: 23 gives 11, just as 12 gives 0.
    EXPECT_EQ(Fingerprint(ProceduralArt::Paint("badge_23", 32, 32)), Fingerprint(ProceduralArt::Paint("badge_11", 32, 32)));
}

TEST(MinionArt, EachOfThe505LevelsHasItsOwnPicture) {
    std::set<std::string> designs;
    std::set<std::uint64_t> pictures;
    for (int level = 0; level < render::MinionArt::kLevels; ++level) {
        // Both the design and its painted picture are collected, since two different designs could
        // still look alike at 40 x 40.
        designs.insert(render::MinionArt::DesignOf(level).Signature());
        pictures.insert(Fingerprint(ProceduralArt::Paint("minion_" + std::to_string(level), 40, 40)));
    }
    // The number is written out, so changing kLevels fails here until this test is changed too.
    EXPECT_EQ(designs.size(), 505u);
    EXPECT_EQ(pictures.size(), 505u);
    // Beyond the top level the top design stands.
    EXPECT_EQ(render::MinionArt::DesignOf(9999).Signature(), render::MinionArt::DesignOf(504).Signature());
}

TEST(MinionArt, DesignsGrowMoreElaborateWithTheLevel) {
    // Starts below zero so that level 0 passes with no ornaments. Neighbouring levels may have
    // equally many, but the count may not fall.
    int previous = -1;
    for (int level = 0; level < render::MinionArt::kLevels; ++level) {
        int ornaments = render::MinionArt::DesignOf(level).ornaments;
        EXPECT_GE(ornaments, previous) << level;
        previous = ornaments;
    }
    EXPECT_EQ(render::MinionArt::DesignOf(0).ornaments, 0);
    EXPECT_GE(render::MinionArt::DesignOf(504).ornaments, 12);
    // More of the picture is covered at the top than at the start.
    EXPECT_GT(Covered(ProceduralArt::Paint("minion_504", 64, 64)), Covered(ProceduralArt::Paint("minion_0", 64, 64)));
}

TEST(ProceduralArt, CachesSpritesAndPaintsAChangingSizeOnlyOnceItSettles) {
    ProceduralArt art;
    const Bitmap& a = art.Get("cell", 100, 100);
    // Comparing addresses shows that the second request returns the cached bitmap and not an equal
    // new one.
    EXPECT_EQ(&a, &art.Get("cell", 100, 100));
    // A size that has just appeared (a scale tween) is served from a nearby painted size...
    const Bitmap& moving = art.Get("minion_3", 101, 101);
    EXPECT_EQ(moving.width, 102);
    // ...until it has been asked for a few times.
    art.Get("minion_3", 101, 101);
    // The third request for this size is the first that has to return it exactly.
    EXPECT_EQ(art.Get("minion_3", 101, 101).width, 101);
}

TEST(BlockFont, DrawsEveryCharacterItKnowsAndBoxesTheRest) {
    render::BlockFont font;
    auto one = font.Rasterise("8", 20, false);
    auto three = font.Rasterise("888", 20, false);
    // Asks only for more than double the width, so the test does not depend on the exact spacing
    // between characters.
    EXPECT_GT(three.mask.width, 2 * one.mask.width);
    int lit = 0;
    for (auto a : one.mask.alpha) lit += a > 128;
    EXPECT_GT(lit, 20);
    // The character is three bytes long in UTF-8. A box for each byte would be wider than the
    // single "8" it is compared with.
    auto unknown = font.Rasterise("\xE2\x82\xAC", 20, false);  // the euro sign: one box
    EXPECT_EQ(unknown.mask.width, one.mask.width);
}

}  // namespace
