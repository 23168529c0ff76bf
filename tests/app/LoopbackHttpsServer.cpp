// The loopback HTTPS server of the update check's tests.
#include "tests/app/LoopbackHttpsServer.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <system_error>
#include <utility>

struct CTestCertificate::TKeys
{
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
};

namespace
{
void Check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("test certificate: ") + what);
}

void AddExtension(X509* certificate, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    Check(extension != nullptr, "extension");
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

const char* ReasonPhrase(int status)
{
    switch (status)
    {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}
} // namespace

CTestCertificate::CTestCertificate() : m_keys(std::make_unique<TKeys>())
{
    m_keys->key = EVP_EC_gen("P-256");
    Check(m_keys->key != nullptr, "key");
    X509* certificate = X509_new();
    m_keys->certificate = certificate;
    Check(certificate != nullptr, "certificate");
    X509_set_version(certificate, 2);
    // A serial number of its own, so two certificates of one run never look alike.
    static int serial = 1;
    ASN1_INTEGER_set(X509_get_serialNumber(certificate),
                     static_cast<long>(getpid()) * 100 + serial++);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(certificate, name);
    Check(X509_set_pubkey(certificate, m_keys->key) == 1, "public key");
    AddExtension(certificate, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(certificate, NID_key_usage, "critical,digitalSignature,keyCertSign");
    AddExtension(certificate, NID_subject_key_identifier, "hash");
    AddExtension(certificate, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    Check(X509_sign(certificate, m_keys->key, EVP_sha256()) > 0, "signature");
}

CTestCertificate::~CTestCertificate()
{
    X509_free(m_keys->certificate);
    EVP_PKEY_free(m_keys->key);
}

void CTestCertificate::WritePem(const std::filesystem::path& path) const
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    Check(file != nullptr, "PEM file");
    const bool written = PEM_write_X509(file, m_keys->certificate) == 1;
    std::fclose(file);
    Check(written, "PEM write");
}

CTestTrust::CTestTrust(const std::string& what) : m_folder(what)
{
    m_trusted.WritePem(GetAuthoritiesFile());
}

struct CLoopbackHttpsServer::TContext
{
    SSL_CTX* ssl = nullptr;
    ~TContext() { SSL_CTX_free(ssl); }
};

CLoopbackHttpsServer::CLoopbackHttpsServer(const CTestCertificate& certificate,
                                           THttpHandler handler)
    : m_context(std::make_unique<TContext>()), m_handler(std::move(handler))
{
    // A client that gives up mid-answer must not end the test program.
    ::signal(SIGPIPE, SIG_IGN);
    m_context->ssl = SSL_CTX_new(TLS_server_method());
    Check(m_context->ssl != nullptr, "TLS context");
    Check(SSL_CTX_use_certificate(m_context->ssl, certificate.GetKeys().certificate) == 1 &&
              SSL_CTX_use_PrivateKey(m_context->ssl, certificate.GetKeys().key) == 1,
          "server keys");

    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    Check(m_listener >= 0, "socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    Check(::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              ::listen(m_listener, 16) == 0,
          "listen");
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    Check(::pipe2(m_wake, O_CLOEXEC) == 0, "pipe");
    m_thread = std::thread([this] { Serve(); });
}

CLoopbackHttpsServer::~CLoopbackHttpsServer()
{
    const char stop = 0;
    (void)!::write(m_wake[1], &stop, 1);
    m_thread.join();
    ::close(m_wake[0]);
    ::close(m_wake[1]);
    ::close(m_listener);
}

std::string CLoopbackHttpsServer::GetBaseUrl() const
{
    return "https://127.0.0.1:" + std::to_string(m_port);
}

std::vector<THttpRequest> CLoopbackHttpsServer::GetRequests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

void CLoopbackHttpsServer::Serve()
{
    for (;;)
    {
        pollfd watched[2] = {{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0)
            continue;
        if (watched[1].revents)
            return;
        if (!(watched[0].revents & POLLIN))
            continue;
        const int socket = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0)
            continue;
        // A client that stops talking must not hold the server (and the test) for ever.
        const timeval limit{10, 0};
        ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        ServeConnection(socket);
        ::close(socket);
    }
}

void CLoopbackHttpsServer::ServeConnection(int socket)
{
    SSL* ssl = SSL_new(m_context->ssl);
    if (!ssl)
        return;
    SSL_set_fd(ssl, socket);
    if (SSL_accept(ssl) != 1)
    {
        // The client refused the certificate, as it should for an untrusted one.
        ERR_clear_error();
        SSL_free(ssl);
        return;
    }
    std::string received;
    char buffer[4096];
    while (received.find("\r\n\r\n") == std::string::npos && received.size() < 65536)
    {
        const int count = SSL_read(ssl, buffer, sizeof buffer);
        if (count <= 0)
            break;
        received.append(buffer, static_cast<std::size_t>(count));
    }
    const std::size_t headerEnd = received.find("\r\n\r\n");
    if (headerEnd != std::string::npos)
    {
        THttpRequest request;
        const std::size_t lineEnd = received.find("\r\n");
        const std::string line = received.substr(0, lineEnd);
        const std::size_t space = line.find(' ');
        const std::size_t space2 = line.find(' ', space + 1);
        request.method = line.substr(0, space);
        request.path = line.substr(space + 1, space2 - space - 1);
        request.headers = received.substr(lineEnd + 2, headerEnd - lineEnd);
        {
            const std::lock_guard lock(m_mutex);
            m_requests.push_back(request);
        }
        const THttpResponse response = m_handler(request);
        if (!response.hangUp)
        {
            const long long length = response.announcedLength >= 0
                                         ? response.announcedLength
                                         : static_cast<long long>(response.body.size());
            const std::string answer =
                "HTTP/1.1 " + std::to_string(response.status) + " " +
                ReasonPhrase(response.status) + "\r\nContent-Length: " + std::to_string(length) +
                "\r\nConnection: close\r\n" + response.headers + "\r\n" + response.body;
            std::size_t sent = 0;
            while (sent < answer.size())
            {
                const int count =
                    SSL_write(ssl, answer.data() + sent, static_cast<int>(answer.size() - sent));
                if (count <= 0)
                    break;
                sent += static_cast<std::size_t>(count);
            }
            SSL_shutdown(ssl);
        }
    }
    ERR_clear_error();
    SSL_free(ssl);
}
