#pragma once

// The tutorial's steps, stored as integers under "TutorialStep". Many features wait for Finished.
enum class TutorialStep : int {
    Welcome = 0,
    TapToOpenCrates = 1,
    LetsDoItAgain = 2,
    IdenticalCanBeMerged = 3,
    DisplayAnimation = 4,
    RepeatedlyTapDoDrop = 5,
    WaitingBeforeShop = 6,
    OpenTheShop = 7,
    UseYourCoins = 8,
    Finished = 9,
};
