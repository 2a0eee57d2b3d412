#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Encrypts the NFT account's two secrets (the service token and the wallet's private key) for
// storage. A sealed text starts with kPrefix, so stored values written before encryption existed
// (clear text) can still be told apart and read.
class SecretBox {
public:
    static constexpr std::string_view kPrefix = "mwsb1:";

    virtual ~SecretBox() = default;
    // False when no key could be loaded or created; Seal then refuses.
    virtual bool Available() const = 0;
    // The sealed text of `clear`, or nullopt without a key.
    virtual std::optional<std::string> Seal(std::string_view clear) const = 0;
    // The clear text, or nullopt when the text is not sealed, damaged or sealed by another key.
    virtual std::optional<std::string> Open(std::string_view sealed) const = 0;

    static bool IsSealed(std::string_view text) { return text.starts_with(kPrefix); }
};

}  // namespace platform
