// Starts a program with its standard output on a pipe that the bench reads.
#pragma once

#include <spawn.h>
#include <unistd.h>

extern char** environ;

struct SpawnedReader {
    pid_t pid = 0;
    int out = -1;  // read end of the program's standard output
};

// Starts argv[0] (looked up on PATH when search_path) with argv; returns 0 or
// the error number of the failed start.
inline int SpawnReader(char* const argv[], bool search_path, SpawnedReader& child)
{
    int out[2];
    if (pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    const int spawned = search_path ? posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv, environ)
                                    : posix_spawn(&child.pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return spawned;
    }
    child.out = out[0];
    return 0;
}
