/*
 * Seals short texts with a 32-byte key and opens them again. The key comes from the caller or,
 * through FromKeyFolder, from the key file; _hasKey decides whether Seal and Open work at all.
 * Both return nothing without a key, and moving a box takes the key along and wipes the source.
 */
#include "platform/secrets/SodiumSecretBox.hpp"

#include <sodium.h>

#include <cstdlib>
#include <vector>

#include "engine/Log.hpp"
#include "platform/secrets/SecretKeyFile.hpp"

namespace platform {

namespace {

// sodium_init returns 1 when the library is already running, so only a negative result is a
// failure. The static keeps the first answer.
bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

constexpr int kBase64 = sodium_base64_VARIANT_ORIGINAL;

}  // namespace

SodiumSecretBox::SodiumSecretBox() = default;

SodiumSecretBox::SodiumSecretBox(const Key& key) : _key(key), _hasKey(SodiumReady()) {}

SodiumSecretBox::~SodiumSecretBox() {
    sodium_memzero(_key.data(), _key.size());
}

// Moving an array copies its bytes, so the source is wiped by hand and marked as having no key.
SodiumSecretBox::SodiumSecretBox(SodiumSecretBox&& other) noexcept
    : _key(other._key), _hasKey(other._hasKey) {
    sodium_memzero(other._key.data(), other._key.size());
    other._hasKey = false;
}

SodiumSecretBox& SodiumSecretBox::operator=(SodiumSecretBox&& other) noexcept {
    if (this != &other) {
        _key = other._key;
        _hasKey = other._hasKey;
        sodium_memzero(other._key.data(), other._key.size());
        other._hasKey = false;
    }
    return *this;
}

SodiumSecretBox SodiumSecretBox::FromKeyFolder(const std::string& folder, engine::Log& log) {
    auto key = LoadOrCreateSecretKey(folder, log);
    if (!key) return SodiumSecretBox();
    SodiumSecretBox box(*key);
    // The box has its own copy by now; this one would otherwise stay in memory.
    sodium_memzero(key->data(), key->size());
    return box;
}

// A relative value is treated like an unset one. LoadOrCreateSecretKey refuses the empty result.
std::string SodiumSecretBox::DefaultKeyFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/mergeworks";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/mergeworks";
    return {};
}

// Packs 24 bytes of nonce, 16 of tag and the cipher text, which is as long as the clear text. Five
// clear bytes make 45 packed ones and 60 base64 characters after the prefix.
std::optional<std::string> SodiumSecretBox::Seal(std::string_view clear) const {
    if (!_hasKey) return std::nullopt;
    std::vector<unsigned char> packed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                      clear.size());
    unsigned char* nonce = packed.data();
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(clear.data()), clear.size(), nonce,
                          _key.data());
    std::string text(sodium_base64_encoded_len(packed.size(), kBase64), '\0');
    sodium_bin2base64(text.data(), text.size(), packed.data(), packed.size(), kBase64);
    text.resize(text.size() - 1);  // the terminating zero
    return std::string(kPrefix) + text;
}

std::optional<std::string> SodiumSecretBox::Open(std::string_view sealed) const {
    if (!_hasKey || !IsSealed(sealed)) return std::nullopt;
    std::string_view text = sealed.substr(kPrefix.size());
    // Base64 text is longer than the bytes it holds, so its own length is room enough.
    std::vector<unsigned char> packed(text.size());
    std::size_t length = 0;
    if (sodium_base642bin(packed.data(), packed.size(), text.data(), text.size(), nullptr, &length,
                          nullptr, kBase64) != 0 ||
        length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
        return std::nullopt;
    }
    const unsigned char* nonce = packed.data();
    const unsigned char* boxed = nonce + crypto_secretbox_NONCEBYTES;
    std::size_t boxedLength = length - crypto_secretbox_NONCEBYTES;
    // The length check above keeps this from wrapping; exactly 40 packed bytes give an empty text.
    std::string clear(boxedLength - crypto_secretbox_MACBYTES, '\0');
    // Fails when the tag does not match, as with another key or changed bytes.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clear.data()), boxed,
                                   boxedLength, nonce, _key.data()) != 0) {
        return std::nullopt;
    }
    return clear;
}

TestSecretBox::TestSecretBox() : SodiumSecretBox(FixedKey()) {}

SodiumSecretBox::Key TestSecretBox::FixedKey() {
    Key key{};
    // Gives 0xA5, 0xA4 and so on up to 0xBA for index 31.
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<unsigned char>(0xA5 ^ i);
    return key;
}

}  // namespace platform
