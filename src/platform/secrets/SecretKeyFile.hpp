#pragma once

#include <array>
#include <optional>
#include <string>

namespace engine {
class Log;
}

namespace platform {

// The secret box's key on disk: `folder`/secret.key, 32 raw bytes, owner-only.
//
// - missing: created with fresh random bytes (folder 0700, file 0600, written to a temporary file
//   and linked into place, so two starts never end up with different keys);
// - readable by group or others: the permissions are tightened to 0600 with a logged error and
//   the key is kept: a new key would make the stored wallet secrets unreadable for ever;
// - owned by another user, not a regular file, or a symbolic link: refused (no key);
// - of the wrong size: moved aside as secret.key.corrupt-<n> and a new key is created.
std::optional<std::array<unsigned char, 32>> LoadOrCreateSecretKey(const std::string& folder,
                                                                   engine::Log& log);

}  // namespace platform
