// A small HTTPS server on the loopback address for the update check's tests, over OpenSSL:
// a self-signed certificate made at test time for 127.0.0.1, one connection at a time, one
// request per connection, answers from the test's handler (or no answer at all, or a body
// shorter than the length it announces).
#pragma once

#include "tests/platform/TempFolder.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct THttpRequest
{
    std::string method;
    std::string path;
    /// The header lines, each ended by CRLF.
    std::string headers;
};

struct THttpResponse
{
    int status = 200;
    std::string body;
    /// More header lines, each ended by CRLF.
    std::string headers;
    /// The Content-Length sent; negative for the body's own length.
    long long announcedLength = -1;
    /// Closes the connection without answering.
    bool hangUp = false;
};

using THttpHandler = std::function<THttpResponse(const THttpRequest&)>;

/// A fresh key and a self-signed certificate for 127.0.0.1 and localhost, valid for a day.
class CTestCertificate
{
public:
    CTestCertificate();
    ~CTestCertificate();
    CTestCertificate(const CTestCertificate&) = delete;
    CTestCertificate& operator=(const CTestCertificate&) = delete;

    /// Writes the certificate as PEM: the file that makes a client trust it.
    void WritePem(const std::filesystem::path& path) const;

    struct TKeys;
    const TKeys& GetKeys() const { return *m_keys; }

private:
    std::unique_ptr<TKeys> m_keys;
};

/// What the update check's HTTPS suites share: a certificate that clients trust through the
/// authorities' file in the suite's own folder, and one that nobody trusts. The folder goes
/// with the object.
class CTestTrust
{
public:
    /// `what` starts the name of the folder that holds the authorities file.
    explicit CTestTrust(const std::string& what);
    CTestTrust(const CTestTrust&) = delete;
    CTestTrust& operator=(const CTestTrust&) = delete;

    const CTestCertificate& GetTrusted() const { return m_trusted; }
    const CTestCertificate& GetUntrusted() const { return m_untrusted; }
    /// The PEM file that makes a client trust GetTrusted().
    std::filesystem::path GetAuthoritiesFile() const { return m_folder.Path() / "authorities.pem"; }

private:
    TempFolder m_folder;
    CTestCertificate m_trusted;
    CTestCertificate m_untrusted;
};

class CLoopbackHttpsServer
{
public:
    /// Starts listening on an unused port of 127.0.0.1, serving with this certificate.
    CLoopbackHttpsServer(const CTestCertificate& certificate, THttpHandler handler);
    /// Stops and waits for the serving thread.
    ~CLoopbackHttpsServer();
    CLoopbackHttpsServer(const CLoopbackHttpsServer&) = delete;
    CLoopbackHttpsServer& operator=(const CLoopbackHttpsServer&) = delete;

    /// "https://127.0.0.1:<port>".
    std::string GetBaseUrl() const;
    /// The requests read so far (handshakes that failed bring none).
    std::vector<THttpRequest> GetRequests() const;

private:
    struct TContext;

    void Serve();
    void ServeConnection(int socket);

    std::unique_ptr<TContext> m_context;
    THttpHandler m_handler;
    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::vector<THttpRequest> m_requests;
    std::thread m_thread;
};
