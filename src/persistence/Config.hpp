#pragma once

#include "engine/SingletonBehaviour.hpp"
#include "persistence/parseJSON.hpp"

// Applies the configuration when the game scene starts: the document the host was given (a
// file on the command line), else only the sticky simple-version switch, so that a device
// that was moved to the simple version starts there again.
class Config : public engine::SingletonBehaviour<Config> {
public:
    parseJSON record;
    bool documentApplied = false;

    void Start() override;
    // Reads a document into the record and applies it; false when it is malformed.
    bool ApplyDocument(std::string_view document);
};
