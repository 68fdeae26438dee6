// A Qt benchmark's measurement in a process of its own, so that one's
// memory does not hide another's.
#pragma once

#include <QApplication>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace kelvadrin::bench {

// Runs `work` in a child process with an application of its own.
inline void apart(int argc, char* argv[], const std::function<void()>& work)
{
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        QApplication application(argc, argv);
        work();
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

} // namespace kelvadrin::bench
