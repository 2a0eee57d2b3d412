#pragma once

#include "feature/Module.hpp"

namespace MinionsCollection {

// The collection: its button on the main screen, the list of every level reached with its
// details view, the developer actions and the dump ("collection").
feature::Module CollectionModule();

}  // namespace MinionsCollection
