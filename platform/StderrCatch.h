// StderrCatch.h -- runs a probe of a system library (video or audio drivers) with what it prints
// on standard error caught, so that the caller decides whether the user sees it.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

// Runs probe with standard error going to a scratch file; the file's text is handed back
// (empty when it could not be caught, in which case it went to standard error as usual).
inline std::string WithStderrCaught(const std::function<void()>& probe) {
    std::FILE* scratch = std::tmpfile();
    const int saved = scratch ? dup(STDERR_FILENO) : -1;
    if (saved < 0) {
        if (scratch) (void)std::fclose(scratch); // unused scratch file
        probe();
        return {};
    }
    (void)std::fflush(stderr); // stderr holds only messages: a failed flush has nowhere to go
    dup2(fileno(scratch), STDERR_FILENO);
    probe();
    (void)std::fflush(stderr); // as above
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string caught;
    std::rewind(scratch);
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, scratch)) > 0;)
        caught.append(buf, n);
    (void)std::fclose(scratch); // read back already
    return caught;
}
