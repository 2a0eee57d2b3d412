#pragma once

namespace platform {

// The screen as the host reports it: size in pixels and density (the board picks its phone or
// tablet layout from the diagonal), and the game's request to keep the screen awake.
class Display {
public:
    int widthPixels = 1080;
    int heightPixels = 1920;
    float dpi = 420;
    bool keepScreenAwake = false;

    // A typical phone (5.2 inch) and a typical tablet (12.6 inch), for hosts without a screen.
    static Display Phone() { return Display{}; }
    static Display Tablet() {
        Display d;
        d.widthPixels = 1600;
        d.heightPixels = 2560;
        d.dpi = 240;
        return d;
    }
};

}  // namespace platform
