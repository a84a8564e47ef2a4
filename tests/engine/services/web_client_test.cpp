/*
 * Drives the engine's web client against a local TestHttpServer and checks what reaches the
 * callback and what reaches the server. The fixture gives each test its own engine and server; a
 * test sets up replies, starts a request through Await, and Await steps the engine until the
 * answer comes. Refusals take the same path as replies, so they too must arrive in a later step.
 * Where a request must not leave the machine or the client, the server's record of requests has to
 * stay empty.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <thread>

#include "engine/core/log.h"
#include "engine/services/net/curl_web_client.h"
#include "engine/services/net/web_address.h"
#include "engine/services/services.h"
#include "engine_test/headless_engine.h"
#include "step_until.h"
#include "test_http_server.h"

namespace {

using engine::WebResponse;
using services_test::StepUntil;
using services_test::TestHttpServer;

class WebClientTest : public engine_test::EngineTest {
protected:
    engine::WebClient& web() { return engine::Services::Get().web(); }

    // Runs a request and steps until its result arrives; checks it came on this thread.
    WebResponse Await(const std::function<void(engine::WebCallback)>& start) {
        // The callback fills these two locals by reference. The optional tells "no answer yet"
        // apart from an answer that reports failure.
        std::optional<WebResponse> result;
        std::thread::id deliveredOn;
        start([&](const WebResponse& r) {
            result = r;
            deliveredOn = std::this_thread::get_id();
        });
        EXPECT_FALSE(result) << "a result must not arrive inside the call that asked for it";
        EXPECT_TRUE(StepUntil(game, [&] { return result.has_value(); }));
        EXPECT_EQ(deliveredOn, std::this_thread::get_id());
        // If stepping gave up without an answer, a default response is returned, so the test
        // carries on to its own checks and does not read an empty optional.
        return result.value_or(WebResponse{});
    }

    TestHttpServer server;
};

TEST_F(WebClientTest, GetDeliversTheBytesOnTheMainThreadInALaterFrame) {
    // The length 7 is given because the body holds a zero byte; built from the bare literal, the
    // string would stop after the four bytes 89 'P' 'N' 'G'.
    server.Route("/pic", {200, std::string("\x89PNG\0\1\2", 7), "image/png"});
    auto r = Await([&](auto cb) { web().Get(server.Url("/pic"), cb); });
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.statusCode, 200);
    EXPECT_EQ(r.body, std::vector<uint8_t>({0x89, 'P', 'N', 'G', 0, 1, 2}));
    EXPECT_EQ(web().pendingCount(), 0u);
}

TEST_F(WebClientTest, AnErrorStatusIsAFailureWithTheReplyKept) {
    server.Route("/gone", {404, "no such picture", "text/plain"});
    auto r = Await([&](auto cb) { web().Get(server.Url("/gone"), cb); });
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.statusCode, 404);
    EXPECT_NE(r.error.find("404"), std::string::npos);
    EXPECT_EQ(r.text(), "no such picture");
}

TEST_F(WebClientTest, AReplyOverTheSizeLimitFails) {
    // 5000 bytes against a limit of 1000. The body must come back empty, so a caller cannot
    // mistake the first part of a reply for the whole.
    server.Route("/big", {200, std::string(5000, 'x')});
    engine::WebRequestOptions options;
    options.maxResponseBytes = 1000;
    auto r = Await([&](auto cb) { web().Get(server.Url("/big"), cb, options); });
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("larger than the limit"), std::string::npos) << r.error;
    EXPECT_TRUE(r.body.empty());
}

TEST_F(WebClientTest, ARefusedConnectionIsReported) {
    // The address is built while the server still listens; Stop then closes the port, and the
    // connection is refused. Status 0 means that no HTTP reply was received at all.
    std::string url = server.Url("/pic");
    server.Stop();
    auto r = Await([&](auto cb) { web().Get(url, cb); });
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.statusCode, 0);
    EXPECT_FALSE(r.error.empty());
}

TEST_F(WebClientTest, PostSendsOneFilePartWithItsNameAndType) {
    server.Route("/upload", {200, "stored", "text/plain"});
    engine::MultipartFile file;
    file.fileName = "0a1b.png";
    file.contentType = "image/png";
    // The zero and 255 show that the file goes out as raw bytes: text handling would cut it at the
    // zero or alter the last byte.
    file.bytes = {1, 2, 3, 0, 255};
    auto r = Await([&](auto cb) { web().PostFile(server.Url("/upload"), file, cb); });
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.text(), "stored");
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& sent = requests[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_NE(sent.headers.at("content-type").find("multipart/form-data"), std::string::npos);
    // The field name was not set above, so name="file" also checks the default of MultipartFile.
    EXPECT_NE(sent.body.find("Content-Disposition: form-data; name=\"file\"; filename=\"0a1b.png\""),
              std::string::npos);
    EXPECT_NE(sent.body.find("Content-Type: image/png"), std::string::npos);
    EXPECT_NE(sent.body.find(std::string("\x01\x02\x03\x00\xff", 5)), std::string::npos);
}

TEST_F(WebClientTest, AnUploadOverTheLimitIsRefusedWithoutSending) {
    engine::MultipartFile file;
    file.fileName = "huge.png";
    // One byte over the limit, which is read from the default settings so that the test follows a
    // change of that value.
    file.bytes.resize(size_t(engine::CurlWebClient::Settings{}.maxUploadBytes) + 1);
    auto r = Await([&](auto cb) { web().PostFile(server.Url("/upload"), std::move(file), cb); });
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("larger than"), std::string::npos);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(WebClientTest, PlainHttpToAnotherMachineAndOtherSchemesAreRefused) {
    engine::LogCapture log;
    // The first address has a permitted scheme but a remote host, the second a local host but
    // another scheme, so host and scheme are each shown to matter on their own.
    for (std::string url :
         {"http://example.com/a.png", "ftp://127.0.0.1/a", "file:///etc/passwd", "not a url"}) {
        auto r = Await([&](auto cb) { web().Get(url, cb); });
        EXPECT_FALSE(r.ok) << url;
        EXPECT_NE(r.error.find("Refused"), std::string::npos) << url;
    }
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(log.Contains("Refused request"));
}

TEST_F(WebClientTest, HeadersAndFormPartsThatCouldStartAnotherHeaderAreRefused) {
    engine::LogCapture log;
    // In turn: a line break inside a value, a line break inside a name, a space in a name, and an
    // empty name. A line break matters because HTTP/1 headers end at CR LF, so the rest of the
    // text would be read as a header of its own.
    const std::map<std::string, std::string> badHeaders[] = {
        {{"Authorization", "Bearer secret-token\r\nX-Evil: 1"}},
        {{"X-Evil\r\nHost", "a"}},
        {{"Bad Name", "a"}},
        {{"", "a"}},
    };
    for (const auto& headers : badHeaders) {
        engine::WebRequestOptions options;
        options.headers = headers;
        auto r = Await([&](auto cb) { web().Get(server.Url("/pic"), cb, options); });
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("Refused"), std::string::npos) << r.error;
    }
    // Takes the file by value and spoils one field of the copy: 0 is the file name, 1 the content
    // type, 2 the field name. All three end up in the header lines of the form part.
    auto badPart = [](engine::MultipartFile file, int which) {
        std::string& field = which == 0 ? file.fileName : which == 1 ? file.contentType : file.fieldName;
        field += "\r\nContent-Type: text/html";
        return file;
    };
    for (int which = 0; which < 3; ++which) {
        engine::MultipartFile file;
        file.fileName = "pic.png";
        file.contentType = "image/png";
        // Moving the file inside the lambda works because Await calls it once, and each round of
        // the loop builds a new file.
        auto r = Await(
            [&](auto cb) { web().PostFile(server.Url("/upload"), badPart(std::move(file), which), cb); });
        EXPECT_FALSE(r.ok) << which;
        EXPECT_NE(r.error.find("Refused upload"), std::string::npos) << r.error;
    }
    EXPECT_TRUE(server.requests().empty());
    // The refusal may be logged, but not with the header's value, since that can hold credentials.
    EXPECT_FALSE(log.Contains("secret-token"));
}

TEST_F(WebClientTest, ARedirectToPlainHttpIsNotFollowed) {
    // The target is this same server, whose plain HTTP address is accepted when asked for
    // directly. The failure therefore shows that redirects follow a stricter rule than first
    // requests. The single recorded request is /hop; /pic was not fetched.
    server.Redirect("/hop", server.Url("/pic"));
    server.Route("/pic", {200, "x"});
    auto r = Await([&](auto cb) { web().Get(server.Url("/hop"), cb); });
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(WebAddressTest, HttpsAnywhereAndHttpOnlyToThisMachine) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://example.com/x", true},
        {"http://127.0.0.1:8080/x", true},
        {"http://127.1.2.3/x", true},
        {"http://localhost/x", true},
        {"http://[::1]:99/x", true},
        {"http://example.com/x", false},
        {"http://127.0.0.1.example.com/", false},
        {"ftp://127.0.0.1/", false},
        {"mailto:a@b.c", false},
        {"HTTPS://Example.com/x", true},
        {"http://localhost.example.com/", false},
        {"http://127.0.0.1@example.com/", false},
        {"http://127.0.0.1:80@example.com/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::WebAddress::RefusalReason(c.url).empty(), c.allowed) << c.url;
}

TEST_F(WebClientTest, ProgressComesOnTheMainThread) {
    server.Route("/big", {200, std::string(4 << 20, 'x')});
    std::vector<std::thread::id> threads;
    engine::WebRequestOptions options;
    // The vector is filled without a lock, which is correct only while progress arrives on the
    // stepping thread, the very thing checked below.
    options.onProgress = [&](const engine::WebProgress&) { threads.push_back(std::this_thread::get_id()); };
    auto r = Await([&](auto cb) { web().Get(server.Url("/big"), cb, options); });
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body.size(), size_t(4 << 20));
    EXPECT_FALSE(threads.empty());
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(WebClientTest, ACancelledRequestStillAnswersOnce) {
    server.Route("/pic", {200, "x"});
    int calls = 0;
    WebResponse last;
    uint64_t id = web().Get(server.Url("/pic"), [&](const WebResponse& r) {
        ++calls;
        last = r;
    });
    // Cancelled straight after Get, before any step, so no answer can have been delivered yet.
    web().Cancel(id);
    ASSERT_TRUE(StepUntil(game, [&] { return calls > 0; }));
    // Extra steps after the first answer give a second one, from the transfer or from the cancel,
    // time to show up in the count.
    game.Step(5);
    EXPECT_EQ(calls, 1);
    // The transfer may have finished before the cancel reached it; either way one answer.
    EXPECT_TRUE(last.ok || last.error == "Cancelled") << last.error;
}

}  // namespace
