// Whole-file replacement through a temporary file and a rename.
#include "foundation/FileReplace.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string Reason()
{
    return std::strerror(errno);
}
} // namespace

bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string& cause)
{
    static std::atomic<unsigned> counter{0};
    if (path.empty())
    {
        cause = "no file name";
        return false;
    }
    // A new name in the target's folder, so that the rename stays on one file system; created
    // exclusively with the usual mode, so the process's umask applies as for any new file.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        temporary = path + ".~" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
    {
        cause = Reason();
        return false;
    }
    // A file that is replaced keeps its permissions.
    struct stat old;
    if (stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        (void)fchmod(fd, old.st_mode & 07777);

    bool good = true;
    std::size_t done = 0;
    while (good && done < bytes.size())
    {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        good = n > 0;
        if (good)
            done += static_cast<std::size_t>(n);
    }
    if (good)
        good = fsync(fd) == 0;
    if (!good)
        cause = Reason();
    if (close(fd) != 0 && good)
    {
        good = false;
        cause = Reason();
    }
    if (good && std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        good = false;
        cause = Reason();
    }
    if (!good)
        unlink(temporary.c_str());
    return good;
}
