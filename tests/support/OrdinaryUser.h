// POSIX only: runs part of a test as an ordinary user, so that the rights of
// files and folders count even when the tests run as root, which may write
// anything.
#pragma once

#include <functional>
#include <vector>

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelvadrin::test {

inline constexpr uid_t nobody = 65534;

// Runs `work` in a child that gives up root's rights (user `nobody`, member
// of `groups` besides its own) when the tests run as root, else right here.
// Gives what `work` returned, or -1 when the child could not run it.
inline int as_ordinary_user(const std::function<int()>& work, const std::vector<gid_t>& groups = {})
{
    if (::geteuid() != 0)
        return work();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(255);
        ::_exit(work());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) != 255 ? WEXITSTATUS(status) : -1;
}

} // namespace kelvadrin::test
