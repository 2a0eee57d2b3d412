#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/SecretBox.hpp"

namespace engine {
class Log;
}

namespace platform {

// libsodium's secretbox (XSalsa20-Poly1305) with a random nonce per value:
// kPrefix + base64(nonce | tag | cipher text).
class SodiumSecretBox : public SecretBox {
public:
    static constexpr std::size_t kKeyBytes = 32;
    using Key = std::array<unsigned char, kKeyBytes>;

    // No key: Available() is false.
    SodiumSecretBox();
    explicit SodiumSecretBox(const Key& key);
    ~SodiumSecretBox() override;

    // The key kept in `folder`/secret.key, created (folder 0700, file 0600) when missing.
    // Failures are logged and give a box without a key.
    static SodiumSecretBox FromKeyFolder(const std::string& folder, engine::Log& log);
    // $XDG_CONFIG_HOME/mergeworks, else $HOME/.config/mergeworks; empty when neither is set.
    static std::string DefaultKeyFolder();

    SodiumSecretBox(SodiumSecretBox&& other) noexcept;
    SodiumSecretBox& operator=(SodiumSecretBox&& other) noexcept;

    bool Available() const override { return _hasKey; }
    std::optional<std::string> Seal(std::string_view clear) const override;
    std::optional<std::string> Open(std::string_view sealed) const override;

private:
    Key _key{};
    bool _hasKey = false;
};

// The test backend: a fixed, public key, the same in every run, so a value sealed by one run or
// fixture opens in another. Never used by a host.
class TestSecretBox final : public SodiumSecretBox {
public:
    TestSecretBox();
    static Key FixedKey();
};

}  // namespace platform
