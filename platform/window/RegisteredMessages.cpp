// The process's table of registered message names.
#include "platform/window/RegisteredMessages.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <string>

// Turns a name into a number by finding its upper-cased form in a table shared by all threads
// under one lock, or adding it there.
UINT RegisterWindowMessage(const char* name)
{
    if (!name || !*name)
        return 0;
    std::string key(name);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    static std::mutex mutex;
    static std::map<std::string, UINT> table;
    const std::lock_guard<std::mutex> lock(mutex);
    if (const auto it = table.find(key); it != table.end())
        return it->second;
    // Nothing is erased, so the size gives the next free number: after two names, 0xC002.
    const UINT next = kFirstRegisteredMessage + static_cast<UINT>(table.size());
    if (next > kLastRegisteredMessage)
        return 0;
    table.emplace(std::move(key), next);
    return next;
}
