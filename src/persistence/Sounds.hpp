#pragma once

// The sound list is part of what the core asks of features (core/FeatureHooks.hpp) and lives in
// the core; this name keeps code written before the move building. Include core/Sounds.hpp.
#include "core/Sounds.hpp"
