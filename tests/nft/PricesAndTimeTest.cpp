/*
 * Checks how amounts, time spans and exchange rates become text, and how the components behind
 * them deal with scripted HTTP answers. The formatting tests are plain tables of input and
 * expected text. The others add a component to a scene, let it send its requests, hand it answers
 * or failures and run frames until these are delivered. Answers that are pushed go to the waiting
 * requests in order, while Complete names the request it answers.
 */
#include <gtest/gtest.h>

#include "NftFixture.hpp"
#include "nft/DecimalFormat.hpp"
#include "nft/ETHtoUSD.hpp"
#include "nft/ImagesCache.hpp"
#include "nft/NetTime.hpp"
#include "nft/NiceTime.hpp"
#include "platform/SettableClock.hpp"

using namespace Vantor;
using platform::ScriptedHttp;
using platform::TimeSpan;

// Halves round away from zero, so 0.125 gives "0.13" and -1.25 gives "-1.3". Trailing zeros and a
// bare point are dropped, a value that rounds to zero loses its sign, and large values are written
// out without an exponent.
TEST(DecimalFormat, OptionalDecimals) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    for (const Case& c : std::initializer_list<Case>{
             {0.5, 2, "0.5"},
             {2, 2, "2"},
             {0.125, 2, "0.13"},
             {0.004, 2, "0"},
             {0.005, 2, "0.01"},
             {0.0099999, 2, "0.01"},
             {1234.5, 0, "1235"},
             {100, 2, "100"},
             {0, 5, "0"},
             {0.00043, 10, "0.00043"},
             {0.1 + 0.2, 10, "0.3"},
             {1e-11, 10, "0"},
             {-1.25, 1, "-1.3"},
             {-0.001, 2, "0"},
             {123456789.125, 2, "123456789.13"},
             {2.5e20, 2, "250000000000000000000"},
         }) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatOptionalDecimals(c.value, c.decimals), c.text);
    }
}

// Rounding starts from the shortest digits that identify the float, not from its value widened to
// double. That keeps the noise of 0.005f out of a text with ten decimals.
TEST(DecimalFormat, SinglePrecisionAmountsReadInTheirShortestForm) {
    struct Case {
        float value;
        int decimals;
        const char* text;
    };
    for (const Case& c : std::initializer_list<Case>{
             {0.005f, 10, "0.005"},             // "0.00500000035390258" as a double
             {5.f * (0.0005f / 100.f), 10, "0.000025"},
             {0.00043f, 10, "0.00043"},
             {2.f, 10, "2"},
             {0.f, 10, "0"},
             {1e-11f, 10, "0"},                  // below the pattern's last decimal
             {0.123456789f, 5, "0.12346"},
             {123.456f, 2, "123.46"},
             {-0.25f, 10, "-0.25"},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatSingle(c.value, c.decimals), c.text);
    }
}

// Each part is printed as the span holds it. 26 hours are one day and 2 hours, and the day is not
// shown; in a negative span the minutes carry their own sign.
TEST(NiceTime, ShowsTheSpansComponents) {
    EXPECT_EQ(NiceTime::HoursMinutes(TimeSpan(7, 5, 0)), "7h:05m");
    EXPECT_EQ(NiceTime::HoursMinutes(TimeSpan(26, 0, 0)), "2h:00m");
    EXPECT_EQ(NiceTime::HoursMinutesSeconds(TimeSpan(1, 2, 3)), "1h:02m:03s");
    EXPECT_EQ(NiceTime::HoursMinutes(-TimeSpan(0, 5, 0)), "0h:-05m");
}

// 5 March 2024 was a Tuesday, so "Wed" is refused although the rest is well formed. Letter case,
// the two-digit day, the zone's name and the range of each part count as well.
TEST(NetTime, ReadsTheDateHeaderWithTheExactPattern) {
    auto t = NetTime::ParseDateHeader("Tue, 05 Mar 2024 07:08:09 GMT");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->ToIso8601(), "2024-03-05T07:08:09Z");
    for (const char* bad : {"Wed, 05 Mar 2024 07:08:09 GMT", "Tue, 5 Mar 2024 07:08:09 GMT",
                            "Tue, 05 Mar 2024 07:08:09 UTC", "Tue, 05 mar 2024 07:08:09 GMT",
                            "Tue, 05 Mar 2024 24:08:09 GMT", "Thu, 29 Feb 2023 00:00:00 GMT",
                            "Tuesday, 05 Mar 2024 07:08:09 GMT", ""}) {
        EXPECT_FALSE(NetTime::ParseDateHeader(bad)) << bad;
    }
}

namespace {

struct ServicesFixture : NftFixture {
    platform::SettableClock clock;
    ServicesFixture() { services.clock = &clock; }
};

}  // namespace

// Three requests get a good date, an unreadable one and a transport error. Only the first calls
// back, so a caller can't count on hearing about a failure.
TEST(NetTime, CallsBackInLocalTimeOrNotAtAll) {
    ServicesFixture f;
    // With the device two hours ahead of UTC, 07:08:09 GMT has to arrive as hour 9.
    f.clock.SetLocalOffset(TimeSpan(2, 0, 0));
    auto& net = f.scene.Add<NetTime>("https://time.test/", 5);
    std::vector<platform::DateTime> got;
    net.GetNetTime([&](platform::DateTime t) { got.push_back(t); });
    net.GetNetTime([&](platform::DateTime t) { got.push_back(t); });
    net.GetNetTime([&](platform::DateTime t) { got.push_back(t); });
    f.http.Push(ScriptedHttp::Answer(200, "", {{"Date", "Tue, 05 Mar 2024 07:08:09 GMT"}}));
    f.http.Push(ScriptedHttp::Answer(200, "", {{"Date", "yesterday"}}));
    f.http.Push(ScriptedHttp::TransportError("Connection timed out"));
    f.Run(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Kind(), platform::DateTimeKind::Local);
    EXPECT_EQ(got[0].Hour(), 9);
    EXPECT_EQ(f.http.Requests()[0].request.timeoutSeconds, 5);
}

TEST(ETHtoUSD, RatesAndTheirTexts) {
    NftFixture f;
    auto& prices = f.scene.Add<ETHtoUSD>("https://prices.test");
    f.Frame();
    ASSERT_EQ(f.http.Requests().size(), 2u);
    EXPECT_EQ(f.http.Requests()[0].request.url,
              "https://prices.test/data/price?fsym=ETH&tsyms=BTC,USD,EUR");
    EXPECT_EQ(f.http.Requests()[1].request.url,
              "https://prices.test/data/price?fsym=USD&tsyms=ETH");
    // Complete counts requests from 1, while Requests() is indexed from 0: request 1 is the ETH
    // query at index 0.
    f.http.Complete(1, ScriptedHttp::Answer(200, R"({"BTC":0.05,"USD":500,"EUR":450})"));
    f.http.Complete(2, ScriptedHttp::TransportError("Could not resolve host"));
    f.Frame();
    // 0.001 ETH at 500 dollars is half a dollar, so the failed second request does not hold back
    // this direction.
    EXPECT_EQ(prices.NiceFormatUSD(0.001), "($0.5)");
    EXPECT_TRUE(f.log.Contains(engine::LogLevel::Error, "Could not resolve host"));

    // The dollar rate is unknown: "" and one new request, however often the texts are asked for.
    EXPECT_EQ(prices.NiceFormatETH(10), "");
    EXPECT_EQ(prices.NiceShortFormatETH(10), "");
    ASSERT_EQ(f.http.Requests().size(), 3u);
    EXPECT_EQ(f.http.Last().url, "https://prices.test/data/price?fsym=USD&tsyms=ETH");
    // This rate is a power of two and exact in binary, so the expected digits hold no rounding
    // noise. Ten dollars give 0.0048828125, which the short form cuts to five decimals; one cent
    // gives 0.0000048828125, which rounds to "0" there.
    f.http.Push(ScriptedHttp::Answer(200, R"({"ETH":0.00048828125})"));
    f.Frame();
    EXPECT_EQ(prices.NiceFormatETH(10), "0.0048828125");
    EXPECT_EQ(prices.NiceShortFormatETH(10), "0.00488");
    EXPECT_EQ(prices.NiceShortFormatETH(0.01), "0");
    // Ten decimals at most, the last rounded half up.
    EXPECT_EQ(prices.NiceFormatETH(1.0), "0.0004882813");
    // Once the rate is known, further texts send no new request.
    EXPECT_EQ(f.http.Requests().size(), 3u);
}

TEST(ImagesCache, EachUrlIsFetchedOnceAndAFailureIsRemembered) {
    NftFixture f;
    auto& cache = f.scene.Add<ImagesCache>();
    // The length is given because the data holds zero bytes, and a string built from the bare
    // literal would end at the first one.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x04\0\0\0\x04", 24);
    std::vector<SpritePtr> got;
    auto keep = [&](SpritePtr s) { got.push_back(s); };
    cache.GetSprite("https://img.test/a.png", keep);
    cache.GetSprite("https://img.test/bad.png", keep);
    f.http.Push(ScriptedHttp::Answer(200, png));
    f.http.Push(ScriptedHttp::Answer(500));
    f.Run(1);
    // These three calls are answered from what the cache remembers: the request count stays at 2,
    // yet each call still gets its callback, with a null sprite for the failed URL.
    cache.GetSprite("https://img.test/a.png", keep);
    cache.GetSprite("https://img.test/bad.png", keep);
    cache.GetSprite("https://img.test/bad.png", keep);
    f.Run(1);
    EXPECT_EQ(f.http.Requests().size(), 2u);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_TRUE(got[0]);
    EXPECT_EQ(got[2], got[0]);
    EXPECT_FALSE(got[1]);
    EXPECT_FALSE(got[3]);
    EXPECT_FALSE(got[4]);
    // The failed URL has an entry of its own, which is what keeps it from being fetched again.
    ASSERT_EQ(cache.items().size(), 2u);
    EXPECT_EQ(cache.items()[1].url, "https://img.test/bad.png");
}
