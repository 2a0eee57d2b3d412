/*
 * Swaps secrets for handles and keeps both directions in two maps: Seal searches by secret and
 * fills both, Open searches by handle. Entries are not removed while the box lives, and the
 * numbering of handles depends on that.
 */
#include "platform/MemorySecretBox.hpp"

#include <random>

#include "engine/Log.hpp"

namespace platform {

namespace {

constexpr std::string_view kKind = "mem:";

// Four words of eight hex digits each, lowest digit first, make 32 characters.
std::string RandomTag() {
    std::random_device device;  // the browser's crypto.getRandomValues, /dev/urandom natively
    constexpr char kDigits[] = "0123456789abcdef";
    std::string tag;
    for (int i = 0; i < 4; ++i) {
        unsigned word = device();
        for (int d = 0; d < 8; ++d, word >>= 4) tag += kDigits[word & 15];
    }
    return tag;
}

}  // namespace

MemorySecretBox::MemorySecretBox(engine::Log* log) : _log(log), _tag(RandomTag()) {}

std::optional<std::string> MemorySecretBox::Seal(std::string_view clear) const {
    if (auto known = _byClear.find(clear); known != _byClear.end()) return known->second;
    if (_byHandle.empty() && _log)
        _log->Warning("secrets: no safe key store here; the NFT account's secrets are kept in memory for this "
                      "session only (they are never stored; a reload signs the account out)");
    // The count is read before the insert, so the first handle ends in ":1" and the second in
    // ":2".
    std::string handle = std::string(kPrefix) + std::string(kKind) + _tag + ":" + std::to_string(_byHandle.size() + 1);
    _byHandle.emplace(handle, std::string(clear));
    _byClear.emplace(std::string(clear), handle);
    return handle;
}

std::optional<std::string> MemorySecretBox::Open(std::string_view sealed) const {
    auto it = _byHandle.find(sealed);
    if (it == _byHandle.end()) return std::nullopt;
    return it->second;
}

// Looks at the text alone, not at the maps or the tag, so a handle can pass here and still not
// open.
bool MemorySecretBox::IsHandle(std::string_view stored) {
    return IsSealed(stored) && stored.substr(kPrefix.size()).starts_with(kKind);
}

}  // namespace platform
