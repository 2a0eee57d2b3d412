// The three hosts wire their services through one builder: what they share comes from the
// player's choices, what differs is the host's own backends, handed through untouched.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/Log.hpp"
#include "platform/AdProvider.hpp"
#include "platform/Analytics.hpp"
#include "platform/Localisation.hpp"
#include "platform/MemoryPrefs.hpp"
#include "platform/RecordingAudio.hpp"
#include "platform/ServicesBuilder.hpp"
#include "platform/SettableClock.hpp"

namespace {

// Takes the source folder from the environment if it is set; otherwise it goes two levels up from
// this source file, out of tests/platform, so the result does not depend on the working directory
// there.
std::string AssetsFolder() {
    const char* root = std::getenv("MW_SOURCE_DIR");
    const std::filesystem::path repository =
        root ? std::filesystem::path(root) : std::filesystem::path(__FILE__).parent_path() / ".." / "..";
    return (repository / "assets").string();
}

}  // namespace

TEST(ServicesBuilder, JoinsTheChoicesWithTheHostsOwnBackends) {
    // The log and the backends are declared before the builder and the services, which hold
    // pointers to them, so they are destroyed last.
    engine::Log log;
    platform::MemoryPrefs prefs;
    platform::SettableClock clock;
    platform::RecordingAudio audio;
    // Every choice given here differs from a plain phone setup, so a choice that was dropped on
    // the way would show up below.
    platform::ServicesBuilder builder(log, {.assetsDir = AssetsFolder(),
                                            .device = "tablet",
                                            .simulateAds = true,
                                            .realTimeAds = false,
                                            .tutorialForNewPlayers = true,
                                            .configDocument = "{}",
                                            .configSource = "given.json"});
    // The host's part: pointers to its own backends and two addresses. The addresses are only
    // compared as text here, and no HTTP backend is given.
    platform::Services services = builder.Build({.prefs = &prefs,
                                                 .clock = &clock,
                                                 .audio = &audio,
                                                 .serviceUrl = "http://127.0.0.1:1",
                                                 .configUrl = "http://127.0.0.1:1/config.json"});
    // Addresses are compared, not contents: the game must get the host's own objects, so that what
    // it writes lands where the host looks.
    EXPECT_EQ(services.log, &log);
    EXPECT_EQ(services.prefs, &prefs);
    EXPECT_EQ(services.clock, &clock);
    EXPECT_EQ(services.audio, &audio);
    EXPECT_EQ(services.files, nullptr);  // a facility the host lacks stays null
    EXPECT_EQ(services.http, nullptr);
    EXPECT_EQ(services.serviceUrl, "http://127.0.0.1:1");
    EXPECT_EQ(services.configUrl, "http://127.0.0.1:1/config.json");
    EXPECT_EQ(services.assetsDir, AssetsFolder());
    EXPECT_EQ(services.configDocument, "{}");
    EXPECT_EQ(services.configSource, "given.json");
    EXPECT_TRUE(services.tutorialForNewPlayers);
    ASSERT_NE(services.localisation, nullptr);
    // Asking for a real text shows that the localisation can answer, which a non-null pointer
    // alone would not.
    EXPECT_EQ(services.localisation->Get("level"), "Level");
    ASSERT_NE(services.display, nullptr);
    EXPECT_EQ(services.display->dpi, platform::Display::Tablet().dpi);
    // The services hold only the ad provider's base type; the cast gives null for any other kind,
    // so this proves that simulateAds picked the simulated one.
    EXPECT_NE(dynamic_cast<platform::SimulatedAdProvider*>(services.ads), nullptr);
    EXPECT_EQ(services.analytics, &builder.Analytics());
}

TEST(ServicesBuilder, APhoneWithoutSimulatedVideosHasNoVideo) {
    engine::Log log;
    // Only the assets folder is named, so the other choices keep their defaults. The checks below
    // pin those defaults: a phone display and no simulated ads.
    platform::ServicesBuilder builder(log, {.assetsDir = AssetsFolder()});
    platform::Services services = builder.Build({});
    EXPECT_EQ(services.display->dpi, platform::Display::Phone().dpi);
    // The provider is a real object even without ads, so the pointer is not null here.
    EXPECT_NE(dynamic_cast<platform::InertAdProvider*>(services.ads), nullptr);
}

// A restarted game starts with the screen's request cleared; what the run recorded carries on.
TEST(ServicesBuilder, ARenewedGameKeepsItsAdsAndAnalytics) {
    engine::Log log;
    platform::ServicesBuilder builder(log, {.assetsDir = AssetsFolder(), .simulateAds = true, .realTimeAds = false});
    platform::Services before = builder.Build({});
    // Set through the pointer the services carry, as a running game would do it, so the flag sits
    // in the display the builder handed out.
    before.display->keepScreenAwake = true;
    // Has to come between the two Build() calls: it is the step that marks a new game, and the
    // second Build() must then hand out a display with the flag cleared.
    builder.Renew();
    platform::Services after = builder.Build({});
    EXPECT_FALSE(after.display->keepScreenAwake);
    // Equal pointers mean that the very same objects live on across the renewal, and with them
    // whatever they recorded; equal copies would not pass.
    EXPECT_EQ(after.ads, before.ads);
    EXPECT_EQ(after.analytics, before.analytics);
    // The texts must still work after the renewal; whether it is the same localisation object is
    // left open.
    EXPECT_EQ(after.localisation->Get("level"), "Level");
}
