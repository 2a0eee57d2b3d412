/*
 * Gives the tests a scene that holds the error panel and the NFT client, with a scripted network
 * and test services behind them. Time moves only when a test calls Frame or Run. A test issues a
 * call, supplies an answer, steps some frames and then looks at the effects.
 */
#pragma once

#include <cstdlib>
#include <string>

#include "engine/Log.hpp"
#include "engine/Scene.hpp"
#include "nft/BLOCKCHAIN.hpp"
#include "nft/ErrorPanel.hpp"
#include "nft/ServiceSettings.hpp"
#include "platform/MemoryPrefs.hpp"
#include "platform/Services.hpp"
#include "platform/http/ScriptedHttp.hpp"
#include "platform/secrets/SodiumSecretBox.hpp"

// Settings as a deployment would give them (values of our own, not the shipped file's).
inline Vantor::ServiceSettings TestSettings() {
    Vantor::ServiceSettings s;
    s.baseUrl = "https://orlo.test/api/v0.4";
    s.tenantId = "11111111-2222-3333-4444-555555555555";
    s.apiKey = "head.body.sig";
    s.priceUrl = "https://prices.test/";
    s.timeUrl = "https://time.test/";
    s.defaultProjectId = s.tenantId + "-1..1";
    s.fallbackCollectionAddress = "0xfallback";
    s.topUpTier = 1;
    s.topUpEth = "0.00043";
    // A first pause of up to 1 s, later ones capped at 8 s, five attempts in all; the retry tests
    // in BlockchainTest.cpp count on these numbers.
    s.retry = {1.0, 8.0, 5};
    return s;
}

// A game scene with the NFT client on a scripted network, stepped by hand.
struct NftFixture {
    // Members are built in this order: services takes the addresses of the four above it, the
    // scene uses services, and panel and client are created in the scene. Reordering them breaks
    // that chain.
    engine::Log log;
    platform::ScriptedHttp http;
    platform::MemoryPrefs prefs;
    platform::TestSecretBox secrets;
    platform::Services services;
    engine::Scene scene;
    Vantor::ErrorPanel& panel;
    Vantor::BLOCKCHAIN& client;

    explicit NftFixture(Vantor::ServiceSettings settings = TestSettings())
        : services(MakeServices(*this)),
          scene("test", 1, services, 7),
          panel(scene.Add<Vantor::ErrorPanel>()),
          client(scene.Add<Vantor::BLOCKCHAIN>(std::move(settings), 42)) {
        scene.Tick(0);
    }

    // One frame: answers arrive, then the scene runs (delayed re-issues included).
    void Frame(double dt = 0.1) {
        http.Poll();
        scene.Tick(dt);
    }
    void Run(double seconds, double dt = 0.1) {
        // Rounding can add a frame: ten steps of 0.1 sum to slightly less than 1, so Run(1) makes
        // 11 frames.
        for (double t = 0; t < seconds; t += dt) Frame(dt);
    }

private:
    static platform::Services MakeServices(NftFixture& f) {
        platform::Services s;
        s.log = &f.log;
        s.http = &f.http;
        s.prefs = &f.prefs;
        s.secrets = &f.secrets;
        return s;
    }
};

inline std::string Auth(const platform::HttpRequest& request) {
    for (const auto& [name, value] : request.headers)
        if (name == "Authorization") return value;
    return "<none>";
}

inline std::string SourceDir() {
    const char* dir = std::getenv("MW_SOURCE_DIR");
    return dir ? dir : ".";
}
