// ExecutableFolder.cpp (Linux) -- the executable's folder from /proc/self/exe.
#include "platform/system/ExecutableFolder.h"

#include <unistd.h>

#include <vector>

std::string ExecutableFolderUtf8() {
    // The link's length is unknown beforehand: grow the buffer until the whole target fits.
    for (size_t size = 256; size <= (size_t{1} << 20); size *= 2) {
        std::vector<char> buffer(size);
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return "";
        if (static_cast<size_t>(n) < buffer.size()) {
            std::string path(buffer.data(), static_cast<size_t>(n));
            const size_t slash = path.rfind('/');
            return slash == std::string::npos ? "" : path.substr(0, slash + 1);
        }
    }
    return "";
}
