#include "persistence/Config.hpp"

#include "engine/Scene.hpp"
#include "persistence/ConfigHandler.hpp"
#include "persistence/SimpleVersion.hpp"
#include "platform/Services.hpp"

void Config::Start() {
    engine::Scene& scene = GetScene();
    const platform::Services& services = scene.Services();
    if (!services.configDocument.empty()) {
        scene.GetLog().Info("config: applying " + services.configSource);
        ApplyDocument(services.configDocument);
        return;
    }
    if (SimpleVersion::Sticky(scene)) {
        if (auto* simple = Get<SimpleVersion>()) simple->Enabled = true;
        if (scene.Name() != SimpleVersion::kSceneName) {
            scene.GetLog().Info("load simple scene");
            scene.LoadScene(SimpleVersion::kSceneName);
        }
    }
}

bool Config::ApplyDocument(std::string_view document) {
    auto* handler = Get<ConfigHandler>();
    std::string* debug = handler ? &handler->debugText : nullptr;
    if (!ProcessJson(record, document, GetScene().GetLog(), debug)) return false;
    if (handler) handler->ApplyConfig(record);
    documentApplied = true;
    return true;
}
