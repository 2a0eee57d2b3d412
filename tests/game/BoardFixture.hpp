#pragma once

#include <string>

#include "GameFixture.hpp"
#include "core/Cell.hpp"
#include "core/CellItem.hpp"
#include "core/Clicker.hpp"
#include "core/CratesManager.hpp"
#include "core/GameManager.hpp"
#include "core/Map.hpp"
#include "core/Minion.hpp"
#include "core/MinionsManager.hpp"
#include "platform/Display.hpp"
#include "scenes/GameScene.hpp"

// The whole game scene on a phone (or a tablet), stepped at 40 frames per second. Drags go
// through the scene's input like a finger's.
struct BoardFixture : GameFixture {
    platform::Display display;

    explicit BoardFixture(platform::Display screen = platform::Display::Phone()) : display(screen) {
        services.display = &display;
        scenes::BuildGameScene(scene);
        Frames(1);  // every component has started
    }

    Map& map() { return *scene.Get<Map>(); }
    MinionsManager& minions() { return *scene.Get<MinionsManager>(); }
    GameManager& wallet() { return *scene.Get<GameManager>(); }
    Clicker& clicker() { return *scene.Get<Clicker>(); }
    CratesManager& crates() { return *scene.Get<CratesManager>(); }
    Cell& cell(int i) { return *map().CellAt(i); }
    double base(int level) { return wallet().Math().GetCoinsAmountMinionProduce(level); }

    Minion* minionIn(int i) { return dynamic_cast<Minion*>(cell(i).Item()); }
    int levelIn(int i) {
        CellItem* item = cell(i).Item();
        return item ? item->ItemLevel() : -1;
    }
    std::string kindIn(int i) {
        CellItem* item = cell(i).Item();
        return item ? std::string(item->ItemKind()) : "none";
    }

    // Places a minion as a drop does and lets it land in the next frame.
    void Spawn(int level, int i) {
        minions().SpawnMinionExecute(cell(i), level, 0.f);
        Frames(1);
    }

    engine::Vec2 Centre(int i) { return cell(i).GetNode()->WorldRect().Center(); }

    // Press on one cell, move over a few frames, release on another.
    void Drag(int from, int to) {
        engine::Vec2 a = Centre(from), b = Centre(to);
        scene.Events().PointerDown(0, a);
        Frames(1);
        for (int step = 1; step <= 4; ++step) {
            scene.Events().PointerMove(0, a + (b - a) * (static_cast<float>(step) / 4));
            Frames(1);
        }
        scene.Events().PointerUp(0, b);
        Frames(1);
    }
};
