/*
 * Seals secrets for storage and opens them again, reporting a missing key or a failed opening
 * through the log and nullopt.
 */
#include "nft/SecretText.hpp"

#include "engine/Log.hpp"
#include "platform/SecretBox.hpp"

namespace Vantor {

std::optional<std::string> SealSecret(const platform::SecretBox* box, std::string_view clear,
                                      std::string_view what, engine::Log& log) {
    // Empty text is handled before the box is looked at, so it needs no key.
    if (clear.empty()) return std::string();
    if (!box || !box->Available()) {
        log.Error("Vantor: no secret key; " + std::string(what) + " is not stored");
        return std::nullopt;
    }
    return box->Seal(clear);
}

std::optional<std::string> OpenSecret(const platform::SecretBox* box, std::string_view stored,
                                      std::string_view what, engine::Log& log) {
    // Unsealed text is returned before the box is needed, so it can be read even when box is null.
    if (!platform::SecretBox::IsSealed(stored)) return std::string(stored);
    if (box) {
        if (auto clear = box->Open(stored)) return clear;
    }
    log.Error("Vantor: " + std::string(what) + " could not be decrypted (" +
              (box && box->Available() ? "it was sealed with another key or is damaged"
                                       : "no secret key") +
              ")");
    return std::nullopt;
}

}  // namespace Vantor
