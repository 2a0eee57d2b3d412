#pragma once

#include <string>
#include <vector>

namespace platform {

// The system clipboard: the game puts a text there only at the player's explicit request (a copy
// button). Answers whether the text went there.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual bool SetText(const std::string& text) = 0;
};

// Opens an address outside the game (the store page) in the platform's browser or store app.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool Open(const std::string& url) = 0;
};

// The headless and test clipboard: it keeps the last text for the tests that read it back, and
// counts copies. The text may be a secret (the wallet's key): nothing here prints it.
class RecordingClipboard final : public Clipboard {
public:
    bool SetText(const std::string& text) override {
        _text = text;
        ++_copies;
        return true;
    }
    const std::string& Text() const { return _text; }
    int Copies() const { return _copies; }

private:
    std::string _text;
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
