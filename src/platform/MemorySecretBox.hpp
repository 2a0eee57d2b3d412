#pragma once

#include <map>
#include <string>

#include "platform/SecretBox.hpp"

namespace engine {
class Log;
}

namespace platform {

// A secret box for a host that has no safe place for a key (the browser page): the secrets stay
// in this process's memory and what gets stored is only a handle, kPrefix + "mem:" + the box's
// random tag + a number. A handle opens in the box that made it and nowhere else: after the
// page is loaded again the stored account's secrets are gone, never written out in the clear.
class MemorySecretBox final : public SecretBox {
public:
    // A fresh random tag. With a log, the first secret sealed says once that it lasts as long as
    // this box does.
    explicit MemorySecretBox(engine::Log* log = nullptr);

    bool Available() const override { return true; }
    std::optional<std::string> Seal(std::string_view clear) const override;
    std::optional<std::string> Open(std::string_view sealed) const override;
    // Whether `stored` is a handle of this kind of box (from this box or from an earlier one).
    static bool IsHandle(std::string_view stored);

private:
    engine::Log* _log;
    std::string _tag;
    mutable std::map<std::string, std::string, std::less<>> _byHandle;
    mutable std::map<std::string, std::string, std::less<>> _byClear;  // one handle per secret
};

}  // namespace platform
