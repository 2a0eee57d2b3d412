/*
 * Stores named files under one root folder using POSIX calls and std::filesystem. The constructor
 * settles the root path and creates the folder; after that, Read, WriteAtomic, Delete and Exists
 * each pass their name through Resolve before touching the disk. Failures are reported by return
 * value, usually with a log line, and filesystem calls take an error_code so that they do not
 * throw for disk errors.
 */
#include "platform/DiskFiles.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/Log.hpp"

namespace platform {
namespace fs = std::filesystem;

namespace {

std::string ErrnoText() { return std::strerror(errno); }

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // write may accept fewer bytes than asked, so the loop drops what was taken and continues
        // with the rest; EINTR means nothing was written and the call is repeated.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes a rename in `folder` durable.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

DiskFiles::DiskFiles(fs::path folder, engine::Log& log) : _folder(std::move(folder)), _log(log) {
    std::error_code ec;
    // An absolute root keeps pointing at the same folder if the working directory changes later.
    // If the lookup fails, the given path is kept.
    if (const fs::path absolute = fs::absolute(_folder, ec); !ec) _folder = absolute;
    _folder = _folder.lexically_normal();
    // Normalizing keeps a trailing slash, which shows up as an empty filename: "/data/game/"
    // becomes "/data/game". The root "/" has no filename either and is left alone.
    if (!_folder.has_filename() && _folder != _folder.root_path()) _folder = _folder.parent_path();
    fs::create_directories(_folder, ec);
    if (ec) _log.Error("Files: cannot create the data folder " + _folder.string() + ": " + ec.message());
}

fs::path DiskFiles::DefaultFolder() {
    // Relative values of XDG_DATA_HOME are to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return fs::path(xdg) / "mergeworks";
    // An unset or empty HOME falls back to the user database, and failing that to a folder under
    // the current directory.
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        if (const passwd* user = ::getpwuid(::getuid())) home = user->pw_dir;
    }
    if (home && home[0]) return fs::path(home) / ".local" / "share" / "mergeworks";
    return fs::current_path() / "mergeworks-data";
}

std::optional<fs::path> DiskFiles::Resolve(std::string_view name) const {
    fs::path relative;
    // The system calls end a path at the first NUL, so a name containing one would reach a
    // different file than the one given.
    bool refused = name.find('\0') != std::string_view::npos;
    std::string_view rest = name;
    while (!refused && !rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        // Dropping empty segments makes a leading slash harmless to the join:
        // "/SaveGame//user.dat" becomes "SaveGame/user.dat" under the root rather than an absolute
        // path.
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") refused = true;
        relative /= std::string(segment);
    }
    // A name such as "/" or "." leaves nothing after the loop and would otherwise mean the data
    // folder itself.
    if (refused || relative.empty()) {
        _log.Error("Files: refused the file name \"" + std::string(name) +
                   "\": names must stay inside the data folder");
        return std::nullopt;
    }
    return _folder / relative;
}

std::optional<std::string> DiskFiles::Read(std::string_view name) const {
    const auto path = Resolve(name);
    if (!path) return std::nullopt;
    std::error_code ec;
    const auto status = fs::status(*path, ec);
    // A missing file is an ordinary answer and is not logged, unlike the failures below.
    if (status.type() == fs::file_type::not_found) return std::nullopt;
    if (!fs::is_regular_file(status)) {
        _log.Error("Files: cannot read " + path->string() + ": not a file");
        return std::nullopt;
    }
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        _log.Error("Files: cannot read " + path->string() + ": " + ErrnoText());
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        _log.Error("Files: reading " + path->string() + " failed");
        return std::nullopt;
    }
    return bytes;
}

bool DiskFiles::WriteAtomic(std::string_view name, std::string_view bytes) {
    const auto path = Resolve(name);
    if (!path) return false;
    const auto fail = [&](const std::string& what) {
        _log.Error("Files: cannot write " + path->string() + ": " + what);
        return false;
    };

    std::error_code ec;
    fs::create_directories(path->parent_path(), ec);
    if (ec) return fail(ec.message());

    static unsigned counter = 0;
    // The temporary file sits beside its target because a rename is atomic only within one
    // filesystem. The process id and counter keep names apart, and O_EXCL makes the open fail
    // rather than reuse an existing file.
    const fs::path temp = path->string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                          std::to_string(++counter);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail(ErrnoText());
    // The data must be synced before the rename, or after a crash the new name could point at
    // incomplete contents.
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // The text is taken now because close may overwrite errno.
    const std::string writeError = written ? "" : ErrnoText();
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        const std::string error = written ? ErrnoText() : writeError;
        fs::remove(temp, ec);
        return fail(error);
    }
    fs::rename(temp, *path, ec);
    if (ec) {
        // The message is copied first, since the cleanup below reuses ec.
        const std::string error = ec.message();
        fs::remove(temp, ec);
        return fail(error);
    }
    // The file's own fsync does not cover its directory entry, so the folder is synced too.
    SyncFolder(path->parent_path());
    return true;
}

bool DiskFiles::Delete(std::string_view name) {
    const auto path = Resolve(name);
    if (!path) return false;
    std::error_code ec;
    // Removing a missing file sets no error, so it counts as success.
    fs::remove(*path, ec);
    if (ec) {
        _log.Error("Files: cannot delete " + path->string() + ": " + ec.message());
        return false;
    }
    return true;
}

bool DiskFiles::Exists(std::string_view name) const {
    const auto path = Resolve(name);
    if (!path) return false;
    std::error_code ec;
    // A folder of that name, or a failed status query, answers false.
    return fs::is_regular_file(*path, ec);
}

}  // namespace platform
