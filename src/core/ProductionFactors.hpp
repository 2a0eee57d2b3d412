#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Handles.hpp"
#include "engine/Scene.hpp"

// The multipliers of one minion's production step, each registered by the feature that owns it
// with its place in the formula (lower first). A factor answers 1 while its feature does nothing;
// a destroyed feature's factor is left out. The places are the table in docs/ARCHITECTURE.md.
class ProductionFactors {
public:
    static ProductionFactors& Of(engine::Scene& scene) { return scene.Seam<ProductionFactors>(); }

    // The timed double production comes last: what a minion makes "without the double" stops
    // before it.
    static constexpr int kDoubleProduction = 700;

    void Register(const engine::Component& owner, int place, std::string name, std::function<double()> factor);

    // `coins` times every live factor whose place is in [fromPlace, toPlace), one after the other
    // in the formula's order.
    double Apply(engine::Scene& scene, double coins, int fromPlace, int toPlace) const;
    // One named factor's answer (1 when no live feature registered it).
    double Factor(engine::Scene& scene, const std::string& name) const;

private:
    struct Entry {
        int place;
        engine::OwnerId owner;
        std::string name;
        std::function<double()> factor;
    };
    std::vector<Entry> _entries;
};
