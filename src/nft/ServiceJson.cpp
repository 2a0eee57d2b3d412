/*
 * Turns the service's JSON answers into records and request records into JSON bodies. DecodeObject
 * and DecodeArray parse the text, then ReadObject wraps an object in a Fields reader and hands it
 * to the Read overload of its record type; nested records and lists come back through ReadObject
 * with a longer path. The first fault stops further reading, and the decoders then return nullopt
 * with a message naming the place, so a half-read record does not reach the caller. Requests take
 * a shorter way: EncodeBody fills an ordered object and Compact writes it out.
 */
#include "nft/ServiceJson.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "nft/PriceRecords.hpp"

namespace Vantor {

const char* MarketStatusName(MarketStatus status) {
    return status == MarketStatus::active ? "active" : "inactive";
}

namespace {

using json = nlohmann::json;
using ordered = nlohmann::ordered_json;

// Reads the members of one JSON object into a record; the first fault is kept.
class Fields {
public:
    // The object is held by reference and must outlive the reader. The path is put before member
    // names in messages, so it is either empty or ends in a dot.
    Fields(const json& object, std::string path, std::string* error)
        : _object(object), _path(std::move(path)), _error(error) {}

    bool Ok() const { return _ok; }

    // A number is accepted too and stored as its JSON text, so 12 is read as "12"; a boolean, an
    // object or an array is a fault.
    void Str(const char* name, std::string& out) {
        const json* v = Member(name);
        if (!v) return;
        if (v->is_string()) {
            out = v->get<std::string>();
        } else if (v->is_number_integer()) {
            out = v->dump();
        } else if (v->is_number_float()) {
            out = v->dump();
        } else {
            Fail(name, "a string");
        }
    }

    // Accepts whole numbers in three spellings: 42, 42.0 and "42" all give 42, while 42.5 and
    // "42x" are faults. The field is written only after the last check, so a fault leaves it as it
    // was.
    void Int(const char* name, int& out) {
        const json* v = Member(name);
        if (!v) return;
        long long value = 0;
        // This test must come first, because is_number_integer is also true for unsigned values,
        // and one above the long long range would change on conversion.
        if (v->is_number_unsigned()) {
            auto u = v->get<unsigned long long>();
            if (u > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
                return Fail(name, "an integer in range");
            value = static_cast<long long>(u);
        } else if (v->is_number_integer()) {
            value = v->get<long long>();
        } else if (v->is_number_float()) {
            double d = v->get<double>();
            if (!std::isfinite(d) || d != std::floor(d)) return Fail(name, "an integer");
            // The range is checked before the cast, since converting a double outside the target's
            // range is undefined behaviour.
            if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
                return Fail(name, "an integer in range");
            value = static_cast<long long>(d);
        } else if (v->is_string()) {
            const auto& s = v->get_ref<const std::string&>();
            auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
            // from_chars skips no spaces and stops at the first character that does not fit, so
            // the end must be reached: " 42" and "42 " are refused, as is empty text.
            if (ec != std::errc() || end != s.data() + s.size()) return Fail(name, "an integer");
        } else {
            return Fail(name, "an integer");
        }
        // Catches values that fit long long but not int, such as 3000000000 sent as a string.
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return Fail(name, "an integer in range");
        out = static_cast<int>(value);
    }

    // Nothing is converted here: 1 or "true" is a fault.
    void Bool(const char* name, bool& out) {
        const json* v = Member(name);
        if (!v) return;
        if (!v->is_boolean()) return Fail(name, "true or false");
        out = v->get<bool>();
    }

    void Float(const char* name, float& out) {
        const json* v = Member(name);
        if (!v) return;
        if (!v->is_number()) return Fail(name, "a number");
        out = v->get<float>();
    }

    template <typename T>
    void Rec(const char* name, T& out);

    template <typename T>
    void List(const char* name, std::vector<T>& out);

    // Entries before a bad one stay in the vector; the decoders drop the record as a whole in that
    // case.
    void StrList(const char* name, std::vector<std::string>& out) {
        const json* v = Member(name);
        if (!v) return;
        if (!v->is_array()) return Fail(name, "an array");
        for (const auto& item : *v) {
            if (!item.is_string()) return Fail(name, "an array of strings");
            out.push_back(item.get<std::string>());
        }
    }

private:
    // Gives null for a missing member, for JSON null and after a fault. The readers return at once
    // on null, so absent members keep their defaults and the Read overloads need no check between
    // calls.
    const json* Member(const char* name) {
        if (!_ok) return nullptr;
        auto it = _object.find(name);
        if (it == _object.end() || it->is_null()) return nullptr;
        return &*it;
    }

    void Fail(const char* name, const char* expected) {
        if (!_ok) return;
        _ok = false;
        // For a bad order id inside an asset this reads "member orders.sell_orders[0].order_id is
        // not an integer".
        if (_error) *_error = "member " + _path + name + " is not " + expected;
    }

    const json& _object;
    std::string _path;
    std::string* _error;
    bool _ok = true;
};

// The Read overloads tie JSON member names to record fields. Unknown members are ignored and
// absent ones accepted, so even {} decodes, to a record with its defaults.
void Read(Fields& f, Metadata& r) {
    f.Str("name", r.name);
    f.Str("description", r.description);
    f.Str("image_url", r.image_url);
    f.Int("level", r.level);
    f.Bool("collectable", r.collectable);
}

void Read(Fields& f, SellOrder& r) {
    f.Int("order_id", r.order_id);
    f.Str("user", r.user);
    f.Str("status", r.status);
    f.Str("buy_quantity", r.buy_quantity);
    f.Int("buy_decimals", r.buy_decimals);
}

void Read(Fields& f, Orders& r) {
    f.List("sell_orders", r.sell_orders);
}

void Read(Fields& f, Asset& r) {
    f.Str("token_address", r.token_address);
    f.Str("token_id", r.token_id);
    f.Str("user", r.user);
    f.Str("name", r.name);
    f.Str("description", r.description);
    f.Str("image_url", r.image_url);
    f.Str("status", r.status);
    f.Str("market_status", r.market_status);
    f.Int("minted_count", r.minted_count);
    f.Int("remaining_count", r.remaining_count);
    f.Int("burned_count", r.burned_count);
    f.Rec("metadata", r.metadata);
    f.Rec("orders", r.orders);
}

void Read(Fields& f, User& r) {
    f.Str("user_token", r.user_token);
    f.Str("user_id", r.user_id);
    f.Str("username", r.username);
    f.Str("address", r.address);
    f.Str("privatekey", r.privatekey);
}

void Read(Fields& f, Balance& r) {
    f.Str("token_address", r.token_address);
    f.Str("symbol", r.symbol);
    f.Str("balance", r.balance);
    f.Str("preparing_withdrawal", r.preparing_withdrawal);
    f.Str("withdrawable", r.withdrawable);
}

void Read(Fields& f, Collection& r) {
    f.Str("name", r.name);
    f.Str("icon_url", r.icon_url);
}

void Read(Fields& f, AssetIMX& r) {
    f.Str("token_address", r.token_address);
    f.Str("token_id", r.token_id);
    f.Str("id", r.id);
    f.Str("user", r.user);
    f.Str("status", r.status);
    f.Str("uri", r.uri);
    f.Str("name", r.name);
    f.Str("description", r.description);
    f.Str("image_url", r.image_url);
    f.Rec("metadata", r.metadata);
    f.Rec("collection", r.collection);
    f.Str("created_at", r.created_at);
    f.Str("updated_at", r.updated_at);
}

void Read(Fields& f, SellDataProperties& r) {
    f.Str("name", r.name);
    f.Str("image_url", r.image_url);
    f.Rec("collection", r.collection);
}

void Read(Fields& f, SellData& r) {
    f.Str("token_id", r.token_id);
    f.Str("id", r.id);
    f.Str("token_address", r.token_address);
    f.Str("quantity", r.quantity);
    f.Str("quantity_with_fees", r.quantity_with_fees);
    f.Rec("properties", r.properties);
}

void Read(Fields& f, Sell& r) {
    f.Str("type", r.type);
    f.Rec("data", r.data);
}

// Quantities are text and decimals a number, so an amount such as 1000000000000000000 keeps its
// digits though it does not fit an int.
void Read(Fields& f, BuyData& r) {
    f.Str("token_address", r.token_address);
    f.Int("decimals", r.decimals);
    f.Str("quantity", r.quantity);
    f.Str("quantity_with_fees", r.quantity_with_fees);
}

void Read(Fields& f, Buy& r) {
    f.Str("type", r.type);
    f.Rec("data", r.data);
}

void Read(Fields& f, Order& r) {
    f.Int("order_id", r.order_id);
    f.Str("status", r.status);
    f.Str("user", r.user);
    f.Rec("sell", r.sell);
    f.Rec("buy", r.buy);
    f.Str("expiration_timestamp", r.expiration_timestamp);
    f.Str("timestamp", r.timestamp);
    f.Str("updated_timestamp", r.updated_timestamp);
}

void Read(Fields& f, BurnResponse& r) {
    f.StrList("burned_token_ids", r.burned_token_ids);
    f.Rec("new_token_data", r.new_token_data);
}

void Read(Fields& f, Project& r) {
    f.Str("project_id", r.project_id);
    f.Int("project_no", r.project_no);
    f.Str("project_name", r.project_name);
    f.Str("project_description", r.project_description);
    f.Str("project_icon_url", r.project_icon_url);
    f.Str("collection_address", r.collection_address);
    f.Int("total_supply", r.total_supply);
    f.Int("minted_count", r.minted_count);
    f.Bool("is_live", r.is_live);
    f.Int("remaining_count", r.remaining_count);
    f.Int("burned_count", r.burned_count);
}

void Read(Fields& f, Leader& r) {
    f.Str("user", r.user);
    f.Str("token_address", r.token_address);
    f.Str("token_id", r.token_id);
    f.Str("name", r.name);
    f.Int("max_level", r.max_level);
}

// The id is text here but an int in SellOrder and Order; an answer with a bare number still works,
// as Str takes 123 as "123".
void Read(Fields& f, CreateOrderResponse& r) {
    f.Str("order_id", r.order_id);
}

void Read(Fields& f, BuyResponse& r) {
    f.Int("trade_id", r.trade_id);
    f.Str("status", r.status);
}

void Read(Fields& f, PayForTokenResponse& r) {
    f.Str("message", r.message);
}

void Read(Fields& f, ETHcost& r) {
    f.Float("BTC", r.BTC);
    f.Float("USD", r.USD);
    f.Float("EUR", r.EUR);
}

void Read(Fields& f, USDcost& r) {
    f.Float("ETH", r.ETH);
}

template <typename T>
bool ReadObject(const json& value, const std::string& path, T& out, std::string* error) {
    if (!value.is_object()) {
        if (error)
            *error =
                (path.empty() ? std::string("answer") : "member " + path) + " is not an object";
        return false;
    }
    // The dot is added only below the top, so paths read metadata.level and not .metadata.level.
    Fields fields(value, path.empty() ? path : path + ".", error);
    Read(fields, out);
    return fields.Ok();
}

template <typename T>
void Fields::Rec(const char* name, T& out) {
    const json* v = Member(name);
    if (!v) return;
    std::string inner;
    if (!ReadObject(*v, _path + name, out, _error ? &inner : nullptr)) {
        _ok = false;
        // ReadObject was given the full path, so its message is copied as it is; Fail would put
        // the path in front again.
        if (_error) *_error = inner;
    }
}

template <typename T>
void Fields::List(const char* name, std::vector<T>& out) {
    const json* v = Member(name);
    if (!v) return;
    if (!v->is_array()) return Fail(name, "an array");
    // Each element carries its index in the path, and reading stops at the first bad one.
    for (std::size_t i = 0; i < v->size(); ++i) {
        T item{};
        std::string inner;
        if (!ReadObject((*v)[i], _path + name + "[" + std::to_string(i) + "]", item,
                        _error ? &inner : nullptr)) {
            _ok = false;
            if (_error) *_error = inner;
            return;
        }
        out.push_back(std::move(item));
    }
}

std::optional<json> Parse(std::string_view text, std::string* error) {
    // The last argument turns exceptions off: malformed or empty text gives a discarded value,
    // which is tested next.
    json value = json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) {
        if (error) *error = "answer is not JSON";
        return std::nullopt;
    }
    return value;
}

}  // namespace

template <typename T>
std::optional<T> DecodeObject(std::string_view text, std::string* error) {
    auto value = Parse(text, error);
    if (!value) return std::nullopt;
    T out{};
    if (!ReadObject(*value, "", out, error)) return std::nullopt;
    return out;
}

template <typename T>
std::optional<std::vector<T>> DecodeArray(std::string_view text, std::string* error) {
    auto value = Parse(text, error);
    if (!value) return std::nullopt;
    if (!value->is_array()) {
        if (error) *error = "answer is not an array";
        return std::nullopt;
    }
    // An empty array is a good answer and gives an empty vector, as distinct from nullopt for a
    // failure.
    std::vector<T> out;
    out.reserve(value->size());
    for (std::size_t i = 0; i < value->size(); ++i) {
        T item{};
        if (!ReadObject((*value)[i], "[" + std::to_string(i) + "]", item, error))
            return std::nullopt;
        out.push_back(std::move(item));
    }
    return out;
}

// The templates are defined in this source file, so other files can link only the types
// instantiated here. A new top-level record needs a Read overload and a line in this list; a
// record only nested in others, such as Metadata, needs just the overload.
#define VANTOR_DECODERS(T)                                                     \
    template std::optional<T> DecodeObject<T>(std::string_view, std::string*); \
    template std::optional<std::vector<T>> DecodeArray<T>(std::string_view, std::string*);
VANTOR_DECODERS(User)
VANTOR_DECODERS(Balance)
VANTOR_DECODERS(Asset)
VANTOR_DECODERS(AssetIMX)
VANTOR_DECODERS(Order)
VANTOR_DECODERS(BurnResponse)
VANTOR_DECODERS(Project)
VANTOR_DECODERS(Leader)
VANTOR_DECODERS(CreateOrderResponse)
VANTOR_DECODERS(BuyResponse)
VANTOR_DECODERS(PayForTokenResponse)
VANTOR_DECODERS(ETHcost)
VANTOR_DECODERS(USDcost)
#undef VANTOR_DECODERS

namespace {
// Bodies go out on one line; text that is not UTF-8 is replaced rather than refused.
std::string Compact(const ordered& body) {
    // Without the replace handler dump throws on invalid UTF-8; the false leaves non-ASCII
    // characters as they are instead of writing them as escapes.
    return body.dump(-1, ' ', false, ordered::error_handler_t::replace);
}
}  // namespace

// ordered_json keeps insertion order, so the order of the assignments is the order of the members
// in the body.
std::string EncodeBody(const PostUserCreation& r) {
    ordered body;
    body["project_id"] = r.project_id;
    body["username"] = r.username;
    return Compact(body);
}

std::string EncodeBody(const PostMint& r) {
    ordered body;
    body["project_id"] = r.project_id;
    return Compact(body);
}

std::string EncodeBody(const PostBurn& r) {
    ordered body;
    body["project_id"] = r.project_id;
    body["first_token_id"] = r.first_token_id;
    body["second_token_id"] = r.second_token_id;
    return Compact(body);
}

std::string EncodeBody(const PostCreateOrder& r) {
    ordered body;
    body["token_id"] = r.token_id;
    body["sell_amount"] = r.sell_amount;
    return Compact(body);
}

std::string EncodeBody(const OrderId& r) {
    ordered body;
    body["order_id"] = r.order_id;
    return Compact(body);
}

}  // namespace Vantor
