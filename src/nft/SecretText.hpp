#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Log;
}

namespace platform {
class SecretBox;
}

namespace Vantor {

// The stored text of a secret (sealed), or nullopt (logged, the secret not named) when there is
// no usable secret box. An empty secret is stored as "".
std::optional<std::string> SealSecret(const platform::SecretBox* box, std::string_view clear,
                                      std::string_view what, engine::Log& log);

// The clear secret of a stored text. Text that is not sealed was written before secrets were
// sealed and is taken as it is; a sealed text that does not open (another key, damage) gives
// nullopt, logged with `what` (for instance "the user token of /SaveGame/vantor_data.bin").
std::optional<std::string> OpenSecret(const platform::SecretBox* box, std::string_view stored,
                                      std::string_view what, engine::Log& log);

}  // namespace Vantor
