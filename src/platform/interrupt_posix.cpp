/*
 * Turns SIGINT and SIGTERM into a lasting request. The handler sets a flag, counts arrivals and
 * writes one byte to a self-pipe whose read end loops can poll. The queries only read these
 * values, and the test reset clears them and drains the pipe.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/interrupt.h"

namespace platform {
namespace {

volatile sig_atomic_t requested = 0;
volatile sig_atomic_t received = 0;
// A self-pipe: the handler writes one byte, nobody reads it, so the read end stays readable.
int pipe_ends[2] = {-1, -1};

void on_signal(int) {
    // The handler does only async-signal-safe work. It saves and restores errno so that the
    // interrupted code still sees its own value after the write.
    const int saved_errno = errno;
    requested = 1;
    received = received + 1;
    if (pipe_ends[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(pipe_ends[1], &byte, 1);
    }
    errno = saved_errno;
}

void catch_unless_ignored(int signal_number) {
    struct sigaction current {};
    sigaction(signal_number, nullptr, &current);
    // A handler installed with SA_SIGINFO keeps its function in sa_sigaction, so sa_handler is
    // compared with SIG_IGN only when that flag is absent.
    if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal_number, &action, nullptr);
}

}  // namespace

void install_interrupt_handlers() {
    // The pipe is made only once. Both ends are nonblocking: once the pipe is full, the handler's
    // write fails instead of hanging, and the test drain stops as soon as the pipe is empty.
    if (pipe_ends[0] < 0 && pipe2(pipe_ends, O_CLOEXEC | O_NONBLOCK) != 0) pipe_ends[0] = pipe_ends[1] = -1;
    catch_unless_ignored(SIGINT);
    catch_unless_ignored(SIGTERM);
}

bool interrupt_requested() { return requested != 0; }

int interrupt_count() { return received; }

int interrupt_descriptor() { return pipe_ends[0]; }

void reset_interrupt_for_tests() {
    requested = 0;
    received = 0;
    char bytes[64];
    if (pipe_ends[0] >= 0)
        while (read(pipe_ends[0], bytes, sizeof bytes) > 0) {
        }
}

}  // namespace platform
