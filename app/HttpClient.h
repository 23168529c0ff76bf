// HttpClient: the program's small HTTP client for the update check, over libcurl. One client
// per request, on the caller's stack: it sends the request (up to three attempts), keeps the
// response's headers, status, raw bytes and decoded text, and reports the progress of the body
// by its announced length. Server certificates are always checked, against the system's
// authorities or a file of them the caller names.
#pragma once

#include "platform/CString.h"
#include "platform/window/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class HttpClient
{
public:
    /// Gets bytes read × 100 / content length, before each piece of the body and at its end;
    /// only when the response announced its length.
    using ProgressCallback = std::function<void(double percent)>;
    /// Asked while the request runs; true stops it, and the request fails without retrying.
    using CancelCheck = std::function<bool()>;

    /// Codes of the client's own failures; other failures keep libcurl's code.
    static constexpr int kErrorNoUrl = 3;
    static constexpr int kErrorBadMethod = 87;
    /// A page that opens "<html>" without closing it arrived cut off.
    static constexpr int kErrorCutOff = 13;
    /// A body longer than kMaxResponseBytes, or one that announced such a length.
    static constexpr int kErrorTooLarge = 8;

    static constexpr int kAttempts = 3;
    static constexpr std::size_t kInitialBufferSize = 10240;
    /// The largest body kept: the setup programs are far smaller, and a server sending
    /// without end must not take all the memory.
    static constexpr std::size_t kMaxResponseBytes = std::size_t{1} << 30;
    static constexpr long kConnectTimeoutMs = 60000;
    /// Sending and receiving each give up after this long without a byte moving.
    static constexpr long kTransferIdleTimeoutMs = 30000;
    static constexpr const char* kUserAgent = "WinHttpClient";

    explicit HttpClient(const CString& url, ProgressCallback progress = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Sends the request ("GET" or "POST", any letter case) and reads the whole response.
    /// TRUE once an attempt got a complete response, whatever its HTTP status; FALSE after
    /// three failed attempts, after a stop, or at once for an empty URL or another method.
    [[nodiscard]] BOOL SendRequest(const CString& method, BOOL disableRedirects);

    /// Header lines sent with the request, each ended by CRLF.
    void SetAdditionalRequestHeaders(const CString& headers) { m_strAdditionalHeaders = headers; }
    /// Sent as "Cookie: " followed by this text, when not empty.
    void SetCookiesToSend(const CString& cookies) { m_strCookiesToSend = cookies; }
    /// The PEM file of the authorities the server's certificate is checked against; empty
    /// for the system's own.
    void SetCaFile(const CString& path) { m_strCaFile = path; }
    void SetCancelCheck(CancelCheck check) { m_cancel = std::move(check); }

    const CString& GetUrl() const { return m_strUrl; }
    const CString& GetHostName() const { return m_strHostName; }
    /// The last response's header lines, each ended by CRLF.
    const CString& GetResponseHeaders() const { return m_strResponseHeaders; }
    /// The body decoded to UTF-8: as UTF-8 when the character set says so and the bytes are
    /// well formed, otherwise as Windows-1252.
    const CString& GetResponseText() const { return m_strResponseText; }
    const CString& GetResponseCharset() const { return m_strResponseCharset; }
    const std::vector<std::uint8_t>& GetResponseBytes() const { return m_responseBytes; }
    /// Hands the raw body over, leaving the client without it.
    std::vector<std::uint8_t> TakeResponseBytes() { return std::move(m_responseBytes); }
    /// The announced length of the body; 0 when the headers gave none.
    std::uint64_t GetContentLength() const { return m_nContentLength; }
    /// The Set-Cookie values joined by "; ", ending with ";"; empty when none came.
    const CString& GetResponseCookies() const { return m_strResponseCookies; }
    /// The HTTP status as text ("200"), empty before a response.
    const CString& GetResponseStatusCode() const { return m_strStatusCode; }
    int GetStatusCode() const { return m_nStatusCode; }
    const CString& GetLocation() const { return m_strLocation; }
    int GetLastError() const { return m_nLastError; }
    /// Why the last attempt failed, in words; empty after a success.
    const CString& GetLastErrorText() const { return m_strLastErrorText; }
    /// What the body buffer can hold now, for checking that it grows.
    std::size_t GetBufferCapacity() const { return m_responseBytes.capacity(); }

private:
    /// The fuzz target feeds answers through the transfer's callbacks.
    friend struct THttpAnswerFeed;

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);
    static int OnTransferInfo(void* user, std::int64_t, std::int64_t, std::int64_t, std::int64_t);

    /// One attempt; true when it got a complete response.
    bool Attempt(bool post, bool disableRedirects);
    void ClearResponse();
    void TakeHeaderLine(const std::string& line);
    void ReportProgress();
    void DecodeBody();
    void Fail(int code, const CString& text);

    void* m_hRoot = nullptr; ///< the libcurl handle, made on first use
    CString m_strUrl;
    CString m_strHostName;
    CString m_strResponseHeaders;
    CString m_strResponseText;
    CString m_strResponseCharset;
    std::vector<std::uint8_t> m_responseBytes;
    ProgressCallback m_progress;
    std::uint64_t m_nContentLength = 0;
    CString m_strResponseCookies;
    CString m_strCookiesToSend;
    CString m_strAdditionalHeaders;
    CString m_strStatusCode;
    int m_nStatusCode = 0;
    int m_nLastError = 0;
    CString m_strLastErrorText;
    bool m_bForceCharset = false;
    CString m_strLocation;
    CString m_strCaFile;
    CancelCheck m_cancel;
    bool m_bTooLarge = false;
};
