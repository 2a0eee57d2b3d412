#include "EmulatorImpl.hpp"

#include <fstream>
#include <sstream>

namespace orlo {

// The game's configuration document as a static file host would serve it: the file's bytes as
// they are, 404 when the file is gone. The emulator does not judge the document: checking it
// is the game's part.
void AddConfigRoute(Emulator::Impl& impl) {
    if (impl.options.configFile.empty()) return;
    const std::string path = impl.options.configFile;
    impl.server.Get("/config.json", [path](const httplib::Request&, httplib::Response& response) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            SendError(response, 404, "no configuration document");
            return;
        }
        std::ostringstream text;
        text << in.rdbuf();
        response.set_content(text.str(), "application/json");
    });
}

}  // namespace orlo
