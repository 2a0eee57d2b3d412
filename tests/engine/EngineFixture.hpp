/*
 * Builds a log, services that point at it and a scene on top, in that member order because each is
 * constructed from the one before.
 */
#pragma once

#include "engine/Log.hpp"
#include "engine/Scene.hpp"
#include "platform/Services.hpp"

// A scene with no outside services, stepped by hand.
struct EngineFixture {
    engine::Log log;
    platform::Services services;
    engine::Scene scene;

    EngineFixture() : services(MakeServices(log)), scene("test", 1, services, 7) {}

    void Frames(int n, double dt = 0.25) {
        for (int i = 0; i < n; ++i) scene.Tick(dt);
    }

private:
    static platform::Services MakeServices(engine::Log& log) {
        platform::Services s;
        s.log = &log;
        return s;
    }
};
