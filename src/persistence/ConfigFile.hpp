#pragma once

#include <stdexcept>
#include <string>

// A configuration document named on a host's command line: its whole text, checked to be a JSON
// object. Raises ConfigFileError naming the file and what is wrong with it.
class ConfigFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string ReadConfigFile(const std::string& path);
