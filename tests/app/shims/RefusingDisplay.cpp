// Loaded before the X library into a program under test: the display refuses some of the
// program's connections, as an X server with its client slots taken does. The file named by
// CT_REFUSE_COUNTER holds the number of connections asked for so far, across the program's
// new starts; CT_REFUSE_CALLS lists the 1-based numbers to refuse, comma-separated, and "*"
// refuses every one after the first.
#include <X11/Xlib.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
int NextCallNumber()
{
    const char* path = std::getenv("CT_REFUSE_COUNTER");
    if (!path)
        return 0;
    int count = 0;
    std::FILE* file = std::fopen(path, "r");
    if (file)
    {
        if (std::fscanf(file, "%d", &count) != 1)
            count = 0;
        std::fclose(file);
    }
    ++count;
    file = std::fopen(path, "w");
    if (file)
    {
        std::fprintf(file, "%d", count);
        std::fclose(file);
    }
    return count;
}

bool IsRefused(int number)
{
    const char* calls = std::getenv("CT_REFUSE_CALLS");
    if (!calls || number == 0)
        return false;
    if (std::strcmp(calls, "*") == 0)
        return number > 1;
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%s", calls);
    for (char* part = std::strtok(buffer, ","); part; part = std::strtok(nullptr, ","))
        if (std::atoi(part) == number)
            return true;
    return false;
}

} // namespace

extern "C" Display* XOpenDisplay(const char* name)
{
    using TOpen = Display* (*)(const char*);
    static const auto real = reinterpret_cast<TOpen>(::dlsym(RTLD_NEXT, "XOpenDisplay"));
    if (IsRefused(NextCallNumber()))
        return nullptr;
    return real(name);
}
