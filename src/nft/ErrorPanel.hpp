#pragma once

#include <string>

#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}

namespace Vantor {

// The NFT layer's small modal panel for the service failures that are not retried. It sits on
// the panel's node; its description is the child node "Description" (a text).
class ErrorPanel final : public engine::SingletonBehaviour<ErrorPanel> {
public:
    void Awake() override;
    std::string TypeName() const override { return "ErrorPanel"; }

    void Show(const std::string& text);
    void Hide();
    void OnClick_OK() { Hide(); }

    bool IsShown() const { return _shown; }
    const std::string& Description() const { return _description; }
    int TimesShown() const { return _timesShown; }

private:
    engine::Node* DescriptionNode() const;

    bool _shown = false;
    std::string _description;
    int _timesShown = 0;
};

}  // namespace Vantor
