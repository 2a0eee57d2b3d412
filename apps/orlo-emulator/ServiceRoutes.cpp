/*
 * Maps the service's HTTP routes onto the store. Add wraps an action in one shared handler that
 * checks credentials, then the tenant in the path, then the body, and only then runs the action;
 * the Json it returns becomes the 200 answer. Actions read their input from Call, work through
 * impl.store and shape most results with Wire. Refusals travel as ApiError exceptions and are
 * turned into JSON errors in that one handler, so helpers and actions simply throw.
 */
#include "ApiError.hpp"
#include "EmulatorImpl.hpp"
#include "Secrets.hpp"
#include "Wei.hpp"

#include <charconv>
#include <functional>

namespace orlo {

namespace {

// The four credential forms of the "Authorization" header.
enum class Access {
    None,            // no header needed (a sent one is ignored)
    Tenant,          // "Bearer <apiKey>"
    TenantAndPlayer, // "Bearer <apiKey>:<user_token>"
    Player,          // "Bearer <user_token>"
};

constexpr int kDefaultPageSize = 100;
constexpr int kMaxPageSize = 200;
constexpr int kLeaderboardSize = 100;
constexpr size_t kMaxUsernameLength = 64;
// Tier 1 of the top-up credits 0.00043 ETH.
constexpr std::int64_t kTierOneWei = 430'000'000'000'000;

// Input of one request, built by the handler in Add and passed to the action. It refers to
// httplib's request rather than copying it, so it must not be kept after the action returns.
struct Call {
    const httplib::Request& request;
    // Filled for the Player and TenantAndPlayer forms, empty for the other two.
    std::optional<Player> player;
    // Stays null unless the route was registered with takesBody.
    Json body;

    // Index 0 is the whole path and 1 the first capture. On tenant paths 1 is the tenant id, so a
    // route's own captures start at 2.
    std::string Match(size_t index) const { return request.matches[static_cast<int>(index)].str(); }
    // Dereferences without a check, so call it only in actions registered with Player or
    // TenantAndPlayer access.
    const Player& Caller() const { return *player; }
};

using Action = std::function<Json(Call&)>;

// The whole text must be one number: "5x", "+5", an empty text and values beyond 64 bits give
// nullopt. "-5" is accepted, so range checks are left to the caller.
std::optional<std::int64_t> ParseInteger(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || at != end) {
        return std::nullopt;
    }
    return value;
}

// Returns the player behind the credential, or nullopt for forms that name none; a refused
// credential throws 401 instead, so nullopt does not mean failure.
std::optional<Player> Authorize(Emulator::Impl& impl, const httplib::Request& request, Access access) {
    if (access == Access::None) {
        return std::nullopt;
    }
    if (!request.has_header("Authorization")) {
        throw ApiError(401, "missing Authorization header");
    }
    const std::string header = request.get_header_value("Authorization");
    const std::string scheme = "Bearer ";
    // The size test refuses a bare "Bearer " with nothing after it. The scheme is matched with its
    // exact capitals and one space.
    if (header.size() <= scheme.size() || header.compare(0, scheme.size(), scheme) != 0) {
        throw ApiError(401, "the Authorization header must hold a Bearer credential");
    }
    const std::string credential = header.substr(scheme.size());
    std::string playerToken;
    switch (access) {
    case Access::Tenant:
        if (!SameSecret(credential, impl.options.apiKey)) {
            throw ApiError(401, "invalid API key");
        }
        return std::nullopt;
    case Access::TenantAndPlayer: {
        // The first colon ends the key, so an API key used in this form must not contain one.
        // Without a colon, substr takes the whole credential as the key.
        const size_t colon = credential.find(':');
        if (!SameSecret(credential.substr(0, colon), impl.options.apiKey)) {
            throw ApiError(401, "invalid API key");
        }
        // Tested after the key, so a wrong key is reported as such even when the token is missing
        // too. "key:" with nothing behind the colon counts as missing.
        if (colon == std::string::npos || colon + 1 == credential.size()) {
            throw ApiError(401, "the player token is missing after the API key");
        }
        playerToken = credential.substr(colon + 1);
        break;
    }
    case Access::Player:
        playerToken = credential;
        break;
    // Already returned above; the case is here to complete the switch.
    case Access::None:
        break;
    }
    auto player = impl.store.PlayerByToken(playerToken);
    if (!player) {
        throw ApiError(401, "invalid player token");
    }
    return player;
}

// A member set to null counts as absent. An absent optional member gives an empty string, so the
// caller cannot tell it from one sent as "".
std::string StringMember(const Json& body, const char* name, bool required) {
    const auto found = body.find(name);
    if (found == body.end() || found->is_null()) {
        if (required) {
            throw ApiError(400, std::string("missing member ") + name);
        }
        return {};
    }
    if (!found->is_string()) {
        throw ApiError(400, std::string("member ") + name + " must be a string");
    }
    return found->get<std::string>();
}

std::int64_t IntegerMember(const Json& body, const char* name) {
    const auto found = body.find(name);
    if (found == body.end() || found->is_null()) {
        throw ApiError(400, std::string("missing member ") + name);
    }
    // The JSON library holds parsed non-negative integers as unsigned, so they are handled first.
    // 9223372036854775808, one above INT64_MAX, would turn negative in the cast and is refused
    // instead.
    if (found->is_number_unsigned()) {
        const auto value = found->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(INT64_MAX)) {
            throw ApiError(400, std::string("member ") + name + " is out of range");
        }
        return static_cast<std::int64_t>(value);
    }
    // Unsigned values have returned by now, so what passes here is a negative integer. 1.0 and "5"
    // are refused, being a float and a string.
    if (!found->is_number_integer()) {
        throw ApiError(400, std::string("member ") + name + " must be an integer");
    }
    return found->get<std::int64_t>();
}

// Keeps an absent parameter apart from one sent empty: "project_id=" gives an empty string, no
// project_id gives nullopt.
std::optional<std::string> QueryValue(const httplib::Request& request, const char* name) {
    if (!request.has_param(name)) {
        return std::nullopt;
    }
    return request.get_param_value(name);
}

// Absent means 100. Values out of range are refused rather than clamped, so 0, 201 and "abc" all
// give 400.
int PageSize(const httplib::Request& request) {
    const auto text = QueryValue(request, "page_size");
    if (!text) {
        return kDefaultPageSize;
    }
    const auto value = ParseInteger(*text);
    if (!value || *value < 1 || *value > kMaxPageSize) {
        throw ApiError(400, "page_size must be a whole number from 1 to " + std::to_string(kMaxPageSize));
    }
    return static_cast<int>(*value);
}

// Registers one service route under both the API prefix and the root. Paths under "/tenants/"
// take the tenant id as their first capture and refuse any other tenant.
void Add(Emulator::Impl& impl, const std::string& method, const std::string& path, Access access, bool takesBody,
         Action action) {
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    const bool tenantPath = path.rfind("/tenants/", 0) == 0;
    httplib::Server::Handler handler = [&impl, access, takesBody, tenantPath,
                                        action = std::move(action)](const httplib::Request& request,
                                                                     httplib::Response& response) {
        try {
            // Credentials are checked while the Call is built, so a bad one gets 401 before the
            // tenant (403) or the body (400) is looked at.
            Call call{request, Authorize(impl, request, access), Json()};
            // Needed even where the credential was accepted: the buy route carries a player token
            // and no API key, so this is where its tenant is checked.
            if (tenantPath && !SameSecret(call.Match(1), impl.options.tenantId)) {
                throw ApiError(403, "these credentials do not give access to tenant " + call.Match(1));
            }
            if (takesBody) {
                // With exceptions switched off, malformed text gives a discarded value and a 400
                // here; a parse exception would end in the 500 below.
                call.body = Json::parse(request.body, nullptr, false);
                if (call.body.is_discarded()) {
                    throw ApiError(400, "the body is not valid JSON");
                }
                if (!call.body.is_object()) {
                    throw ApiError(400, "the body must be a JSON object");
                }
            }
            // An ApiError thrown inside the action keeps its own status, while other standard
            // exceptions are reported as 500.
            SendJson(response, action(call));
        } catch (const ApiError& e) {
            SendError(response, e.Status(), e.what());
        } catch (const std::exception& e) {
            SendError(response, 500, std::string("internal error: ") + e.what());
        }
    };
    // The prefix group does not capture, so capture numbers are the same with and without it.
    const std::string pattern = std::string("(?:/api/v0\\.4)?") + path;
    // The handler is copied into the server rather than moved, because a POST route needs it a
    // second time for postRoutes. Both entries must use the same pattern, or requests without a
    // Content-Length would be routed differently.
    if (method == "GET") {
        impl.server.Get(pattern, handler);
    } else if (method == "POST") {
        impl.server.Post(pattern, handler);
        impl.postRoutes.emplace_back(std::regex(pattern), handler);
    } else if (method == "DELETE") {
        impl.server.Delete(pattern, handler);
    }
}

} // namespace

// Registers the service routes; call it with an impl that outlives the serving of requests, since
// the actions refer to it. Captures match a single path segment, so "/tenants/t/orders" and
// "/tenants/t/orders/5" fit different patterns and the order of registration does not matter.
void AddServiceRoutes(Emulator::Impl& impl) {
    constexpr const char* kTenant = "/tenants/([^/]+)";
    const std::string tenant = kTenant;

    Add(impl, "POST", tenant + "/players", Access::Tenant, true, [&impl](Call& call) {
        const std::string username = StringMember(call.body, "username", false);
        // The result is dropped, but the call still refuses a project_id that is not a string.
        StringMember(call.body, "project_id", false); // the game sends "" and nothing needs it
        // Counts bytes, so a name with multi-byte characters reaches the limit with fewer than 64
        // of them.
        if (username.size() > kMaxUsernameLength) {
            throw ApiError(400, "username is longer than " + std::to_string(kMaxUsernameLength) + " bytes");
        }
        NewPlayer created = impl.store.CreatePlayer(username);
        if (impl.options.newPlayerBalanceWei > 0) {
            // The store's result replaces the balance in the object already at hand, so the answer
            // reports the balance after the gift.
            created.player.balanceWei = impl.store.TopUp(created.player, impl.options.newPlayerBalanceWei);
        }
        return impl.MakeWire().User(created);
    });

    Add(impl, "GET", "/balances/([^/]+)", Access::Tenant, false, [&impl](Call& call) {
        Json list = Json::array();
        // An unknown address is not an error here: the list stays empty and the status is 200.
        if (auto player = impl.store.PlayerByAddress(call.Match(1))) {
            list.push_back(impl.MakeWire().Balance(*player));
        }
        return list;
    });

    Add(impl, "POST", "/pay-for-token-tier/([^/]+)", Access::Player, false, [&impl](Call& call) {
        const auto tier = ParseInteger(call.Match(1));
        // Text that is not a number and any tier but 1 share the 404.
        if (!tier || *tier != 1) {
            throw ApiError(404, "unknown top-up tier " + call.Match(1));
        }
        impl.store.TopUp(call.Caller(), kTierOneWei);
        return Json{{"message", WeiToEthText(kTierOneWei) + " ETH added to " + call.Caller().address}};
    });

    Add(impl, "POST", tenant + "/tokens/mint", Access::TenantAndPlayer, true, [&impl](Call& call) {
        const std::string projectId = StringMember(call.body, "project_id", true);
        return impl.MakeWire().Asset(impl.store.Mint(call.Caller(), projectId));
    });

    Add(impl, "GET", tenant + "/tokens", Access::Tenant, false, [&impl](Call& call) {
        const auto user = QueryValue(call.request, "user");
        // Only a missing parameter is refused; "user=" passes an empty address on to the store.
        if (!user) {
            throw ApiError(400, "the query needs user");
        }
        const Wire wire = impl.MakeWire();
        Json list = Json::array();
        for (const TokenView& view : impl.store.TokensOf(*user, QueryValue(call.request, "collection"))) {
            list.push_back(wire.Asset(view));
        }
        return list;
    });

    Add(impl, "GET", tenant + "/imx/tokens", Access::Tenant, false, [&impl](Call& call) {
        const auto user = QueryValue(call.request, "user");
        if (!user) {
            throw ApiError(400, "the query needs user");
        }
        const Wire wire = impl.MakeWire();
        Json list = Json::array();
        // Passing nullopt asks for tokens of every collection, where the route above hands on the
        // optional filter.
        for (const TokenView& view : impl.store.TokensOf(*user, std::nullopt)) {
            list.push_back(wire.AssetImx(view));
        }
        return list;
    });

    Add(impl, "POST", tenant + "/tokens/burn", Access::TenantAndPlayer, true, [&impl](Call& call) {
        // Members are read one after the other, so the error names the first that is missing.
        // Nothing here compares the two token ids; that is left to the store.
        const std::string projectId = StringMember(call.body, "project_id", true);
        const std::string first = StringMember(call.body, "first_token_id", true);
        const std::string second = StringMember(call.body, "second_token_id", true);
        return impl.MakeWire().Burn(impl.store.Burn(call.Caller(), projectId, first, second));
    });

    Add(impl, "POST", tenant + "/tokens/buy", Access::Player, true, [&impl](Call& call) {
        // order_id must be a JSON integer. The route that creates orders returns it as a string,
        // so a client has to convert it: "12" gets a 400.
        const BuyResult result = impl.store.Buy(call.Caller(), IntegerMember(call.body, "order_id"));
        return Json{{"trade_id", result.tradeId}, {"status", result.status}};
    });

    Add(impl, "GET", "/projects/([^/]+)", Access::Tenant, false, [&impl](Call& call) {
        const auto projectNo = ParseInteger(call.Match(1));
        // Text that is no number gives 400; a well-formed number without a project gives 404.
        if (!projectNo) {
            throw ApiError(400, "the project number must be a whole number");
        }
        const auto project = impl.store.ProjectByNo(*projectNo);
        if (!project) {
            throw ApiError(404, "unknown project number " + call.Match(1));
        }
        return impl.MakeWire().Project(*project);
    });

    Add(impl, "GET", tenant + "/projects", Access::Tenant, false, [&impl](Call&) {
        const Wire wire = impl.MakeWire();
        Json list = Json::array();
        for (const Project& project : impl.store.Projects()) {
            list.push_back(wire.Project(project));
        }
        return list;
    });

    Add(impl, "GET", "/leaderboard/([^/]+)", Access::None, false, [&impl](Call& call) {
        const auto projectNo = ParseInteger(call.Match(1));
        if (!projectNo) {
            throw ApiError(400, "the project number must be a whole number");
        }
        const Wire wire = impl.MakeWire();
        Json list = Json::array();
        // The number goes to the store without a check that the project exists, along with the
        // limit of 100.
        for (const LeaderRow& row : impl.store.Leaderboard(*projectNo, kLeaderboardSize)) {
            list.push_back(wire.Leader(row));
        }
        return list;
    });

    Add(impl, "POST", tenant + "/orders", Access::TenantAndPlayer, true, [&impl](Call& call) {
        const std::string tokenId = StringMember(call.body, "token_id", true);
        // The amount travels as text, so a JSON number such as 0.01 is refused by StringMember.
        // "0.01" stands for 10,000,000,000,000,000 wei.
        const std::string amount = StringMember(call.body, "sell_amount", true);
        const auto wei = ParseEthToWei(amount);
        if (!wei) {
            throw ApiError(400, "sell_amount must be a decimal ETH amount with \".\" as separator");
        }
        return Json{{"order_id", std::to_string(impl.store.CreateOrder(call.Caller(), tokenId, *wei))}};
    });

    Add(impl, "DELETE", tenant + "/orders/([^/]+)", Access::TenantAndPlayer, false, [&impl](Call& call) {
        // Capture 2, because capture 1 is the tenant.
        const auto orderId = ParseInteger(call.Match(2));
        if (!orderId) {
            throw ApiError(400, "the order id must be a whole number");
        }
        // Must come before the answer is built: if the store throws, "cancelled" is not reported.
        impl.store.CancelOrder(call.Caller(), *orderId);
        return Json{{"order_id", *orderId}, {"status", "cancelled"}};
    });

    Add(impl, "GET", tenant + "/orders", Access::Tenant, false, [&impl](Call& call) {
        // Read first, so a bad page_size is refused before the store is asked. Both filters are
        // optional and go to the store as sent, with no check of the status text here.
        const int pageSize = PageSize(call.request);
        const Wire wire = impl.MakeWire();
        Json list = Json::array();
        for (const OrderView& view : impl.store.Orders(QueryValue(call.request, "project_id"),
                                                        QueryValue(call.request, "status"), pageSize)) {
            list.push_back(wire.Order(view));
        }
        return list;
    });
}

} // namespace orlo
