// The update check's HTTP client over libcurl.
#include "app/HttpClient.h"

#include "platform/CSharedLibrary.h"
#include "platform/Cp1252.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>
#include <string_view>

namespace
{
// The functions of libcurl the client calls, with the names the table gives them.
#define SORVIK_CURL_FUNCTIONS(X)                                                                   \
    X(global_init, curl_global_init)                                                               \
    X(easy_init, curl_easy_init)                                                                   \
    X(easy_cleanup, curl_easy_cleanup)                                                             \
    X(easy_reset, curl_easy_reset)                                                                 \
    X(easy_setopt, curl_easy_setopt)                                                               \
    X(easy_perform, curl_easy_perform)                                                             \
    X(easy_getinfo, curl_easy_getinfo)                                                             \
    X(easy_strerror, curl_easy_strerror)                                                           \
    X(slist_append, curl_slist_append)                                                             \
    X(slist_free_all, curl_slist_free_all)                                                         \
    X(url, curl_url)                                                                               \
    X(url_set, curl_url_set)                                                                       \
    X(url_get, curl_url_get)                                                                       \
    X(url_cleanup, curl_url_cleanup)                                                               \
    X(free, curl_free)

/// libcurl, opened at the first request rather than linked: the update check is rare, and the
/// library with its TLS and name-service stack cost every start. The members are named
/// without the curl_ prefix, as the library's type-checking macros would take the calls.
struct TCurlApi
{
// Each entry becomes a function pointer typed from libcurl's own declaration, such as easy_init
// from curl_easy_init. decltype does not evaluate its operand, so the header is enough and no link
// to the library arises.
#define SORVIK_CURL_MEMBER(member, symbol) decltype(&::symbol) member;
    SORVIK_CURL_FUNCTIONS(SORVIK_CURL_MEMBER)
#undef SORVIK_CURL_MEMBER
};

/// libcurl's table after its process-wide set-up, or nullptr (with `error`) when it is missing.
const TCurlApi* FindCurl(std::string& error)
{
    static const TSharedLibraryApi<TCurlApi> curl(
        SORVIK_LIBCURL_SONAME,
        [](CSharedLibrary& library, TCurlApi& api)
        {
// The entries join into one chain of && that ends in the global_init call below. That call is thus
// reached when every symbol has been resolved, and a failure of either kind makes the whole set-up
// fail.
#define SORVIK_CURL_RESOLVE(member, symbol) library.Resolve(api.member, #symbol)&&
            return SORVIK_CURL_FUNCTIONS(SORVIK_CURL_RESOLVE)
                       api.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
#undef SORVIK_CURL_RESOLVE
        });
    error = curl.GetError();
    return curl.Get();
}

/// The table once FindCurl has answered it for the request under way.
const TCurlApi& Curl()
{
    // The pointer is dereferenced without a test, so call this after FindCurl has returned a
    // table. Attempt runs after that check in SendRequest, and the destructor calls it when a
    // handle exists, which SendRequest makes through the table.
    std::string error;
    return *FindCurl(error);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    // The size is compared first, as std::equal reads as many characters of the text as the prefix
    // has.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b)
                      {
                          // The cast is needed because std::tolower is undefined for negative
                          // values, which a plain char above 0x7F can have.
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

/// Where `needle` starts in `text`, without regard to letter case; npos when nowhere.
std::size_t FindNoCase(std::string_view text, std::string_view needle)
{
    // The sum is compared rather than a difference of the sizes, which would wrap round for a
    // needle longer than the text.
    for (std::size_t at = 0; at + needle.size() <= text.size(); ++at)
    {
        if (StartsWithNoCase(text.substr(at), needle))
            return at;
    }
    return std::string_view::npos;
}

std::string_view TrimBlanks(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

/// True, with `value` trimmed, when the header line "Name: value" has that name.
bool HeaderValue(std::string_view line, std::string_view name, std::string_view& value)
{
    // The colon must follow the name directly, so "Location-Id: 5" does not pass for "Location".
    // The size test protects the index after it.
    if (!StartsWithNoCase(line, name) || line.size() <= name.size() || line[name.size()] != ':')
        return false;
    value = TrimBlanks(line.substr(name.size() + 1));
    return true;
}

// Each pass of the loop checks one character: the lead byte tells how many bytes follow and the
// least code that needs this length, then the following bytes are gathered into the code.
bool IsWellFormedUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size())
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        int follow = 0;
        char32_t least = 0;
        if (lead < 0x80)
            follow = 0;
        else if ((lead & 0xE0) == 0xC0)
            follow = 1, least = 0x80;
        else if ((lead & 0xF0) == 0xE0)
            follow = 2, least = 0x800;
        else if ((lead & 0xF8) == 0xF0)
            follow = 3, least = 0x10000;
        else
            return false;
        // The remaining size includes the lead byte, so it must be greater than the number of
        // following bytes. A sequence cut off at the end of the text is refused here, before its
        // bytes are read.
        if (text.size() - i <= static_cast<std::size_t>(follow) && follow > 0)
            return false;
        // The shifted mask keeps the lead byte's share of the code: 0x1F, 0x0F or 0x07 for one,
        // two or three following bytes.
        char32_t code = follow == 0 ? lead : lead & (0x3F >> follow);
        for (int k = 1; k <= follow; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            // Six bits come from each following byte. For E2 82 AC the code grows from 0x2 to 0x82
            // and then to 0x20AC.
            code = code << 6 | (next & 0x3F);
        }
        // Refused are codes written longer than needed (C0 80 gives 0, less than 0x80), codes
        // beyond the Unicode range and the surrogates.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(follow) + 1;
    }
    return true;
}

/// The header list of a request, freed with it.
class CHeaderList
{
public:
    ~CHeaderList()
    {
        if (m_list)
            Curl().slist_free_all(m_list);
    }
    void Add(const std::string& line)
    {
        // libcurl copies the line and returns the list's head, or null when it runs out of memory.
        // The old list is still valid then, so it is kept and the line is left out.
        if (curl_slist* grown = Curl().slist_append(m_list, line.c_str()))
            m_list = grown;
    }
    curl_slist* Get() const { return m_list; }

private:
    curl_slist* m_list = nullptr;
};
} // namespace

HttpClient::HttpClient(const CString& url, ProgressCallback progress)
    : m_strUrl(url), m_progress(std::move(progress))
{
}

HttpClient::~HttpClient()
{
    // A client that has sent no request has no handle, and its end does not load the library.
    if (m_hRoot)
        Curl().easy_cleanup(static_cast<CURL*>(m_hRoot));
}

void HttpClient::Fail(int code, const CString& text)
{
    m_nLastError = code;
    m_strLastErrorText = text;
}

// TRUE means that an answer arrived whole, not that the server agreed: a 404 page also returns
// TRUE, so the caller has to look at the status code. On FALSE the error code and text tell the
// reason.
BOOL HttpClient::SendRequest(const CString& method, BOOL disableRedirects)
{
    if (m_strUrl.IsEmpty())
    {
        Fail(kErrorNoUrl, "No address to ask");
        return FALSE;
    }
    const bool post = method.CompareNoCase("POST") == 0;
    if (!post && method.CompareNoCase("GET") != 0)
    {
        Fail(kErrorBadMethod,
             FormatString("The request method %s is not supported", method.GetString()));
        return FALSE;
    }
    std::string missing;
    const TCurlApi* const curl = FindCurl(missing);
    if (!curl)
    {
        Fail(CURLE_FAILED_INIT,
             FormatString("The network library is missing (%s)", missing.c_str()));
        return FALSE;
    }
    // The handle is kept for later requests of this client, which lets libcurl reuse open
    // connections.
    if (!m_hRoot)
        m_hRoot = curl->easy_init();
    if (!m_hRoot)
    {
        Fail(CURLE_FAILED_INIT, curl->easy_strerror(CURLE_FAILED_INIT));
        return FALSE;
    }
    // The host name is extra information: when the address cannot be parsed, the request goes on
    // and the name stays as it was. The pointer is still null in that case, which curl_free
    // accepts.
    if (CURLU* parts = curl->url())
    {
        char* host = nullptr;
        if (curl->url_set(parts, CURLUPART_URL, m_strUrl.GetString(), 0) == CURLUE_OK &&
            curl->url_get(parts, CURLUPART_HOST, &host, 0) == CURLUE_OK)
            m_strHostName = host;
        curl->free(host);
        curl->url_cleanup(parts);
    }
    // Each attempt starts from a cleared response, so after the last failure the members describe
    // that attempt alone.
    for (int attempt = 0; attempt < kAttempts; ++attempt)
    {
        if (Attempt(post, disableRedirects != FALSE))
            return TRUE;
        // A stop is the user's word, and a body too large stays too large.
        if (m_nLastError == CURLE_ABORTED_BY_CALLBACK || m_nLastError == kErrorTooLarge)
            break;
    }
    return FALSE;
}

void HttpClient::ClearResponse()
{
    m_strResponseHeaders.Empty();
    m_strResponseText.Empty();
    // A charset the client was forced to use is a setting, not a part of the response, and
    // outlasts the clearing.
    if (!m_bForceCharset)
        m_strResponseCharset.Empty();
    m_responseBytes.clear();
    m_responseBytes.shrink_to_fit();
    m_nContentLength = 0;
    m_strResponseCookies.Empty();
    m_strStatusCode.Empty();
    m_nStatusCode = 0;
    m_strLocation.Empty();
    m_bTooLarge = false;
    m_nLastError = 0;
    m_strLastErrorText.Empty();
}

bool HttpClient::Attempt(bool post, bool disableRedirects)
{
    ClearResponse();
    const TCurlApi& api = Curl();
    CURL* const curl = static_cast<CURL*>(m_hRoot);
    // The reset drops the options of the attempt before, among them the pointers to its error
    // buffer and header list, which ended with that call. Every option is therefore set again
    // below.
    api.easy_reset(curl);
    const bool secure = StartsWithNoCase(m_strUrl.GetString(), "https:");

    // libcurl keeps a pointer to this list without copying it, so the list must live until the
    // transfer has ended.
    CHeaderList headers;
    std::string_view extra = m_strAdditionalHeaders.GetString();
    while (!extra.empty())
    {
        // One header is taken per line, and the trimming removes the '\r' of a CRLF: "A: 1\r\nB:
        // 2" gives "A: 1" and "B: 2". Without a further '\n' the rest of the text is the last
        // line.
        const std::size_t end = extra.find('\n');
        const std::string_view line = TrimBlanks(extra.substr(0, end));
        if (!line.empty())
            headers.Add(std::string(line));
        extra = end == std::string_view::npos ? std::string_view() : extra.substr(end + 1);
    }
    if (!m_strCookiesToSend.IsEmpty())
        headers.Add(std::string("Cookie: ") + m_strCookiesToSend.GetString());

    char errorText[CURL_ERROR_SIZE] = {};
    api.easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    api.easy_setopt(curl, CURLOPT_URL, m_strUrl.GetString());
    api.easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    api.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A secure request is never redirected to a plain one, where its headers (the download's
    // authorization among them) would travel readable.
    api.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    // With redirects disabled a 3xx response is itself the answer, and its target can be read from
    // the stored location. The L suffixes matter: curl_easy_setopt is variadic and reads these
    // options as long.
    api.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, disableRedirects ? 0L : 1L);
    api.easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    api.easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    api.easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_strCaFile.IsEmpty())
        api.easy_setopt(curl, CURLOPT_CAINFO, m_strCaFile.GetString());
    api.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    // A transfer slower than 1 byte per second for the idle time is ended; no limit is set on the
    // total time. The division gives whole seconds, and an idle time below 1000 ms would become 0,
    // which switches the limit off.
    api.easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    api.easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kTransferIdleTimeoutMs / 1000);
    if (post)
    {
        // The POST carries no data, so its size is given as 0. The data pointer is set as well,
        // since without one libcurl would ask its read callback for the body.
        api.easy_setopt(curl, CURLOPT_POST, 1L);
        api.easy_setopt(curl, CURLOPT_POSTFIELDSIZE, 0L);
        api.easy_setopt(curl, CURLOPT_POSTFIELDS, "");
    }
    else
        api.easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    if (headers.Get())
        api.easy_setopt(curl, CURLOPT_HTTPHEADER, headers.Get());
    // libcurl takes plain function pointers, so the callbacks are static and get the object back
    // through the data pointer. They run inside easy_perform, on the thread that called it.
    api.easy_setopt(curl, CURLOPT_HEADERFUNCTION, &HttpClient::OnHeader);
    api.easy_setopt(curl, CURLOPT_HEADERDATA, this);
    api.easy_setopt(curl, CURLOPT_WRITEFUNCTION, &HttpClient::OnBody);
    api.easy_setopt(curl, CURLOPT_WRITEDATA, this);
    api.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &HttpClient::OnTransferInfo);
    api.easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    // libcurl calls the transfer callback when its progress meter is not switched off, and it is
    // off by default. Without this line a cancel would not be noticed.
    api.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

    const CURLcode result = api.easy_perform(curl);
    // The status is read before the result is judged, so a transfer that broke off after its
    // headers still reports it. It stays 0 when no response came.
    long status = 0;
    api.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    m_nStatusCode = static_cast<int>(status);
    if (status != 0)
        m_strStatusCode = FormatString("%ld", status);
    if (result != CURLE_OK)
    {
        // For libcurl a body refused by OnBody is a plain write error; the flag tells it apart,
        // and the code set here stops SendRequest from trying again.
        if (m_bTooLarge)
            Fail(kErrorTooLarge,
                 FormatString("The answer is larger than %zu bytes", kMaxResponseBytes));
        else
            Fail(result, *errorText ? errorText : api.easy_strerror(result));
        return false;
    }
    // OnBody reports before it adds a piece, so the last piece is counted here: two pieces of 500
    // bytes out of 1000 report 0, 50 and now 100.
    ReportProgress();
    // Decoding waits for the whole body because a piece may end in the middle of a UTF-8 sequence.
    DecodeBody();
    if (!m_strResponseCookies.IsEmpty() &&
        m_strResponseCookies[m_strResponseCookies.GetLength() - 1] != ';')
        m_strResponseCookies += ";";
    // A page that opens but never closes was cut off on its way.
    if (!post && !disableRedirects && m_strResponseText.Find("<html>") >= 0 &&
        m_strResponseText.Find("</html>") < 0)
    {
        // The failure lets SendRequest ask again while attempts are left.
        Fail(kErrorCutOff, "The page arrived incomplete");
        return false;
    }
    return true;
}

std::size_t HttpClient::OnHeader(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* self = static_cast<HttpClient*>(user);
    const std::size_t length = size * count;
    // The data has no terminating zero, hence the explicit length. Returning another number than
    // the length received would make libcurl end the transfer.
    self->TakeHeaderLine(std::string(data, length));
    return length;
}

void HttpClient::TakeHeaderLine(const std::string& line)
{
    const std::string_view text = TrimBlanks(line);
    // Each response of a redirect chain starts over: the last one is the answer.
    if (StartsWithNoCase(text, "HTTP/"))
    {
        m_strResponseHeaders.Empty();
        m_nContentLength = 0;
        m_strLocation.Empty();
        m_strResponseCookies.Empty();
        if (!m_bForceCharset)
            m_strResponseCharset.Empty();
    }
    // The blank line that ends a header block is not stored, whereas the status line is.
    if (text.empty())
        return;
    m_strResponseHeaders += CString(text);
    m_strResponseHeaders += "\r\n";

    std::string_view value;
    if (HeaderValue(text, "Content-Length", value))
    {
        std::uint64_t length = 0;
        const auto [end, error] =
            std::from_chars(value.data(), value.data() + value.size(), length);
        // The whole value must be a number that fits: "12x" or an overflow gives 0, which stands
        // for an unknown length. Progress is then not reported, and the bytes received are what
        // the size limit is tested against.
        m_nContentLength = error == std::errc() && end == value.data() + value.size() ? length : 0;
    }
    else if (HeaderValue(text, "Location", value))
        m_strLocation = CString(value);
    else if (HeaderValue(text, "Set-Cookie", value))
    {
        // Several cookies are joined with their attributes: "a=1; Path=/" and "b=2" become "a=1;
        // Path=/; b=2", and Attempt adds the closing ';'.
        if (!m_strResponseCookies.IsEmpty())
            m_strResponseCookies += "; ";
        m_strResponseCookies += CString(value);
    }
    if (!m_bForceCharset)
    {
        const std::size_t at = FindNoCase(text, "charset=");
        if (at != std::string_view::npos)
        {
            // The 8 skips "charset=", and the name ends at the first character that cannot belong
            // to it: "charset=utf-8; x" gives "utf-8".
            std::string_view rest = text.substr(at + 8);
            const std::size_t end = rest.find_first_not_of(
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_");
            rest = rest.substr(0, end);
            if (!rest.empty())
                m_strResponseCharset = CString(rest);
        }
    }
}

std::size_t HttpClient::OnBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* self = static_cast<HttpClient*>(user);
    const std::size_t length = size * count;
    std::vector<std::uint8_t>& bytes = self->m_responseBytes;
    // An announced length over the limit is refused at the first piece. The subtraction cannot
    // wrap, since each piece accepted so far kept the buffer within the limit.
    if (self->m_nContentLength > kMaxResponseBytes || length > kMaxResponseBytes - bytes.size())
    {
        self->m_bTooLarge = true;
        return 0; // libcurl ends the transfer with a write error
    }
    self->ReportProgress();
    // The buffer starts at 10240 bytes and doubles until the piece fits, however large.
    const std::size_t needed = bytes.size() + length;
    // For 30000 bytes the capacity goes from 10240 over 20480 to 40960. Past half the limit it
    // jumps to the limit itself, and the loop ends there because the test above has kept the
    // needed size within it.
    if (needed > bytes.capacity())
    {
        std::size_t capacity = std::max(bytes.capacity(), kInitialBufferSize);
        while (capacity < needed)
            capacity = capacity > kMaxResponseBytes / 2 ? kMaxResponseBytes : capacity * 2;
        bytes.reserve(capacity);
    }
    bytes.insert(bytes.end(), data, data + length);
    return length;
}

int HttpClient::OnTransferInfo(void* user, std::int64_t, std::int64_t, std::int64_t, std::int64_t)
{
    const auto* self = static_cast<const HttpClient*>(user);
    // A result other than 0 makes libcurl end with CURLE_ABORTED_BY_CALLBACK, which SendRequest
    // does not retry.
    return self->m_cancel && self->m_cancel() ? 1 : 0;
}

void HttpClient::ReportProgress()
{
    // An unknown length is 0, for which no percentage can be formed, so nothing is reported.
    if (m_progress && m_nContentLength > 0)
        m_progress(static_cast<double>(m_responseBytes.size()) * 100.0 /
                   static_cast<double>(m_nContentLength));
}

void HttpClient::DecodeBody()
{
    const std::string_view bytes(reinterpret_cast<const char*>(m_responseBytes.data()),
                                 m_responseBytes.size());
    const bool utf8 = StartsWithNoCase(m_strResponseCharset.GetString(), "utf-8");
    // The charset's name alone does not decide: a body called UTF-8 that is not well formed is
    // converted from code page 1252, as is one with another charset or none.
    if (utf8 && IsWellFormedUtf8(bytes))
        m_strResponseText = CString(bytes);
    else
        m_strResponseText = CString(Cp1252ToUtf8(bytes));
}
