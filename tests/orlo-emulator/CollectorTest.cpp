#include "EmulatorFixture.hpp"

namespace orlo::test {

namespace {

Json Event(const std::string& id, const char* name = "rewarded_shown") {
    return {{"id", id}, {"install", "abc"}, {"time", 1767322000000}, {"cohort", nullptr}, {"name", name}, {"shape", 1}};
}

}  // namespace

// The analytics collector keeps each event id once and names what it kept and what it refused,
// so a batch sent again after a lost answer is acknowledged without a second row.
TEST_F(EmulatorTest, TheCollectorKeepsEachEventOnceAndRefusesMalformedOnes) {
    auto post = [this](const Json& events) {
        return Read(client->Post("/analytics/events", Json{{"events", events}}.dump(), "application/json"));
    };
    Answer first = post({Event("abc-1"), Event("abc-2")});
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(first.body["acknowledged"], (Json{"abc-1", "abc-2"}));
    EXPECT_EQ(first.body["stored"], 2);

    Json bad = Event("abc-4");
    bad["shape"] = 7;
    Answer again = post({Event("abc-2"), Event("abc-3", "tutorial"), bad, Json{{"name", "no id"}}});
    ASSERT_EQ(again.status, 200);
    EXPECT_EQ(again.body["acknowledged"], (Json{"abc-2", "abc-3"}));
    EXPECT_EQ(again.body["rejected"], (Json{"abc-4"}));
    EXPECT_EQ(again.body["stored"], 1);

    const auto stored = emulator->AnalyticsEvents();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[2].id, "abc-3");
    EXPECT_EQ(stored[2].name, "tutorial");
    EXPECT_EQ(Json::parse(stored[0].payload), Event("abc-1"));

    EXPECT_EQ(Read(client->Post("/analytics/events", "{\"events\": 3}", "application/json")).status, 400);
}

}  // namespace orlo::test
