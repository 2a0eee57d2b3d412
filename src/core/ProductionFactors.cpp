/*
 * Keeps the production multipliers sorted by place and applies those whose owner is still alive.
 */
#include "core/ProductionFactors.hpp"

#include <algorithm>
#include <utility>

void ProductionFactors::Register(const engine::Component& owner, int place, std::string name,
                                 std::function<double()> factor) {
    _entries.push_back({place, owner.Id(), std::move(name), std::move(factor)});
    // The stable sort keeps factors of equal place in the order they registered.
    std::stable_sort(_entries.begin(), _entries.end(),
                     [](const Entry& a, const Entry& b) { return a.place < b.place; });
}

double ProductionFactors::Apply(engine::Scene& scene, double coins, int fromPlace, int toPlace) const {
    // The upper bound is exclusive: 10 coins with factors 2 at place 100 and 3 at 700 give 20 for
    // the range 0 to 700.
    for (const Entry& e : _entries)
        if (e.place >= fromPlace && e.place < toPlace && scene.Alive(e.owner)) coins *= e.factor();
    return coins;
}

double ProductionFactors::Factor(engine::Scene& scene, const std::string& name) const {
    for (const Entry& e : _entries)
        if (e.name == name && scene.Alive(e.owner)) return e.factor();
    return 1.0;
}
