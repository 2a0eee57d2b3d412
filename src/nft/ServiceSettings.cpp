/*
 * Reads the NFT service's settings from JSON text and accepts them only as a whole. LoadFile hands
 * the file's text to Parse, which fills a local record through the small Read helpers and returns
 * it once every check has passed; the first failure ends the reading with nullopt and a message.
 * Strings, URLs and the top-up tier are required, while timeouts and retry values keep their
 * defaults when absent. PointAt redirects settings to another service root afterwards.
 */
#include "nft/ServiceSettings.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Vantor {

namespace {

using json = nlohmann::json;

// Always returns false, so a helper can report and fail in one statement. Callers that want no
// message pass a null `error`.
bool Fail(std::string* error, std::string text) {
    if (error) *error = "nft-service.json: " + std::move(text);
    return false;
}

// A required member: absent, of another kind and empty all fail alike. The kind is tested before
// get_ref, which throws on a value that is not a string.
bool ReadString(const json& doc, const char* key, std::string& out, std::string* error) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
        return Fail(error, std::string("\"") + key + "\" is missing or not a non-empty string");
    out = it->get<std::string>();
    return true;
}

// An optional member: absent is a success that leaves `out` alone, while a present value of the
// wrong kind, null included, fails. Both limits are allowed values.
bool ReadNumber(const json& object, const char* key, double min, double max, double& out,
                std::string* error) {
    auto it = object.find(key);
    if (it == object.end()) return true;  // keeps the default
    if (!it->is_number() || it->get<double>() < min || it->get<double>() > max) {
        std::ostringstream text;
        text << "\"" << key << "\" must be a number from " << min << " to " << max;
        return Fail(error, text.str());
    }
    out = it->get<double>();
    return true;
}

bool ReadUrl(const json& doc, const char* key, std::string& out, std::string* error) {
    if (!ReadString(doc, key, out, error)) return false;
    if (!ServiceSettings::IsAcceptableServiceUrl(out)) {
        return Fail(error, std::string("\"") + key +
                               "\" must be an https URL (plain http only for 127.0.0.1, ::1 or "
                               "localhost)");
    }
    return true;
}

}  // namespace

// Takes https with any non-empty host, and plain http only for this machine. The scheme must be in
// lower case, and the host is compared whole, so a longer name that merely starts with "localhost"
// does not match.
bool ServiceSettings::IsAcceptableServiceUrl(std::string_view url) {
    auto hostOf = [](std::string_view rest) {
        auto end = rest.find_first_of("/?#");
        std::string_view authority = rest.substr(0, end);
        // User info before an "@" is refused: in "localhost:80@other" the cut at the first colon
        // would give "localhost", although the request would go to "other".
        if (authority.find('@') != std::string_view::npos) return std::string_view{};
        // An IPv6 host contains colons itself, so it is cut at its bracket: "[::1]:8080" gives
        // "[::1]".
        if (authority.starts_with("[")) {
            auto close = authority.find(']');
            return close == std::string_view::npos ? std::string_view{}
                                                   : authority.substr(0, close + 1);
        }
        return authority.substr(0, authority.find(':'));
    };
    if (url.starts_with("https://")) return !hostOf(url.substr(8)).empty();
    if (url.starts_with("http://")) {
        std::string_view host = hostOf(url.substr(7));
        return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
    }
    return false;
}

std::optional<ServiceSettings> ServiceSettings::Parse(std::string_view text, std::string* error) {
    // The last argument turns exceptions off: malformed text gives a discarded value, tested next,
    // instead of a throw.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Fail(error, "not a JSON object");
        return std::nullopt;
    }
    ServiceSettings s;
    // The chain stops at the first member that fails, so the message names that one and later
    // members are not read.
    if (!ReadUrl(doc, "baseUrl", s.baseUrl, error) ||
        !ReadString(doc, "tenantId", s.tenantId, error) ||
        !ReadString(doc, "apiKey", s.apiKey, error) ||
        !ReadUrl(doc, "priceUrl", s.priceUrl, error) ||
        !ReadUrl(doc, "timeUrl", s.timeUrl, error) ||
        !ReadString(doc, "defaultProjectId", s.defaultProjectId, error) ||
        !ReadString(doc, "fallbackCollectionAddress", s.fallbackCollectionAddress, error) ||
        !ReadString(doc, "topUpEth", s.topUpEth, error)) {
        return std::nullopt;
    }
    if (s.baseUrl.ends_with('/')) {
        Fail(error, "\"baseUrl\" must not end with \"/\" (request paths start with one)");
        return std::nullopt;
    }
    auto tier = doc.find("topUpTier");
    // Checks the kind before the value; 2 passes, but 2.0 and "2" do not.
    if (tier == doc.end() || !tier->is_number_integer() || tier->get<int>() < 1) {
        Fail(error, "\"topUpTier\" is missing or not a whole number of at least 1");
        return std::nullopt;
    }
    s.topUpTier = tier->get<int>();

    if (!ReadNumber(doc, "connectTimeoutSeconds", 0.1, 600, s.connectTimeoutSeconds, error) ||
        !ReadNumber(doc, "requestTimeoutSeconds", 0.1, 600, s.requestTimeoutSeconds, error) ||
        !ReadNumber(doc, "timeRequestTimeoutSeconds", 0.1, 600, s.timeRequestTimeoutSeconds,
                    error)) {
        return std::nullopt;
    }
    if (auto retry = doc.find("retry"); retry != doc.end()) {
        if (!retry->is_object()) {
            Fail(error, "\"retry\" must be an object");
            return std::nullopt;
        }
        // ReadNumber writes a double, so the count passes through one that starts at the default;
        // without the member it comes back unchanged.
        double attempts = s.retry.maxAttempts;
        if (!ReadNumber(*retry, "firstDelaySeconds", 0, 3600, s.retry.firstDelaySeconds, error) ||
            !ReadNumber(*retry, "maxDelaySeconds", 0, 3600, s.retry.maxDelaySeconds, error) ||
            !ReadNumber(*retry, "maxAttempts", 0, 1000000, attempts, error)) {
            return std::nullopt;
        }
        // The range check keeps the value within int. A fraction is cut off, 2.9 giving 2, and 0
        // means no limit.
        s.retry.maxAttempts = static_cast<int>(attempts);
    }
    return s;
}

// An empty file opens without trouble and is then turned down by Parse as not being a JSON object.
std::optional<ServiceSettings> ServiceSettings::LoadFile(const std::string& path,
                                                         std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "nft-service.json: cannot read " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), error);
}

// Accepts the root with or without the API path and trailing slashes: "localhost:8080/api/v0.4/"
// is first cut to "localhost:8080", then the path is added once for baseUrl and a single "/" for
// the other two. An empty root leaves the settings as they are.
void ServiceSettings::PointAt(const std::string& serviceRoot) {
    if (serviceRoot.empty()) return;
    std::string root = serviceRoot;
    while (!root.empty() && root.back() == '/') root.pop_back();
    const std::string api = "/api/v0.4";
    // The size test comes first because the subtraction would wrap around for a root shorter than
    // the path.
    if (root.size() >= api.size() && root.compare(root.size() - api.size(), api.size(), api) == 0)
        root.resize(root.size() - api.size());
    baseUrl = root + api;
    priceUrl = root + "/";
    timeUrl = root + "/";
}

}  // namespace Vantor
