/*
 * Obtains one configuration document, from the host's file, the web or the cache, and turns it
 * into applied feature values and an A/B cohort. Start chooses between the sticky check alone and
 * the Init routine. Init fills `record` through Processjson, and both of its paths end in
 * ApplyAndAssign, which hands the record to ConfigHandler and then to ABTestsManager.
 * `documentApplied` has to be set before that last step, which otherwise treats the values as
 * built-in.
 */
#include "persistence/Config.hpp"

#include <string>
#include <vector>

#include "engine/Scene.hpp"
#include "engine/Time.hpp"
#include "persistence/ABTestsManager.hpp"
#include "persistence/ConfigHandler.hpp"
#include "persistence/ConfigSettings.hpp"
#include "persistence/SimpleVersion.hpp"
#include "platform/Files.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"

namespace {

// Beyond the request's own time-out, how long the game waits for a web client that never answers.
constexpr double kGraceSeconds = 5;

}  // namespace

void Config::Start() {
    const platform::Services& services = GetScene().Services();
    // An address is of use only with a web client, so lacking either one ends the pipeline here,
    // unless the host gave a document. Init relies on this check when it uses `services.http`
    // without testing it.
    if (services.configDocument.empty() && (services.configUrl.empty() || !services.http)) {
        ApplyStickyOnly();
        return;
    }
    StartRoutine(Init());
}

void Config::OnDestroy() {
    // Only an open request is cancelled: Init puts `_request` back to 0 after its wait, and `done`
    // marks an answer that has already come.
    if (_request && _download && !_download->done)
        if (platform::Http* http = GetScene().Services().http) http->Cancel(_request);
}

void Config::Debug(const std::string& text) {
    if (auto* handler = Get<ConfigHandler>()) handler->AddDebugText(text);
}

void Config::ApplyStickyOnly() {
    engine::Scene& scene = GetScene();
    if (!SimpleVersion::Sticky(scene)) return;
    if (auto* simple = Get<SimpleVersion>()) simple->Enabled = true;
    // Without the name check, a start inside the simple scene would ask for that same scene again.
    if (scene.Name() != SimpleVersion::kSceneName) {
        scene.GetLog().Info("load simple scene");
        scene.LoadScene(SimpleVersion::kSceneName);
    }
}

engine::Routine Config::Init() {
    running = true;
    engine::Scene& scene = GetScene();
    engine::Log& log = scene.GetLog();
    const platform::Services& services = scene.Services();

    if (!services.configDocument.empty()) {
        // The host's file stands in for the download; it is not cached.
        log.Info("config: applying " + services.configSource);
        // When the host's document is refused, `documentApplied` stays false and ApplyAndAssign
        // falls back to the built-in values.
        if (Processjson(services.configDocument)) {
            source = "file";
            documentApplied = true;
        }
        ApplyAndAssign();
        running = false;
        co_return;
    }

    ConfigSettings settings;
    std::string settingsError;
    if (!services.assetsDir.empty()) {
        // A failed load leaves `settings` at its defaults, so the download still goes ahead and
        // the warning names the time-out it will use.
        if (auto loaded = ConfigSettings::Load(services.assetsDir, &settingsError))
            settings = *loaded;
        else
            log.Warning("config: " + settingsError + "; a download waits " +
                        std::to_string(static_cast<int>(settings.timeoutSeconds)) + " s at most");
    }
    const std::string url = services.configUrl;
    platform::HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.connectTimeoutSeconds = settings.timeoutSeconds;
    request.timeoutSeconds = settings.timeoutSeconds;
    _download = std::make_shared<Download>();
    // The callback holds only a weak reference, so an answer that comes after the routine and the
    // component have let go of the download finds nothing to write to.
    std::weak_ptr<Download> pending = _download;
    _request = services.http->Send(request, [pending](const platform::HttpResponse& answer) {
        if (auto download = pending.lock()) {
            download->answer = answer;
            download->done = true;
        }
    });
    // The grace is added to the request's own time-out so that the client has time to report a
    // time-out itself: with 10 s in the settings, the wait gives up after 15 s.
    const double deadline = GetTime().realtimeSinceStartup + settings.timeoutSeconds + kGraceSeconds;
    // The frame keeps the download alive; the wait only looks at it (no owning copies in the
    // awaited expression, whose temporaries this compiler may destroy twice).
    std::shared_ptr<Download> download = _download;
    const Download* watched = download.get();
    co_await engine::WaitUntil([this, watched, deadline] {
        return watched->done || GetTime().realtimeSinceStartup >= deadline;
    });

    std::string error;
    const platform::HttpResponse& answer = download->answer;
    // The order of the checks matters: the answer means nothing until `done` is set, its status
    // nothing until the transport worked, and the size is tested before the body is parsed.
    if (!download->done) {
        services.http->Cancel(_request);
        error = "no answer from " + url + " within " + std::to_string(static_cast<int>(settings.timeoutSeconds)) + " s";
    } else if (!answer.transportOk) {
        error = answer.error.empty() ? "the download failed" : answer.error;
    } else if (!answer.Ok()) {
        error = "HTTP " + std::to_string(answer.status) + " from " + url;
    } else if (answer.body.size() > settings.maxBytes) {
        error = "the answer from " + url + " has " + std::to_string(answer.body.size()) + " bytes, more than the " +
                std::to_string(settings.maxBytes) + " a configuration may have";
    } else if (auto problem = ConfigDocumentProblem(answer.body)) {
        error = *problem + " (from " + url + ")";
    }
    _request = 0;

    if (error.empty()) {
        Debug("\nconfig loaded from server:  " + url + " \n");
        Processjson(answer.body);
        // The text is cached exactly as received, so LoadConfigFromFile can put it through
        // Processjson like a fresh download.
        SaveConfigToFile(answer.body);
        source = "server";
        documentApplied = true;
    } else {
        log.Error("ERROR: " + error);
        // The last good document is used only for a player who already has a cohort.
        auto* tests = Get<ABTestsManager>();
        // A player without a cohort goes on with `documentApplied` false, even if a cached file
        // exists, and gets the built-in values.
        if (tests && tests->Assigned()) {
            if (LoadConfigFromFile()) {
                source = "cache";
                documentApplied = true;
            } else {
                log.Warning("config: no usable cached configuration; the built-in values apply");
            }
        }
    }
    ApplyAndAssign();
    running = false;
}

// The record goes to the features first and the tests follow, so a cohort's values are laid over
// the record's and not overwritten by them.
void Config::ApplyAndAssign() {
    engine::Scene& scene = GetScene();
    if (!documentApplied) {
        // No document is in hand (a failed first download): the built-in values carry no
        // decision of the studio, so they never switch the device to the sticky simple version.
        source = "built-in";
        // ConfigKeys pairs this key with "true", and on that text ApplySimpleVersion would store
        // the switch and load the simple scene.
        record.SetParamether("simple_version_enabled", "false");
        scene.GetLog().Info("config: no configuration document; the built-in values apply and the game stays as it is");
    }
    auto* handler = Get<ConfigHandler>();
    if (handler) handler->ApplyConfig(record);
    if (!record.aBTests || record.aBTests->empty()) return;  // nothing to join or to turn off
    auto* tests = Get<ABTestsManager>();
    if (!tests) return;
    std::vector<std::string> ids;
    for (const ABTest& test : *record.aBTests) ids.push_back(test.id);
    tests->CheckIfABTestTurnedOff(ids);
    tests->TryJoinToTestGroup(record);
}

// The document is checked before the record is touched, so a refused one leaves the earlier values
// in place. The debug text receives the values only after success.
bool Config::Processjson(std::string_view document) {
    engine::Log& log = GetScene().GetLog();
    if (auto problem = ConfigDocumentProblem(document)) {
        log.Error("config: " + *problem + "; the configuration keeps its values");
        return false;
    }
    std::string values;
    if (!ProcessJson(record, document, log, &values)) return false;
    Debug(values);
    return true;
}

void Config::SaveConfigToFile(const std::string& document) {
    platform::Files* files = GetScene().Services().files;
    if (!files) return;
    if (files->WriteAtomic(kCacheFile, document)) Debug("\nconfig saved to file");
}

bool Config::LoadConfigFromFile() {
    platform::Files* files = GetScene().Services().files;
    // A missing cache is an ordinary case and returns false without a log line; a file that exists
    // but cannot be read is logged as an error.
    if (!files || !files->Exists(kCacheFile)) return false;
    auto text = files->Read(kCacheFile);
    if (!text) {
        GetScene().GetLog().Error(std::string("config: cannot read the cached configuration ") + kCacheFile);
        return false;
    }
    if (!Processjson(*text)) return false;
    Debug("\nconfig loaded from file");
    return true;
}

// Unlike the path through Init, this leaves `source` and the cohort alone. The values are written
// straight into the handler's debug text, and the label catches up when ApplyConfig refreshes it.
bool Config::ApplyDocument(std::string_view document) {
    auto* handler = Get<ConfigHandler>();
    std::string* debug = handler ? &handler->debugText : nullptr;
    if (!ProcessJson(record, document, GetScene().GetLog(), debug)) return false;
    if (handler) handler->ApplyConfig(record);
    documentApplied = true;
    return true;
}
