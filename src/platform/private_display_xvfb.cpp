/*
 * Forks and execs Xvfb with -displayfd pointing at a pipe, reads back the display number it
 * writes, and sets DISPLAY to it. The child's id is kept in one global. stop_server, registered
 * with atexit and also used on the failure path, terminates and reaps it, then resets the id to -1
 * so that a second stop does nothing.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/private_display.h"

namespace platform {
namespace {

constexpr int START_TIMEOUT_MS = 30000;
pid_t server_pid = -1;

void stop_server() {
    if (server_pid <= 0) return;
    kill(server_pid, SIGTERM);
    waitpid(server_pid, nullptr, 0);
    server_pid = -1;
}

// The child: its own process group, so that Ctrl+C in the terminal reaches only the program,
// which then ends its work while the server still serves it.
[[noreturn]] void exec_server(int display_fd, const std::string& screen) {
    setpgid(0, 0);
    // The kernel sends the server SIGTERM when its parent dies; this covers deaths in which atexit
    // handlers never run.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int null_fd = open("/dev/null", O_RDWR);
    if (null_fd >= 0) {
        dup2(null_fd, STDIN_FILENO);
        dup2(null_fd, STDOUT_FILENO);
        dup2(null_fd, STDERR_FILENO);
    }
    const std::string fd_text = std::to_string(display_fd);
    execlp("Xvfb", "Xvfb", "-displayfd", fd_text.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           "-noreset", "+extension", "GLX", "+extension", "RANDR", static_cast<char*>(nullptr));
    // Reached only when execlp fails. _exit skips the atexit handlers and the stdio buffers copied
    // from the parent.
    _exit(127);
}

// Xvfb writes its display number and a newline to the descriptor once it accepts clients.
std::string read_display_number(int fd) {
    std::string number;
    pollfd wait_for{fd, POLLIN, 0};
    // Each poll waits up to 30 s for the next byte. A timeout, a poll error, a read error or end
    // of input (Xvfb exited and its copy of the write end closed) ends the loop with whatever was
    // read, often nothing.
    while (poll(&wait_for, 1, START_TIMEOUT_MS) > 0) {
        char c;
        const ssize_t got = read(fd, &c, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || c == '\n') break;
        number += c;
    }
    return number;
}

}  // namespace

std::string start_private_display(int width, int height) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return std::string("no pipe: ") + std::strerror(errno);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        return std::string("no process: ") + std::strerror(errno);
    }
    if (pid == 0) {
        close(pipe_fds[0]);
        exec_server(pipe_fds[1], screen);
    }
    // The parent closes its own write end. Otherwise the pipe would never reach end of input, and
    // a server that died would leave read_display_number waiting until the timeout.
    close(pipe_fds[1]);
    server_pid = pid;
    std::atexit(stop_server);
    const std::string number = read_display_number(pipe_fds[0]);
    close(pipe_fds[0]);
    if (number.empty()) {
        stop_server();
        return "Xvfb did not start (is the xvfb package installed?)";
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    return "";
}

}  // namespace platform
