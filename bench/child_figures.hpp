// Figures measured in a forked child (its own switches, SDL and GL), brought
// back through a pipe.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <type_traits>

namespace orvaneui::bench {

// Runs `body(figures)` in a forked child and returns what it filled in when
// it returned true; T{} when it failed or the child did not answer.
template <typename T, typename Body>
T figures_from_child(const Body& body) {
    static_assert(std::is_trivially_copyable_v<T>, "the figures cross a pipe as bytes");
    int fds[2];
    if (pipe(fds) != 0) return T{};
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        T figures{};
        const bool sent = body(figures) && write(fds[1], &figures, sizeof figures) == ssize_t(sizeof figures);
        std::fflush(nullptr);
        _exit(sent ? 0 : 1);
    }
    close(fds[1]);
    T figures{};
    if (pid < 0 || read(fds[0], &figures, sizeof figures) != ssize_t(sizeof figures)) figures = T{};
    close(fds[0]);
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    return figures;
}

} // namespace orvaneui::bench
