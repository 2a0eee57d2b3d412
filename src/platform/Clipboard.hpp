#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The device's clipboard of text: the save export puts its text there, the import reads it.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // False when the text could not be placed.
    virtual bool SetText(std::string_view text) = 0;
    // The text on the clipboard; nullopt when it holds none or could not be read.
    virtual std::optional<std::string> GetText() = 0;
    // Hands the clipboard's text to `done`: at once where reading is immediate (the desktop), or
    // in a later frame where the device answers later (a browser asks the player first). The
    // caller makes sure `done` may still run then.
    virtual void RequestText(std::function<void(std::optional<std::string>)> done) { done(GetText()); }
};

// A clipboard that lives in the process: the headless host's and the tests'.
class MemoryClipboard : public Clipboard {
public:
    bool SetText(std::string_view text) override {
        _text = std::string(text);
        return true;
    }
    std::optional<std::string> GetText() override { return _text; }

private:
    std::optional<std::string> _text;
};

}  // namespace platform
