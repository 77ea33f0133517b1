/*
 * Turns Unix signals into a Qt signal: OnSignal writes the signal's number as one byte into a
 * socket pair, and a notifier in the event loop reads it and emits terminationRequested. The
 * descriptors and saved handlers are shared by the whole process, so only one TTermSignals may
 * live at a time.
 */
#include "desktop/term_signals.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace quorl {
namespace {

constexpr std::array<int, 3> SIGNALS = {SIGTERM, SIGINT, SIGHUP};
int g_fds[2] = {-1, -1}; // [0] written by the handler, [1] read by the event loop
std::array<struct sigaction, SIGNALS.size()> g_previous{};

void OnSignal(int number) {
    // The interrupted code may be about to read errno, which write can change.
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t n = ::write(g_fds[0], &byte, 1);
    errno = saved;
}

} // namespace

TTermSignals::TTermSignals(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_fds) != 0) return;
    notifier_ = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        while (::read(g_fds[1], &byte, 1) == 1)
            emit terminationRequested(byte);
    });
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (size_t i = 0; i < SIGNALS.size(); ++i)
        ::sigaction(SIGNALS[i], &sa, &g_previous[i]);
}

TTermSignals::~TTermSignals() {
    if (!notifier_) return;
    // The handlers go back first, so that none writes to a descriptor closed below.
    for (size_t i = 0; i < SIGNALS.size(); ++i)
        ::sigaction(SIGNALS[i], &g_previous[i], nullptr);
    delete notifier_;
    notifier_ = nullptr;
    ::close(g_fds[0]);
    ::close(g_fds[1]);
    g_fds[0] = g_fds[1] = -1;
}

} // namespace quorl
