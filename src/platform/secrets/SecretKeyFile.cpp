/*
 * Loads the 32-byte key from secret.key in the given folder, or makes one from random bytes.
 * LoadOrCreateSecretKey prepares the folder, then goes round at most twice: OpenExisting tries the
 * file, and if it is missing or was moved aside for its size, CreateKey writes a new one for the
 * second round to read back. The flags missing and wrongSize carry the two reasons that allow a
 * new key; other failures end without a key.
 */
#include "platform/secrets/SecretKeyFile.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/Log.hpp"

namespace platform {

namespace {

using Key = std::array<unsigned char, 32>;

// The text depends on errno at the moment of the call, so ask for it before another system call
// can change it.
std::string Why() {
    return std::strerror(errno);
}

// Creates every missing folder of `path`; the last one (ours) owner-only.
bool MakeFolder(const std::string& path, engine::Log& log) {
    // Cuts the path at each slash after the first character: /x/y/z gives /x, then /x/y, then the
    // whole path once find returns npos. EEXIST counts as success, so folders already there are
    // passed over.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        bool last = slash == std::string::npos;
        if (!part.empty() && mkdir(part.c_str(), last ? 0700 : 0755) != 0 && errno != EEXIST) {
            log.Error("Secret key folder " + part + " could not be created: " + Why());
            return false;
        }
        if (last) break;
    }
    struct stat info {};
    // mkdir also reports EEXIST for a plain file, so the kind is checked here. lstat looks at a
    // link itself, so a link in the last place does not count as a folder.
    if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        log.Error("Secret key folder " + path + " is not a folder");
        return false;
    }
    // 077 picks the group and other bits: 0755 leaves 055 and is caught, 0700 leaves 0.
    if (info.st_uid == geteuid() && (info.st_mode & 077) != 0) {
        chmod(path.c_str(), 0700);
        log.Warning("Secret key folder " + path + " was open to other users; set to 0700");
    }
    return true;
}

// write may take fewer bytes than asked, so pointer and size move on by what was taken: 20 of 32
// leaves 12 for the next round.
bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Checks the open descriptor, not the path, so the file checked is the file read. The refusals
// before the size check leave wrongSize false, which stops LoadOrCreateSecretKey from replacing
// that file. The caller closes fd.
std::optional<Key> ReadKey(int fd, const std::string& file, engine::Log& log, bool& wrongSize) {
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        log.Error("Secret key file " + file + " could not be read: " + Why());
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        log.Error("Secret key file " + file + " is not a regular file; no key is used");
        return std::nullopt;
    }
    if (info.st_uid != geteuid()) {
        log.Error("Secret key file " + file + " belongs to another user; no key is used");
        return std::nullopt;
    }
    if ((info.st_mode & 077) != 0) {
        if (fchmod(fd, 0600) != 0) {
            log.Error("Secret key file " + file +
                      " is readable by other users and could not be "
                      "restricted: " +
                      Why() + "; no key is used");
            return std::nullopt;
        }
        log.Error("Secret key file " + file +
                  " was readable by other users; restricted to 0600. "
                  "Its key was kept so the saved wallet stays readable");
    }
    if (info.st_size != static_cast<off_t>(sizeof(Key))) {
        wrongSize = true;
        return std::nullopt;
    }
    Key key{};
    std::size_t got = 0;
    while (got < key.size()) {
        ssize_t n = read(fd, key.data() + got, key.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got != key.size()) {
        wrongSize = true;
        return std::nullopt;
    }
    return key;
}

// Opens an existing key file without following links.
std::optional<Key> OpenExisting(const std::string& file, engine::Log& log, bool& missing,
                                bool& wrongSize) {
    // O_NOFOLLOW makes open fail with ELOOP when the last part is a link, which gets its own
    // message below.
    int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            missing = true;
        } else if (errno == ELOOP) {
            log.Error("Secret key file " + file + " is a symbolic link; no key is used");
        } else {
            log.Error("Secret key file " + file + " could not be opened: " + Why());
        }
        return std::nullopt;
    }
    auto key = ReadKey(fd, file, log, wrongSize);
    close(fd);
    return key;
}

// Fills a temporary file, flushes it and only then links it to the real name, so secret.key never
// appears half written. True can also mean that another start's key is in place, so the caller
// reads the file back.
bool CreateKey(const std::string& folder, const std::string& file, engine::Log& log) {
    std::string temp = file + ".tmp-" + std::to_string(getpid());
    // O_EXCL refuses an existing name, so a leftover from an earlier process with the same id has
    // to go first.
    unlink(temp.c_str());
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        log.Error("Secret key file " + temp + " could not be created: " + Why());
        return false;
    }
    Key key{};
    randombytes_buf(key.data(), key.size());
    bool ok = WriteAll(fd, key.data(), key.size()) && fsync(fd) == 0;
    sodium_memzero(key.data(), key.size());
    close(fd);
    // link() never replaces: if another start created the key meanwhile, theirs wins.
    if (!ok || (link(temp.c_str(), file.c_str()) != 0 && errno != EEXIST)) {
        log.Error("Secret key file " + file + " could not be written: " + Why());
        unlink(temp.c_str());
        return false;
    }
    // Removes only the temporary name; a key that was linked lives on under its real one.
    unlink(temp.c_str());
    // Flushes the folder as well, because the new name is stored there and not in the file.
    // Failure here does not undo the creation.
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

// Gives the first unused number: with .corrupt-1 and .corrupt-2 present it returns .corrupt-3, so
// earlier damaged files are kept.
std::string AsideName(const std::string& file) {
    for (int n = 1;; ++n) {
        std::string aside = file + ".corrupt-" + std::to_string(n);
        struct stat info {};
        if (lstat(aside.c_str(), &info) != 0) return aside;
    }
}

}  // namespace

std::optional<Key> LoadOrCreateSecretKey(const std::string& folder, engine::Log& log) {
    if (sodium_init() < 0) {
        log.Error("Secret box: libsodium could not start; no key is used");
        return std::nullopt;
    }
    // The empty test comes first because front() on an empty string is undefined.
    if (folder.empty() || folder.front() != '/') {
        log.Error("Secret key folder unknown (no XDG_CONFIG_HOME or HOME); no key is used");
        return std::nullopt;
    }
    if (!MakeFolder(folder, log)) return std::nullopt;
    std::string file = folder + "/secret.key";
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool missing = false, wrongSize = false;
        if (auto key = OpenExisting(file, log, missing, wrongSize)) return key;
        if (wrongSize) {
            std::string aside = AsideName(file);
            if (rename(file.c_str(), aside.c_str()) != 0) {
                log.Error("Secret key file " + file +
                          " is damaged and could not be moved: " + Why());
                return std::nullopt;
            }
            log.Error("Secret key file " + file + " is damaged; moved to " + aside +
                      " and a new key is made");
            // The name is free again, so the damaged case goes on like a missing file.
            missing = true;
        }
        if (!missing || !CreateKey(folder, file, log)) return std::nullopt;
    }
    log.Error("Secret key file " + file + " could not be read back after creation");
    return std::nullopt;
}

}  // namespace platform
