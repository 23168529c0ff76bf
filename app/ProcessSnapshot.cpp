// The process snapshot over /proc.
#include "app/ProcessSnapshot.h"

#include <dirent.h>
#include <unistd.h>

#include <cctype>
#include <memory>
#include <string>
#include <string_view>

namespace
{
// The file name part of the link's target. The kernel marks a program file replaced or
// removed since the start with " (deleted)"; the process still runs that program.
std::string_view LinkFileName(std::string_view target)
{
    constexpr std::string_view kDeleted = " (deleted)";
    // Strictly longer, so a target that is only the mark keeps its text. "/opt/sorvik (deleted)"
    // loses ten characters here and then its folder, which gives "sorvik".
    if (target.size() > kDeleted.size() && target.ends_with(kDeleted))
        target.remove_suffix(kDeleted.size());
    const std::size_t slash = target.rfind('/');
    return slash == std::string_view::npos ? target : target.substr(slash + 1);
}

bool ReadLink(const std::string& path, std::string& target)
{
    char buffer[4096];
    const ssize_t length = readlink(path.c_str(), buffer, sizeof(buffer));
    // readlink adds no closing zero and does not tell when it cuts the target, so a result that
    // fills the buffer counts as a failure; 4095 bytes is the longest target accepted.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof(buffer))
        return false;
    target.assign(buffer, static_cast<std::size_t>(length));
    return true;
}

bool IsProcessEntry(const char* name)
{
    // Without this test an empty name would pass the loop below and count as a process.
    if (!*name)
        return false;
    for (const char* p = name; *p; ++p)
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            return false;
    return true;
}
} // namespace

std::optional<int> CountProcessesNamed(const CString& fileName, const char* procRoot)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(procRoot), &closedir);
    if (!dir)
        return std::nullopt;
    int count = 0;
    const std::string root(procRoot);
    std::string target;
    while (const dirent* entry = readdir(dir.get()))
    {
        if (!IsProcessEntry(entry->d_name))
            continue;
        if (!ReadLink(root + "/" + entry->d_name + "/exe", target))
            continue;
        if (LinkFileName(target) == std::string_view(fileName.GetString()))
            ++count;
    }
    return count;
}

CString GetOwnExecutableName()
{
    std::string target;
    if (!ReadLink("/proc/self/exe", target))
        return CString();
    // Goes through the same name rule as CountProcessesNamed, so the result can be passed to it
    // and still matches after the program file was replaced on disk.
    return CString(std::string(LinkFileName(target)).c_str());
}
