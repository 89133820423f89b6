// TestSystem.cpp (POSIX) -- setenv, mkdtemp, posix_spawn and waitpid.
#include "tests/support/TestSystem.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

// Wraps the POSIX calls for the environment, the process id, scratch folders and child programs.
// Failure shows in what is returned: an empty folder name or a Status of -1. RunProgram passes
// this process's environment on, so drivers chosen by UseTestDrivers reach the child too.
void SetEnv(const std::string& name, const std::string& value) {
    setenv(name.c_str(), value.c_str(), 1);
}

void SetEnvDefault(const std::string& name, const std::string& value) {
    setenv(name.c_str(), value.c_str(), 0);
}

void UnsetEnv(const std::string& name) {
    unsetenv(name.c_str());
}

void UseTestDrivers(const std::string&) {
    SetEnvDefault("SDL_VIDEODRIVER", "offscreen");
    SetEnvDefault("SDL_AUDIODRIVER", "dummy");
}

int ProcessId() {
    return static_cast<int>(getpid());
}

std::string MakeScratchFolder(const std::string& prefix) {
    std::error_code ec;
    std::filesystem::create_directories(VELMORA_TEST_SCRATCH, ec);
    // mkdtemp replaces the six X in place, so folder then holds the real name.
    std::string folder = std::string(VELMORA_TEST_SCRATCH) + "/" + prefix + "XXXXXX";
    if (ec || mkdtemp(folder.data()) == nullptr) return {};
    return folder;
}

TProgramRun RunProgram(const std::vector<std::string>& args, bool captureOutput) {
    TProgramRun run;
    if (args.empty()) return run;
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int fds[2] = {-1, -1};
    if (captureOutput && pipe(fds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (captureOutput) {
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
    }
    pid_t pid = 0;
    // argv[0] is taken as a path; PATH is not searched.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (captureOutput) {
        // Without this close the read loop would never see the end of the output.
        close(fds[1]);
        char buffer[512];
        // Read before waiting: a child blocked on a full pipe would never exit.
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
            run.Output.append(buffer, static_cast<size_t>(n));
        close(fds[0]);
    }
    int status = 0;
    // A child ended by a signal has no exit status and gives -1.
    if (spawned == 0 && waitpid(pid, &status, 0) == pid)
        run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
