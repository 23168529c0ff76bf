// Fuzz target: an HTTP answer as the update check's client takes it from the transfer: header
// lines (a redirect chain's answers one after another), then the body in pieces of the sizes
// the input gives, then the body's text. The body kept is the bytes given, whatever the
// headers announced, and never more than the client's limit.
#include "tests/fuzz/FuzzSupport.h"

#include "app/HttpClient.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

struct THttpAnswerFeed
{
    static void Feed(const std::uint8_t* data, std::size_t size)
    {
        const std::string input(reinterpret_cast<const char*>(data), size);
        // The header block ends at the first empty line; each line is handed over with its end.
        const std::size_t split = input.find("\r\n\r\n");
        const std::string headers =
            input.substr(0, split == std::string::npos ? input.size() : split + 4);
        const std::string body =
            split == std::string::npos ? std::string() : input.substr(split + 4);
        HttpClient client("http://fuzz.invalid/");
        std::size_t start = 0;
        while (start < headers.size())
        {
            std::size_t end = headers.find('\n', start);
            end = end == std::string::npos ? headers.size() : end + 1;
            std::string line = headers.substr(start, end - start);
            if (HttpClient::OnHeader(line.data(), 1, line.size(), &client) != line.size())
                std::abort();
            start = end;
        }
        // Piece sizes from the body's own bytes, so that the fuzzer chooses the cuts.
        std::size_t taken = 0;
        while (taken < body.size())
        {
            const std::size_t piece = std::min<std::size_t>(
                body.size() - taken, 1 + static_cast<unsigned char>(body[taken]) % 64);
            std::string bytes = body.substr(taken, piece);
            const std::size_t accepted = HttpClient::OnBody(bytes.data(), 1, piece, &client);
            if (accepted == 0)
                break;
            if (accepted != piece)
                std::abort();
            taken += piece;
        }
        if (client.GetResponseBytes().size() > HttpClient::kMaxResponseBytes ||
            client.GetResponseBytes().size() > taken)
            std::abort();
        client.DecodeBody();
        (void)client.GetResponseText();
        (void)client.GetResponseCookies();
        (void)client.GetLocation();
        (void)client.GetContentLength();
    }
};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    THttpAnswerFeed::Feed(data, size);
    return 0;
}
