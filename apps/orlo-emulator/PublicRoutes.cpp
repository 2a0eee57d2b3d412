/*
 * Serves what needs no credentials: fixed-rate prices, a front page with the endpoint list, and
 * PNG pictures of tokens and projects. A picture is drawn at its first request and kept in a map
 * in Impl, then sent from there. Both picture routes ask the store for the project before they
 * touch the cache, so numbers of unknown projects never fill it. The two maps and the count of
 * pictures to damage are shared by the workers under pictureMutex.
 */
#include "EmulatorImpl.hpp"
#include "Pictures.hpp"

#include <charconv>
#include <sstream>

namespace orlo {

namespace {

// Fixed exchange rates, in US dollars per unit, so prices are the same on every run.
struct Rate {
    const char* symbol;
    double usd;
};
// A price is the ratio of two entries, so a new currency needs only its dollar value here; the two
// error texts and the endpoint list name the symbols by hand.
constexpr Rate kRates[] = {{"ETH", 2000.0}, {"BTC", 40000.0}, {"USD", 1.0}, {"EUR", 1.1}};

// The match is exact, so "eth" finds nothing and gives null. The pointer is into the constant
// table and stays valid.
const Rate* FindRate(const std::string& symbol) {
    for (const Rate& rate : kRates) {
        if (symbol == rate.symbol) {
            return &rate;
        }
    }
    return nullptr;
}

// Pictures stop at this level; no game gets there, and it bounds the cache.
constexpr int kMaxPictureLevel = 999;

// Accepts a text only if all of it is a number that fits 64 bits: "007" gives 7, while "", "12a"
// and an overflowing value give nullopt. A minus sign would be accepted, but the picture routes
// let only digits through.
std::optional<std::int64_t> Number(const std::string& text) {
    std::int64_t value = 0;
    auto [at, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || at != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

void SendPng(httplib::Response& response, const std::string& png) {
    // The day of caching (86400 seconds) fits pictures that depend on nothing but the numbers in
    // their path.
    response.set_content(png, "image/png");
    response.set_header("Cache-Control", "public, max-age=86400");
}

// Under the picture mutex.
void SendPicture(Emulator::Impl& impl, httplib::Response& response, const std::string& png) {
    if (impl.damagedPictures > 0) {
        --impl.damagedPictures;
        // Only the bytes sent are cut, 2500 of 5000 for example. The cached picture stays whole,
        // and requests after the count runs out get all of it.
        SendPng(response, png.substr(0, png.size() / 2));
        return;
    }
    SendPng(response, png);
}

} // namespace

// The text is written by hand, so a changed route has to be changed here too. A closing
// parenthesis directly followed by a double quote would end the raw string early.
const char* EndpointHelp() {
    return R"(Blockchain service (each path also answers under /api/v0.4):
  POST   /tenants/{tenant}/players                 tenant          {"project_id","username"} -> User
  GET    /balances/{address}                       tenant          -> [Balance] (wei; [] for an unknown wallet)
  POST   /pay-for-token-tier/{tier}                player          tier 1 adds 0.00043 ETH -> {"message"}
  POST   /tenants/{tenant}/tokens/mint             tenant+player   {"project_id"} -> Asset (level 1)
  GET    /tenants/{tenant}/tokens?user=&collection=  tenant        -> [Asset] live tokens of the wallet
  GET    /tenants/{tenant}/imx/tokens?&user=       tenant          -> [AssetIMX] every collection
  POST   /tenants/{tenant}/tokens/burn             tenant+player   {"project_id","first_token_id","second_token_id"}
                                                                   two own tokens of one level -> BurnResponse
  POST   /tenants/{tenant}/tokens/buy              player          {"order_id"} -> {"trade_id","status"}
  GET    /projects/{project_no}                    tenant          -> Project
  GET    /tenants/{tenant}/projects                tenant          -> [Project]
  GET    /leaderboard/{project_no}                 none            -> [Leader] best live level per wallet
  POST   /tenants/{tenant}/orders                  tenant+player   {"token_id","sell_amount":"0.01"} -> {"order_id"}
  DELETE /tenants/{tenant}/orders/{order_id}       tenant+player   -> {"order_id","status"}
  GET    /tenants/{tenant}/orders?project_id=&status=active&page_size=30  tenant  -> [Order] newest first
Credentials ("Authorization" header): tenant = "Bearer <apiKey>", tenant+player =
  "Bearer <apiKey>:<user_token>", player = "Bearer <user_token>". A wrong key or token gets 401,
  another tenant or another wallet's token 403, a malformed body 400; errors are JSON
  {"code","error","message"}.
Price API:  GET /data/price?fsym=ETH&tsyms=BTC,USD,EUR  -> {"BTC":..,"USD":..,"EUR":..}
            GET /data/price?fsym=USD&tsyms=ETH          -> {"ETH":..}
Time:       every answer carries a "Date" header (RFC 1123, GMT); GET / is a small page.
Pictures:   GET /images/tokens/{project_no}/{level}.png, GET /images/projects/{project_no}.png
Config:     GET /config.json -> the file given with --config-file (the game's configuration document)
Analytics:  POST /analytics/events {"events":[envelope,...]} -> {"acknowledged":[ids],"rejected":[ids],"stored":n}
            (the game's analytics collector; an id already stored is acknowledged and kept once)
)";
}

void AddPublicRoutes(Emulator::Impl& impl) {
    impl.server.Get("/data/price", [](const httplib::Request& request, httplib::Response& response) {
        // A missing parameter reads as empty text, which matches no rate and so gets the same 400
        // as an unknown symbol.
        const Rate* from = FindRate(request.get_param_value("fsym"));
        if (!from) {
            SendError(response, 400, "fsym must be one of ETH, BTC, USD, EUR");
            return;
        }
        Json prices = Json::object();
        std::stringstream symbols(request.get_param_value("tsyms"));
        std::string symbol;
        // Unknown symbols are skipped without an error: "BTC,XXX,USD" for ETH answers BTC 2000 /
        // 40000 = 0.05 and USD 2000, and leaves XXX out. A symbol named twice just writes the same
        // entry again.
        while (std::getline(symbols, symbol, ',')) {
            if (const Rate* to = FindRate(symbol)) {
                prices[to->symbol] = from->usd / to->usd;
            }
        }
        // Reached when tsyms is missing or holds no known symbol.
        if (prices.empty()) {
            SendError(response, 400, "tsyms must name at least one of ETH, BTC, USD, EUR");
            return;
        }
        SendJson(response, prices);
    });

    impl.server.Get("/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string("<!doctype html><html><head><title>Orlo emulator</title></head><body>"
                                         "<h1>Orlo emulator</h1><pre>") +
                                 EndpointHelp() + "</pre></body></html>",
                             "text/html; charset=utf-8");
    });

    // The pattern keeps both numbers small enough to parse, but it lets levels 0 and 1000 to 9999
    // through; the range check in the handler answers those with 404.
    impl.server.Get(R"(/images/tokens/(\d{1,9})/(\d{1,4})\.png)",
                    [&impl](const httplib::Request& request, httplib::Response& response) {
                        const auto projectNo = Number(request.matches[1].str());
                        const auto level = Number(request.matches[2].str());
                        // The two null tests must come first, since the later parts of the
                        // condition read the values.
                        if (!projectNo || !level || *level < 1 || *level > kMaxPictureLevel ||
                            !impl.store.ProjectByNo(*projectNo)) {
                            SendError(response, 404, "no such picture");
                            return;
                        }
                        const auto key = std::make_pair(*projectNo, static_cast<int>(*level));
                        // Taken after the store lookup and held until the picture is in the
                        // response. Two requests for the same new picture therefore draw it once,
                        // and the damage count is changed under the lock SendPicture relies on.
                        // Other picture requests wait meanwhile.
                        std::lock_guard lock(impl.pictureMutex);
                        auto found = impl.tokenPictures.find(key);
                        if (found == impl.tokenPictures.end()) {
                            // emplace returns the new entry's position with a flag; the position
                            // is what the send below reads from.
                            found = impl.tokenPictures.emplace(key, TokenPicture(key.first, key.second)).first;
                        }
                        SendPicture(impl, response, found->second);
                    });

    impl.server.Get(R"(/images/projects/(\d{1,9})\.png)",
                    [&impl](const httplib::Request& request, httplib::Response& response) {
                        const auto projectNo = Number(request.matches[1].str());
                        if (!projectNo || !impl.store.ProjectByNo(*projectNo)) {
                            SendError(response, 404, "no such picture");
                            return;
                        }
                        // The same mutex as for token pictures, because damagedPictures counts
                        // both kinds together. This cache needs no level limit: it holds at most
                        // one picture for each project.
                        std::lock_guard lock(impl.pictureMutex);
                        auto found = impl.projectPictures.find(*projectNo);
                        if (found == impl.projectPictures.end()) {
                            found = impl.projectPictures.emplace(*projectNo, ProjectPicture(*projectNo)).first;
                        }
                        SendPicture(impl, response, found->second);
                    });
}

} // namespace orlo
