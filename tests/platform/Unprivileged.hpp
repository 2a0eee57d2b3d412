#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

// Runs `body` in a forked child that cannot write what its user may not write. Root writes
// anywhere, so as root the child first becomes the unprivileged "nobody" user. `body` answers
// what went wrong ("" when nothing did); so does this function, for the parent to report.
template <typename Body>
std::string RunUnprivileged(Body body) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid < 0) return "no fork";
    if (pid == 0) {
        close(fds[0]);
        constexpr uid_t kNobody = 65534;
        std::string failures;
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
                               setresuid(kNobody, kNobody, kNobody) != 0))
            failures = "could not leave root";
        else
            failures = body();
        for (std::size_t done = 0; done < failures.size();) {
            const ssize_t n = write(fds[1], failures.data() + done, failures.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    close(fds[1]);
    std::string failures;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) failures.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        failures += "the child did not finish";
    return failures;
}

// Collects the failed checks of a child's body.
struct ChildChecks {
    std::string failures;
    void operator()(bool ok, const std::string& what) {
        if (!ok) failures += what + "\n";
    }
};
