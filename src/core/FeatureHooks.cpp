// The neutral answers of the hooks whose features are still to come. A feature that lands takes
// its hooks' bodies into its own folder; this file only shrinks.
#include "core/FeatureHooks.hpp"

#include "engine/Scene.hpp"

namespace hooks {

void OpenNftPackOffer(engine::Scene&) {}
void HideNftPackOffer(engine::Scene&) {}


}  // namespace hooks
