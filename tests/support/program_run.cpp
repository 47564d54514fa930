/*
 * Starts a program with posix_spawnp and collects what it writes and how it ends. Spawn turns the
 * stream choices into file actions and hands back the process and the reading ends of its pipes.
 * ReadToEndAndWait then drains and closes those ends and reaps the process, so a Started is good
 * for one such call. Failures are reported as test failures, not exceptions.
 */
#include "program_run.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace program_run {

namespace {

// The pointers lead into the strings themselves, so the vector passed in must outlive the result
// and stay unchanged. The null at the end marks where argv and envp stop.
std::vector<char*> PointersTo(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (std::string& s : strings)
        pointers.push_back(&s[0]);
    pointers.push_back(nullptr);
    return pointers;
}

// Sets closed ends to -1, so a second call does nothing and a pipe that was never opened is
// skipped.
void CloseBoth(int (&ends)[2])
{
    for (int& end : ends) {
        if (end >= 0)
            close(end);
        end = -1;
    }
}

// Sets up the program's descriptor `target` as `to` says; `pipe_write_end`
// is the writing end of its pipe, -1 for a stream that has none. False
// (with a test failure) for a kind the stream cannot take.
bool AddAction(posix_spawn_file_actions_t& actions, const StreamTo& to, int target, int pipe_write_end)
{
    switch (to.kind) {
    case StreamTo::Kind::inherited: return true;
    case StreamTo::Kind::pipe:
        if (pipe_write_end >= 0)
            return posix_spawn_file_actions_adddup2(&actions, pipe_write_end, target) == 0;
        break;
    case StreamTo::Kind::joined_to_out:
        // This copies the program's own descriptor 1, so it works only when standard output has
        // been set up first. File actions run in the order they were added.
        if (target == STDERR_FILENO)
            return posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, target) == 0;
        break;
    case StreamTo::Kind::file:
        return posix_spawn_file_actions_addopen(&actions, target, to.path.c_str(), to.flags, 0) == 0;
    case StreamTo::Kind::descriptor: return posix_spawn_file_actions_adddup2(&actions, to.fd, target) == 0;
    case StreamTo::Kind::closed: return posix_spawn_file_actions_addclose(&actions, target) == 0;
    }
    ADD_FAILURE() << "descriptor " << target << " cannot be set up that way";
    return false;
}

}  // namespace

std::vector<std::string> CurrentEnvironment()
{
    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e)
        entries.emplace_back(*e);
    return entries;
}

std::string PathEntry()
{
    const char* const path = std::getenv("PATH");
    return std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin");
}

Started Spawn(const ProgramStart& start)
{
    Started started;
    if (start.args.empty()) {
        ADD_FAILURE() << "no program to start";
        return started;
    }
    // Copies, because posix_spawnp wants pointers to non-const characters.
    std::vector<std::string> arg_strings = start.args;
    std::vector<std::string> env_strings = start.environment;
    std::vector<char*> argv = PointersTo(arg_strings);
    std::vector<char*> envp = PointersTo(env_strings);

    int out_pipe[2] = {-1, -1};
    int err_pipe[2] = {-1, -1};
    // O_CLOEXEC keeps the original pipe descriptors out of the started program; the copies dup2
    // makes on 1 and 2 stay open there. A reading end inherited by the program would keep its pipe
    // from ever looking broken to it.
    if ((start.out.kind == StreamTo::Kind::pipe && pipe2(out_pipe, O_CLOEXEC) != 0) ||
        (start.err.kind == StreamTo::Kind::pipe && pipe2(err_pipe, O_CLOEXEC) != 0)) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        CloseBoth(out_pipe);
        CloseBoth(err_pipe);
        return started;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output comes before error, because a joined error stream copies output as it stands by then.
    const bool set_up = AddAction(actions, start.in, STDIN_FILENO, -1) &&
                        AddAction(actions, start.out, STDOUT_FILENO, out_pipe[1]) &&
                        AddAction(actions, start.err, STDERR_FILENO, err_pipe[1]);
    pid_t pid = 0;
    const int spawned = set_up ? posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) : -1;
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, hence strerror(spawned) and not errno.
    if (spawned != 0) {
        if (set_up)
            ADD_FAILURE() << "cannot start " << start.args[0] << ": " << std::strerror(spawned);
        CloseBoth(out_pipe);
        CloseBoth(err_pipe);
        return started;
    }
    // The program holds the writing ends now: each pipe ends when it closes them.
    if (out_pipe[1] >= 0)
        close(out_pipe[1]);
    if (err_pipe[1] >= 0)
        close(err_pipe[1]);
    started.pid = pid;
    started.out = out_pipe[0];
    started.err = err_pipe[0];
    return started;
}

Ran ReadToEndAndWait(const Started& started)
{
    Ran ran;
    // Both pipes are watched together: a program that fills one pipe while this process waits on
    // the other would block for good.
    pollfd fds[2] = {{started.out, POLLIN, 0}, {started.err, POLLIN, 0}};
    std::string* sinks[2] = {&ran.out, &ran.err};
    int open_fds = (started.out >= 0 ? 1 : 0) + (started.err >= 0 ? 1 : 0);
    while (open_fds > 0) {
        // poll leaves out the entries whose descriptor is negative.
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            ADD_FAILURE() << "poll: " << std::strerror(errno);
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // A closed writing end can show as POLLHUP without POLLIN, so anything in revents
            // leads to a read. That read returns 0 and retires the entry.
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[65536];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open_fds;
            }
        }
    }
    for (const pollfd& fd : fds) {
        if (fd.fd >= 0)
            close(fd.fd);
    }
    // Nothing was started. Going on would call waitpid with -1, which waits for any child at all.
    if (started.pid < 0)
        return ran;

    int status = 0;
    pid_t waited = 0;
    while ((waited = waitpid(started.pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (waited != started.pid)
        ADD_FAILURE() << "waitpid: " << std::strerror(errno);
    else if (WIFEXITED(status))
        ran.exit_status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        ran.signal = WTERMSIG(status);
    return ran;
}

Ran RunToEnd(const ProgramStart& start) { return ReadToEndAndWait(Spawn(start)); }

std::vector<std::string> Lines(const std::string& text)
{
    // A final newline adds no empty line: "a\nb" and "a\nb\n" both give two lines.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace program_run
