// Checks for the desktop smoke test:
//   smoke-check png FILE                     the picture is a real frame, not a blank window
//   smoke-check cell STATE INDEX             prints the window position of a board cell: "x y"
//   smoke-check merged STATE FROM TO LEVEL   FROM is empty and TO holds a minion of LEVEL
//   smoke-check has-board STATE              the state lists board cells
#include <png.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// Returns the exit status 1, so a check can report and leave in one statement.
int Fail(const std::string& why) {
    std::fprintf(stderr, "smoke-check: %s\n", why.c_str());
    return 1;
}

// Judges a picture by its colours: it counts the pixels of each coarse colour, then demands at
// least 32 colours and none that covers more than 90 % of the picture.
int CheckPng(const std::string& path) {
    png_image image{};
    // libpng's simplified API requires the version to be set, and the other fields zeroed, before
    // the first call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return Fail("cannot read " + path + ": " + image.message);
    // Has to come before the buffer is sized, since PNG_IMAGE_SIZE depends on the format. With
    // RGBA libpng converts any input to four bytes a pixel, which the index i * 4 below relies on.
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return Fail("cannot decode " + path + ": " + image.message);
    std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    // Also keeps the division for the share away from zero.
    if (count == 0) return Fail(path + " has no pixels");
    std::map<std::uint32_t, std::size_t> colours;
    for (std::size_t i = 0; i < count; ++i) {
        // Five bits a channel are packed into one key, so white (255 >> 3 = 31 in each) becomes
        // 32767. The alpha byte p[3] is left out.
        const png_byte* p = &pixels[i * 4];
        // Coarse colours: 32 levels a channel, so gradients do not count as detail.
        std::uint32_t key = (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3);
        ++colours[key];
    }
    std::size_t most = 0;
    for (const auto& [key, n] : colours) most = std::max(most, n);
    double share = static_cast<double>(most) / static_cast<double>(count);
    std::printf("smoke-check: %s is %ux%u with %zu coarse colours; the commonest covers %.1f %%\n", path.c_str(),
                image.width, image.height, colours.size(), share * 100);
    if (colours.size() < 32) return Fail(path + " looks blank: only " + std::to_string(colours.size()) + " colours");
    // Needed beside the colour count: a plain background over 95 % of the window with a little
    // smoothed text may well have 40 colours, yet it fails here.
    if (share > 0.9) return Fail(path + " looks blank: one colour covers most of it");
    return 0;
}

bool ReadState(const std::string& path, nlohmann::json& out) {
    std::ifstream in(path);
    if (!in) return false;
    // With exceptions off, bad JSON comes back as a discarded value instead of a throw. Anything
    // but an object is refused too, because the callers look up keys in it.
    out = nlohmann::json::parse(in, nullptr, false);
    return !out.is_discarded() && out.is_object();
}

// Points into the given state, so the result is valid only while that state lives unchanged. Null
// means there is no cell list or no cell with this index.
const nlohmann::json* Cell(const nlohmann::json& state, int index) {
    auto cells = state.find("cells");
    if (cells == state.end() || !cells->is_array()) return nullptr;
    for (const auto& c : *cells)
        if (c.value("index", -1) == index) return &c;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Handled before any state is read, since its argument is a picture and not JSON.
    if (args.size() == 2 && args[0] == "png") return CheckPng(args[1]);
    nlohmann::json state;
    // Runs for every other command with a file argument, so an unreadable state is reported before
    // a wrong command or argument count.
    if (args.size() >= 2 && args[0] != "png" && !ReadState(args[1], state)) return Fail("cannot read state " + args[1]);
    if (args.size() == 2 && args[0] == "has-board") {
        auto cells = state.find("cells");
        auto centres = state.find("cellCentres");
        // Both lists must be there and filled: merged reads cells, while cell reads cellCentres. A
        // failure gives exit status 1 without a message.
        bool ok = cells != state.end() && cells->is_array() && !cells->empty() && centres != state.end() &&
                  centres->is_array() && !centres->empty();
        return ok ? 0 : 1;
    }
    if (args.size() == 3 && args[0] == "cell") {
        int index = std::stoi(args[2]);
        for (const auto& c : state.value("cellCentres", nlohmann::json::array())) {
            if (c.value("index", -1) == index) {
                // Rounded to whole positions, halves away from zero: 12.5 becomes 13.
                std::printf("%ld %ld\n", std::lround(c["x"].get<double>()), std::lround(c["y"].get<double>()));
                return 0;
            }
        }
        return Fail("no cell " + args[2] + " in the state");
    }
    if (args.size() == 5 && args[0] == "merged") {
        int from = std::stoi(args[2]), to = std::stoi(args[3]), level = std::stoi(args[4]);
        const nlohmann::json* a = Cell(state, from);
        const nlohmann::json* b = Cell(state, to);
        if (!a || !b) return Fail("the state lacks cells " + args[2] + " and " + args[3]);
        // Printed before the checks, so the output shows both cells when one of them fails.
        std::printf("smoke-check: cell %d: %s\nsmoke-check: cell %d: %s\n", from, a->dump().c_str(), to, b->dump().c_str());
        // A cell without the IsEmpty key counts as occupied.
        if (!a->value("IsEmpty", false)) return Fail("cell " + args[2] + " still holds something");
        if (!(*b)["item"].is_string() || (*b)["item"] != "minion" || (*b)["level"] != level)
            return Fail("cell " + args[3] + " does not hold a minion of level " + args[4]);
        return 0;
    }
    return Fail("usage: smoke-check png FILE | cell STATE INDEX | merged STATE FROM TO LEVEL | has-board STATE");
}
