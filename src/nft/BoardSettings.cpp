/*
 * Reads the board's settings from JSON and checks them strictly, so that a file is taken as a
 * whole or not at all. Load finds the file and hands its text to Parse, which stops at the first
 * bad value. The small readers throw Bad, and Parse turns that into an error text and an empty
 * result. Load then logs the text and falls back to BuiltIn.
 */
#include "nft/BoardSettings.hpp"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Log.hpp"

namespace Vantor {

namespace {

using Json = nlohmann::json;

// Carries the error text from the readers to Parse, which catches it, so callers of Parse do not
// see this type.
struct Bad {
    std::string what;
};

// The where text names the row in the message, as in "patterns[2].cellSize must be a pair of
// numbers [x, y]".
engine::Vec2 Pair(const Json& row, const char* key, const std::string& where) {
    auto it = row.find(key);
    if (it == row.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        throw Bad{where + "." + key + " must be a pair of numbers [x, y]"};
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

int Whole(const Json& obj, const char* key, const std::string& where) {
    auto it = obj.find(key);
    // A number written with a decimal point is refused, even 20.0; negative whole numbers pass.
    if (it == obj.end() || !it->is_number_integer()) throw Bad{where + "." + key + " must be a whole number"};
    return it->get<int>();
}

double Number(const Json& obj, const char* key, double min, double max) {
    auto it = obj.find(key);
    // Both limits are allowed values. The type is tested before get, whose own exception on a
    // wrong type would not be caught as Bad.
    if (it == obj.end() || !it->is_number() || it->get<double>() < min || it->get<double>() > max)
        throw Bad{std::string(key) + " must be a number from " + std::to_string(min) + " to " + std::to_string(max)};
    return it->get<double>();
}

}  // namespace

std::optional<BoardSettings> BoardSettings::Parse(std::string_view text, std::string* error) {
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    try {
        BoardSettings s;
        s.mintingDelay = Number(doc, "mintingDelay", 0, 60);
        // The fraction is cut off: 2.7 passes the check and becomes 2.
        s.defaultProjectNo = static_cast<int>(Number(doc, "defaultProjectNo", 0, 1000));
        s.loadingTime = static_cast<float>(Number(doc, "loadingTime", 0, 60));
        auto rows = doc.find("patterns");
        if (rows == doc.end() || !rows->is_array() || rows->empty())
            throw Bad{"patterns must be a list of at least one grid pattern"};
        // Starts below 0 so that the first row may begin at 0 items.
        float lastY = -1;
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const Json& row = (*rows)[i];
            const std::string where = "patterns[" + std::to_string(i) + "]";
            if (!row.is_object()) throw Bad{where + " must be an object"};
            GridPattern p;
            // The index is the row's place in the list, not a value from the file.
            p.index = static_cast<int>(i);
            p.cellSize = Pair(row, "cellSize", where);
            p.spacing = Pair(row, "spacing", where);
            p.itemsCountRange = Pair(row, "itemsCountRange", where);
            p.itemPos = Pair(row, "itemPos", where);
            p.itemWidthHeight = Pair(row, "itemWidthHeight", where);
            p.levelPos = Pair(row, "levelPos", where);
            p.levelSize = Pair(row, "levelSize", where);
            auto pad = row.find("padding");
            if (pad == row.end() || !pad->is_object()) throw Bad{where + ".padding must be an object"};
            p.padding = {Whole(*pad, "Left", where + ".padding"), Whole(*pad, "Right", where + ".padding"),
                         Whole(*pad, "Top", where + ".padding"), Whole(*pad, "Bottom", where + ".padding")};
            if (p.cellSize.x <= 0 || p.cellSize.y <= 0) throw Bad{where + ".cellSize must be above 0"};
            // Each range must start above the end of the row before, which keeps the rows sorted
            // and free of overlap. After a row of 0 to 3, a start of 3 is refused and 4 passes. A
            // range of one value, such as 4 to 4, is accepted.
            if (p.itemsCountRange.x > p.itemsCountRange.y || p.itemsCountRange.x <= lastY)
                throw Bad{where + ".itemsCountRange must run upwards and follow the row before"};
            lastY = p.itemsCountRange.y;
            s.patterns.push_back(p);
        }
        return s;
    } catch (const Bad& bad) {
        // Rows read so far are dropped with the local settings, so nothing half filled is
        // returned.
        if (error) *error = bad.what;
        return std::nullopt;
    }
}

BoardSettings BoardSettings::Load(const std::string& assetsDir, engine::Log& log) {
    // Without an assets folder there is no file to look for, so this case is not logged.
    if (assetsDir.empty()) return BuiltIn();
    const std::string path = assetsDir + "/nft-board.json";
    std::ifstream in(path);
    if (!in) {
        log.Warning("NFT board: cannot read " + path + "; the built-in values are used");
        return BuiltIn();
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto parsed = Parse(text.str(), &error);
    if (!parsed) {
        log.Error("NFT board: " + path + ": " + error + "; the built-in values are used");
        return BuiltIn();
    }
    return *parsed;
}

BoardSettings BoardSettings::BuiltIn() {
    BoardSettings s;
    // Derives the item and level boxes from the cell side. For a cell of 180 the item is 126
    // square and the level box is 108 by 36 at y -64.8.
    auto row = [](int i, float cell, float x, float y) {
        GridPattern p;
        p.index = i;
        p.cellSize = {cell, cell};
        p.spacing = {16, 16};
        p.padding = {20, 20, 20, 20};
        p.itemsCountRange = {x, y};
        p.itemPos = {0, 25};
        p.itemWidthHeight = {cell * 0.7f, cell * 0.7f};
        p.levelPos = {0, -cell * 0.36f};
        p.levelSize = {cell * 0.6f, cell * 0.2f};
        return p;
    };
    // The ranges join without gaps from 0 to 35, and cells shrink as the count grows. These rows
    // do not pass through Parse, so an edit has to keep its rules by hand. The other settings keep
    // their defaults from the struct.
    s.patterns = {row(0, 300, 0, 3), row(1, 180, 4, 9), row(2, 130, 10, 19), row(3, 90, 20, 35)};
    return s;
}

}  // namespace Vantor
