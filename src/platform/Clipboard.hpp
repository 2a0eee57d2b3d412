#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The device's clipboard of text: the game puts a text there only at the player's explicit
// request (a copy button, the save export), and the save import reads it.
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

// Opens an address outside the game (the store page) in the platform's browser or store app.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool Open(const std::string& url) = 0;
};

// A clipboard that lives in the process: the headless host's and the tests'. It counts copies
// for the tests; the text may be a secret (the wallet's key): nothing here prints it.
class MemoryClipboard : public Clipboard {
public:
    bool SetText(std::string_view text) override {
        _text = std::string(text);
        ++_copies;
        return true;
    }
    std::optional<std::string> GetText() override { return _text; }
    // The last text copied (empty before any).
    std::string Text() const { return _text.value_or(std::string()); }
    int Copies() const { return _copies; }

private:
    std::optional<std::string> _text;
    int _copies = 0;
};

class RecordingUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& url) override {
        _opened.push_back(url);
        return true;
    }
    const std::vector<std::string>& Opened() const { return _opened; }

private:
    std::vector<std::string> _opened;
};

}  // namespace platform
