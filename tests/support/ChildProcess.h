#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace vx::test {

// posix_spawn's list of what to do with the child's files, released with the object.
class SpawnFileActions {
  public:
    SpawnFileActions() { posix_spawn_file_actions_init(&actions_); }
    ~SpawnFileActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnFileActions(const SpawnFileActions&) = delete;
    SpawnFileActions& operator=(const SpawnFileActions&) = delete;

    SpawnFileActions& Open(int fd, const char* path, int flags) {
        posix_spawn_file_actions_addopen(&actions_, fd, path, flags, 0644);
        return *this;
    }
    SpawnFileActions& Dup(int from, int to) {
        posix_spawn_file_actions_adddup2(&actions_, from, to);
        return *this;
    }
    const posix_spawn_file_actions_t* Get() const { return &actions_; }

  private:
    posix_spawn_file_actions_t actions_;
};

// Starts a program found on PATH with these arguments, without a shell; -1 when it
// cannot be started.
inline pid_t SpawnProgram(std::vector<std::string> args, const SpawnFileActions& actions) {
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawnp(&pid, argv[0], actions.Get(), nullptr, argv.data(), environ) == 0 ? pid
                                                                                          : -1;
}

// What a program printed (standard output and error in one) and its exit code, -1 when
// it ended by a signal.
struct CommandResult {
    int exitCode = -1;
    std::string output;
};

// Runs a program to its end, with no input; throws when it cannot be started.
inline CommandResult RunCommand(const std::vector<std::string>& args) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make a pipe for " + args[0]);
    }
    SpawnFileActions actions;
    actions.Open(STDIN_FILENO, "/dev/null", O_RDONLY)
        .Dup(ends[1], STDOUT_FILENO)
        .Dup(ends[1], STDERR_FILENO);
    const pid_t pid = SpawnProgram(args, actions);
    close(ends[1]);
    CommandResult result;
    char buffer[4096];
    for (ssize_t n; pid > 0 && (n = read(ends[0], buffer, sizeof buffer)) > 0;) {
        result.output.append(buffer, static_cast<size_t>(n));
    }
    close(ends[0]);
    if (pid < 0) {
        throw std::runtime_error("cannot start " + args[0]);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace vx::test
