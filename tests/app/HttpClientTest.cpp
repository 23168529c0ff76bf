// The update check's HTTP client against a loopback HTTPS server: certificates checked (a
// trusted one through the test's authority file, an untrusted one refused), the three
// attempts, bodies cut short or larger than the first buffer, progress by length, headers,
// decoding and redirects.
#include "app/HttpClient.h"

#include "tests/app/AppTestSupport.h"
#include "tests/app/LoopbackHttpsServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

class HttpClientTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_trust = std::make_unique<CTestTrust>("http-client"); }
    static void TearDownTestSuite() { s_trust.reset(); }

    /// A client of the trusted server's `path`.
    static std::unique_ptr<HttpClient> MakeClient(const CLoopbackHttpsServer& server,
                                                  const char* path,
                                                  HttpClient::ProgressCallback progress = {})
    {
        auto client =
            std::make_unique<HttpClient>(CString(server.GetBaseUrl() + path), std::move(progress));
        client->SetCaFile(CString(s_trust->GetAuthoritiesFile().string()));
        return client;
    }

    static std::unique_ptr<CTestTrust> s_trust;
};
std::unique_ptr<CTestTrust> HttpClientTest::s_trust;

THttpHandler Answer(THttpResponse response)
{
    return [response](const THttpRequest&) { return response; };
}

TEST_F(HttpClientTest, TrustedServerAnswersOnce)
{
    CLoopbackHttpsServer server(s_trust->GetTrusted(),
                                Answer({200, "5.55\n5.40\n1.2\n0.0",
                                        "Content-Type: text/plain; charset=utf-8\r\n"
                                        "Set-Cookie: session=abc \r\nSet-Cookie: lang=en\r\n",
                                        -1, false}));
    const auto client = MakeClient(server, "/version");
    ASSERT_TRUE(client->SendRequest("get", FALSE)) << client->GetLastErrorText();
    EXPECT_EQ(client->GetStatusCode(), 200);
    EXPECT_EQ(client->GetResponseStatusCode(), "200");
    EXPECT_EQ(client->GetResponseText(), "5.55\n5.40\n1.2\n0.0");
    EXPECT_EQ(client->GetContentLength(), 17u);
    EXPECT_EQ(client->GetResponseCharset(), "utf-8");
    EXPECT_EQ(client->GetResponseCookies(), "session=abc; lang=en;");
    EXPECT_EQ(client->GetHostName(), "127.0.0.1");
    EXPECT_TRUE(client->GetLastErrorText().IsEmpty());
    const std::vector<THttpRequest> requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/version");
    EXPECT_NE(requests[0].headers.find("User-Agent: WinHttpClient\r\n"), std::string::npos);
}

TEST_F(HttpClientTest, UntrustedCertificateIsRefused)
{
    // The same answer from a server whose certificate no authority of the client vouches for.
    CLoopbackHttpsServer server(s_trust->GetUntrusted(),
                                Answer({200, "5.55\n5.40\n1.2\n0.0", "", -1}));
    const auto client = MakeClient(server, "/version");
    EXPECT_FALSE(client->SendRequest("GET", FALSE));
    EXPECT_FALSE(client->GetLastErrorText().IsEmpty());
    EXPECT_TRUE(client->GetResponseBytes().empty());
    // No request ever crossed the refused connection.
    EXPECT_TRUE(server.GetRequests().empty());
}

TEST_F(HttpClientTest, FailedAttemptsAreRepeatedThreeTimes)
{
    const struct
    {
        const char* what;
        THttpResponse response;
        int error; ///< 0: libcurl's own code
    } cases[] = {
        {"body shorter than announced", {200, "5.55\n5.4", "", 100, false}, 0},
        {"no answer at all", {200, "", "", -1, true}, 0},
        {"page opened but not closed",
         {200, "<html><body>Versions", "", -1, false},
         HttpClient::kErrorCutOff},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CLoopbackHttpsServer server(s_trust->GetTrusted(), Answer(c.response));
        const auto client = MakeClient(server, "/version");
        EXPECT_FALSE(client->SendRequest("GET", FALSE));
        EXPECT_EQ(server.GetRequests().size(), 3u);
        EXPECT_FALSE(client->GetLastErrorText().IsEmpty());
        if (c.error)
        {
            EXPECT_EQ(client->GetLastError(), c.error);
        }
    }
}

TEST_F(HttpClientTest, ErrorStatusIsAnAnswerNotAFailure)
{
    CLoopbackHttpsServer server(s_trust->GetTrusted(),
                                Answer({404, "<html><body>Not Found</body></html>", "", -1}));
    const auto client = MakeClient(server, "/version");
    EXPECT_TRUE(client->SendRequest("GET", FALSE));
    EXPECT_EQ(client->GetStatusCode(), 404);
    EXPECT_EQ(server.GetRequests().size(), 1u);
}

TEST_F(HttpClientTest, RequestsRefusedBeforeSending)
{
    HttpClient noUrl("");
    EXPECT_FALSE(noUrl.SendRequest("GET", FALSE));
    EXPECT_EQ(noUrl.GetLastError(), HttpClient::kErrorNoUrl);
    CLoopbackHttpsServer server(s_trust->GetTrusted(), Answer({200, "x", "", -1}));
    const auto client = MakeClient(server, "/version");
    EXPECT_FALSE(client->SendRequest("PUT", FALSE));
    EXPECT_EQ(client->GetLastError(), HttpClient::kErrorBadMethod);
    EXPECT_TRUE(server.GetRequests().empty());
}

TEST_F(HttpClientTest, LargeBodyArrivesWholeWithProgressByLength)
{
    // Far past the first 10240 bytes and its doubling, zero bytes included.
    std::string body(300000, '\0');
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>(i * 7 % 251);
    CLoopbackHttpsServer server(s_trust->GetTrusted(), Answer({200, body, "", -1}));
    std::vector<double> progress;
    const auto client =
        MakeClient(server, "/big", [&progress](double percent) { progress.push_back(percent); });
    ASSERT_TRUE(client->SendRequest("GET", FALSE)) << client->GetLastErrorText();
    const std::vector<std::uint8_t>& bytes = client->GetResponseBytes();
    ASSERT_EQ(bytes.size(), body.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), body.begin(),
                           [](std::uint8_t a, char b)
                           { return a == static_cast<std::uint8_t>(b); }));
    EXPECT_GE(client->GetBufferCapacity(), body.size());
    ASSERT_GE(progress.size(), 2u);
    EXPECT_EQ(progress.front(), 0.0);
    EXPECT_EQ(progress.back(), 100.0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

TEST_F(HttpClientTest, NoProgressWithoutALength)
{
    // A length of 0 counts as none.
    CLoopbackHttpsServer server(s_trust->GetTrusted(), Answer({200, "", "", -1, false}));
    int calls = 0;
    const auto client = MakeClient(server, "/version", [&calls](double) { ++calls; });
    ASSERT_TRUE(client->SendRequest("GET", FALSE));
    EXPECT_EQ(client->GetContentLength(), 0u);
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, BodyDecodedByItsCharacterSet)
{
    const struct
    {
        const char* header;
        std::string body;
        const char* text;
    } cases[] = {
        {"Content-Type: text/plain; charset=UTF-8\r\n", "caf\xC3\xA9", "caf\xC3\xA9"},
        {"Content-Type: text/plain; charset=iso-8859-1\r\n", "caf\xE9", "caf\xC3\xA9"},
        {"", "caf\xE9", "caf\xC3\xA9"},
        // Said to be UTF-8 but is not: read as the 8-bit code page.
        {"Content-Type: text/plain; charset=utf-8\r\n", "caf\xE9", "caf\xC3\xA9"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.header);
        CLoopbackHttpsServer server(s_trust->GetTrusted(), Answer({200, c.body, c.header, -1}));
        const auto client = MakeClient(server, "/text");
        ASSERT_TRUE(client->SendRequest("GET", FALSE));
        EXPECT_EQ(client->GetResponseText(), c.text);
    }
}

TEST_F(HttpClientTest, RedirectsFollowedUnlessDisabled)
{
    CLoopbackHttpsServer* self = nullptr;
    CLoopbackHttpsServer server(
        s_trust->GetTrusted(),
        [&self](const THttpRequest& request) -> THttpResponse
        {
            if (request.path == "/moved")
                return {302, "", "Location: " + self->GetBaseUrl() + "/version\r\n"};
            return {200, "5.55\n5.40\n1.2\n0.0", ""};
        });
    self = &server;
    const auto followed = MakeClient(server, "/moved");
    ASSERT_TRUE(followed->SendRequest("GET", FALSE));
    EXPECT_EQ(followed->GetStatusCode(), 200);
    EXPECT_EQ(followed->GetResponseText(), "5.55\n5.40\n1.2\n0.0");
    // The last answer's headers are the ones kept.
    EXPECT_TRUE(followed->GetLocation().IsEmpty());

    const auto stopped = MakeClient(server, "/moved");
    ASSERT_TRUE(stopped->SendRequest("GET", TRUE));
    EXPECT_EQ(stopped->GetStatusCode(), 302);
    EXPECT_EQ(stopped->GetLocation(), CString(server.GetBaseUrl() + "/version"));
}

TEST_F(HttpClientTest, AdditionalHeadersAndCookiesAreSent)
{
    CLoopbackHttpsServer server(s_trust->GetTrusted(), Answer({200, "x", "", -1}));
    const auto client = MakeClient(server, "/file");
    client->SetAdditionalRequestHeaders("Authorization: Basic dXBkYXRlOlI3bUsyeFFw\r\n");
    client->SetCookiesToSend("a=1; b=2");
    ASSERT_TRUE(client->SendRequest("GET", FALSE));
    const std::vector<THttpRequest> requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].headers.find("Authorization: Basic dXBkYXRlOlI3bUsyeFFw\r\n"),
              std::string::npos);
    EXPECT_NE(requests[0].headers.find("Cookie: a=1; b=2\r\n"), std::string::npos);
}

TEST_F(HttpClientTest, CancelStopsWithoutRetrying)
{
    CLoopbackHttpsServer server(s_trust->GetTrusted(),
                                Answer({200, std::string(100000, 'x'), "", -1}));
    const auto client = MakeClient(server, "/big");
    client->SetCancelCheck([] { return true; });
    EXPECT_FALSE(client->SendRequest("GET", FALSE));
    EXPECT_LE(server.GetRequests().size(), 1u);
    EXPECT_TRUE(client->GetResponseBytes().size() < 100000u);
}
} // namespace
