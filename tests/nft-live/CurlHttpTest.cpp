/*
 * Exercises the libcurl client against a small httplib server on loopback. The server answers on
 * its own thread, while each test sends and polls from the test thread, so callbacks write to
 * plain local variables. Most requests go through Fetch, which sends, checks that no callback ran
 * inside Send, and polls until the answer is there. The TLS test adds a second server of its own,
 * and the cancel test polls by hand because it has two requests open at once.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "platform/http/CurlHttp.hpp"

using namespace std::chrono_literals;

namespace {

// A loopback port that nothing listens on.
int ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The zeroed port makes the kernel pick a free one, which getsockname then reads back. The
    // socket is closed without ever listening, so a connection is refused at once instead of
    // timing out.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// A small loopback server with a few behaviours to talk to.
class CurlHttpTest : public ::testing::Test {
protected:
    // Routes are registered before the server thread starts, so no request can meet a half-filled
    // table.
    void SetUp() override {
        server.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
            // Sends the request's header back, so a test can check from the answer what the client
            // really sent.
            res.set_header("X-Echo-Auth", req.get_header_value("Authorization"));
            res.set_header("Date", "Tue, 05 Mar 2024 07:08:09 GMT");
            res.set_content("hi", "text/plain");
        });
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.status = 201;
            // Joins type and body with a bar, so one comparison checks both: a JSON post of
            // {"a":1} comes back as application/json|{"a":1}.
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        server.Post("/empty", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::to_string(req.body.size()), "text/plain");
        });
        server.Delete("/thing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("{\"message\":\"gone\"}", "application/json");
        });
        server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Longer than the 0.3 s limit of the timeout test, so that request has to fail before
            // the answer is written.
            std::this_thread::sleep_for(1500ms);
            res.set_content("late", "text/plain");
        });
        server.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/hello");
        });
        // Binding happens here, before the thread starts, so `port` is set by the time a test
        // calls Url.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(1ms);
    }
    void TearDown() override {
        // stop() makes listen_after_bind return, which lets the join finish. Destroying a thread
        // that was not joined would end the whole program.
        server.stop();
        thread.join();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    // Polls, as a frame loop does, until the answer came or the wall time ran out.
    std::optional<platform::HttpResponse> Fetch(platform::CurlHttp& http,
                                                platform::HttpRequest request) {
        std::optional<platform::HttpResponse> got;
        // The callback writes into this frame's `got`, so it has to run before Fetch returns. The
        // ten seconds are far more than the 1.5 s of the slowest route.
        http.Send(std::move(request), [&](const platform::HttpResponse& r) { got = r; });
        EXPECT_FALSE(got.has_value());  // never from inside Send
        auto until = std::chrono::steady_clock::now() + 10s;
        while (!got && std::chrono::steady_clock::now() < until) {
            http.Poll();
            std::this_thread::sleep_for(1ms);
        }
        return got;
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
};

TEST_F(CurlHttpTest, SendsMethodHeadersAndBodyAndReadsTheAnswer) {
    platform::CurlHttp http;
    auto hello = Fetch(http, {"GET", Url("/hello"), {{"Authorization", "Bearer k"}}});
    ASSERT_TRUE(hello);
    EXPECT_TRUE(hello->Ok());
    EXPECT_EQ(hello->body, "hi");
    // Header names are case-insensitive in HTTP, so the lookups deliberately use another case than
    // the server did.
    EXPECT_EQ(hello->Header("x-echo-auth"), "Bearer k");
    EXPECT_EQ(hello->Header("DATE"), "Tue, 05 Mar 2024 07:08:09 GMT");

    auto echo =
        Fetch(http, {"POST", Url("/echo"), {{"Content-Type", "application/json"}}, R"({"a":1})"});
    ASSERT_TRUE(echo);
    EXPECT_EQ(echo->status, 201);
    EXPECT_EQ(echo->body, R"(application/json|{"a":1})");

    // No body and no headers are given: the post must still go out complete, with a length of
    // zero.
    auto empty = Fetch(http, {"POST", Url("/empty")});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->body, "0");

    auto gone = Fetch(http, {"DELETE", Url("/thing")});
    ASSERT_TRUE(gone);
    // A 404 is still an answer that arrived: the transport succeeded and only Ok() is false.
    // Callers can thus tell a refusal by the service from a network failure.
    EXPECT_TRUE(gone->transportOk);
    EXPECT_FALSE(gone->Ok());
    EXPECT_EQ(gone->status, 404);

    // The client follows the redirect itself. Only /hello sets X-Echo-Auth, so its presence shows
    // which answer the headers belong to; no Authorization was sent, so only presence is checked.
    auto moved = Fetch(http, {"GET", Url("/redirect")});
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->body, "hi");
    EXPECT_TRUE(moved->Header("X-Echo-Auth").has_value());  // the final answer's headers
    EXPECT_EQ(http.InFlight(), 0u);
}

TEST_F(CurlHttpTest, TransportFailuresCarryTheirReason) {
    platform::CurlHttp http;
    platform::HttpRequest slow{"GET", Url("/slow")};
    slow.timeoutSeconds = 0.3;
    auto late = Fetch(http, slow);
    ASSERT_TRUE(late);
    EXPECT_FALSE(late->transportOk);
    // Leaving out the first letter matches both "Timed out" and "timed out".
    EXPECT_NE(late->error.find("imed out"), std::string::npos) << late->error;

    int closedPort = ClosedPort();
    auto refused = Fetch(http, {"GET", "http://127.0.0.1:" + std::to_string(closedPort) + "/"});
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->transportOk);
    EXPECT_FALSE(refused->error.empty());

    // Only web addresses are fetched: picture URLs come from outside.
    auto file = Fetch(http, {"GET", "file:///etc/passwd"});
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->transportOk);
    // Nothing of the local file may reach the caller, even beside an error.
    EXPECT_TRUE(file->body.empty());
}

// A TLS server whose certificate no authority signed is refused.
TEST_F(CurlHttpTest, TlsPeersAreVerified) {
    std::string dir = ::testing::TempDir() + "mw-tls-" + std::to_string(::getpid());
    std::string make = "mkdir -p " + dir +
                       " && openssl req -x509 -newkey rsa:2048 -nodes -days 1 "
                       "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
                       dir + "/key.pem -out " + dir + "/cert.pem >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "openssl could not make a certificate";
    httplib::SSLServer tls((dir + "/cert.pem").c_str(), (dir + "/key.pem").c_str());
    ASSERT_TRUE(tls.is_valid());
    tls.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("secret", "text/plain");
    });
    int tlsPort = tls.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { tls.listen_after_bind(); });
    while (!tls.is_running()) std::this_thread::sleep_for(1ms);

    platform::CurlHttp http;
    auto answer = Fetch(http, {"GET", "https://127.0.0.1:" + std::to_string(tlsPort) + "/hello"});
    // The server is stopped and joined before the assertions: a failing ASSERT returns at once,
    // and leaving with `serving` still joinable would end the program.
    tls.stop();
    serving.join();
    std::system(("rm -rf " + dir).c_str());
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->transportOk);
    EXPECT_TRUE(answer->body.empty());
    // The reason must name the certificate, or a plain connection failure would pass this test
    // too.
    EXPECT_NE(answer->error.find("certificate"), std::string::npos) << answer->error;
}

TEST_F(CurlHttpTest, ACancelledRequestNeverCallsBack) {
    platform::CurlHttp http;
    bool called = false, other = false;
    auto id =
        http.Send({"GET", Url("/slow")}, [&](const platform::HttpResponse&) { called = true; });
    http.Send({"GET", Url("/hello")}, [&](const platform::HttpResponse&) { other = true; });
    // One poll first, so the cancel comes after the client has had a chance to start the transfer.
    http.Poll();
    EXPECT_TRUE(http.Cancel(id));
    // The id is forgotten after the first cancel, so a second one reports that there was nothing
    // to cancel.
    EXPECT_FALSE(http.Cancel(id));
    auto until = std::chrono::steady_clock::now() + 3s;
    while (std::chrono::steady_clock::now() < until && !other) {
        http.Poll();
        std::this_thread::sleep_for(1ms);
    }
    // Cancelling one request must leave the other on the same client undisturbed.
    EXPECT_TRUE(other);
    EXPECT_FALSE(called);
    EXPECT_EQ(http.InFlight(), 0u);
}

}  // namespace
