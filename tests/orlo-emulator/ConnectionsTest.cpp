#include "EmulatorFixture.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace orlo::test {
namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<Emulator> Started(EmulatorOptions options) {
    options.tenantId = kTenant;
    options.apiKey = kKey;
    auto emulator = std::make_unique<Emulator>(std::move(options));
    std::string error;
    EXPECT_TRUE(emulator->Start(&error)) << error;
    return emulator;
}

// A connection to the emulator on loopback; -1 when it could not be made.
int Connect(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Sends a raw request and reads the answer until the server closes the connection.
std::string Exchange(int port, const std::string& request) {
    const int fd = Connect(port);
    if (fd < 0) return "";
    if (send(fd, request.data(), request.size(), 0) != static_cast<ssize_t>(request.size())) {
        close(fd);
        return "";
    }
    std::string answer;
    char buffer[4096];
    for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<size_t>(n));
    close(fd);
    return answer;
}

double SecondsFor(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Opens `count` connections that never send a byte, and gives the emulator time to accept them.
std::vector<int> OpenIdle(int port, int count) {
    std::vector<int> idle;
    for (int i = 0; i < count; ++i) {
        const int fd = Connect(port);
        if (fd >= 0) idle.push_back(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return idle;
}

// One ordinary request beside them: its status and how long it took.
std::pair<int, double> TimedRequest(const Emulator& emulator) {
    httplib::Client client(emulator.BaseUrl());
    client.set_read_timeout(10);
    int status = 0;
    const double seconds = SecondsFor([&] {
        if (auto result = client.Get("/api/v0.4/leaderboard/1")) status = result->status;
    });
    return {status, seconds};
}

TEST(EmulatorLog, ControlCharactersOfADecodedPathAreEscaped) {
    std::mutex mutex;
    std::vector<std::string> lines;
    EmulatorOptions options;
    options.log = [&](const std::string& line) {
        std::lock_guard lock(mutex);
        lines.push_back(line);
    };
    auto emulator = Started(options);
    // Decoded, this path ends a line, forges a second one and clears the terminal.
    const std::string answer = Exchange(emulator->Port(),
                                        "GET /api/v0.4/projects/1%0D%0AGET%20/api/v0.4/admin%20200%1B%5B2J%5C HTTP/1.1\r\n"
                                        "Host: 127.0.0.1\r\nConnection: close\r\n\r\n");
    ASSERT_NE(answer.find("HTTP/1.1 "), std::string::npos);
    std::lock_guard lock(mutex);
    ASSERT_EQ(lines.size(), 1u);
    const std::string& line = lines[0];
    for (const char c : line) {
        EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "byte " << static_cast<int>(static_cast<unsigned char>(c)) << " in " << line;
    }
    EXPECT_NE(line.find(R"(/projects/1\x0D\x0AGET /api/v0.4/admin 200\x1B[2J\x5C )"), std::string::npos) << line;
    EXPECT_EQ(line.rfind("GET /api/v0.4/projects/1", 0), 0u) << line;
}

// The standalone emulator with as many idle connections as a crowd of players leaves open: a
// request still gets a worker at once. (Bounds are generous; the fault took five seconds.)
TEST(EmulatorConnections, ManyIdleConnectionsDoNotStallARequest) {
    EmulatorOptions options;
    options.threads = kServiceThreads;
    auto emulator = Started(options);
    const std::vector<int> idle = OpenIdle(emulator->Port(), 140);
    ASSERT_EQ(idle.size(), 140u);
    const auto [status, seconds] = TimedRequest(*emulator);
    EXPECT_EQ(status, 200);
    EXPECT_LT(seconds, 2.5);
    for (const int fd : idle) close(fd);
}

// With fewer workers than idle connections, the idle ones are let go after a short wait, so the
// request waits that long, not the five seconds of a default keep-alive.
TEST(EmulatorConnections, IdleConnectionsAreClosedSoon) {
    EmulatorOptions options;
    options.threads = 4;
    auto emulator = Started(options);
    const std::vector<int> idle = OpenIdle(emulator->Port(), 4);
    ASSERT_EQ(idle.size(), 4u);
    const auto [status, seconds] = TimedRequest(*emulator);
    EXPECT_EQ(status, 200);
    EXPECT_LT(seconds, 3.5);
    for (const int fd : idle) {
        timeval wait{4, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        char byte = 0;
        EXPECT_EQ(recv(fd, &byte, 1, 0), 0) << "an idle connection stayed open";
        close(fd);
    }
}

} // namespace
} // namespace orlo::test
