#pragma once

#include <memory>
#include <optional>

namespace CLI {
class App;
}

namespace sim {

// The subcommands beside run: bot, balance, balance-merge and monkey.
class Tools {
public:
    explicit Tools(CLI::App& app);
    ~Tools();
    // The exit status of the tool the command line named, or nullopt when it named none.
    std::optional<int> RunParsed();

private:
    struct State;
    std::unique_ptr<State> _s;
};

}  // namespace sim
