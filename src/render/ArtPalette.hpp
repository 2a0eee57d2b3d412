#pragma once

namespace render {

// The palette the painters use while a sprite is painted: the game's own, or the
// colour-blind-safe one (blue and orange in place of green and red, and a pattern on what is out
// of reach, so that no state is told by hue alone). ProceduralArt sets it around each painting.
class ArtPalette {
public:
    static bool ColourBlind() { return _colourBlind; }

    // Sets the palette for its lifetime, then puts the previous one back.
    class Scope {
    public:
        explicit Scope(bool colourBlind) : _previous(_colourBlind) { _colourBlind = colourBlind; }
        ~Scope() { _colourBlind = _previous; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        bool _previous;
    };

private:
    static inline bool _colourBlind = false;
};

}  // namespace render
