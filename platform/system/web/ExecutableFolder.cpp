// ExecutableFolder.cpp (web) -- a WebAssembly program has no file of its own in its file system.
#include "platform/system/ExecutableFolder.h"

// The data-folder search then looks in the working folder alone.
std::string ExecutableFolderUtf8() {
    return "";
}
