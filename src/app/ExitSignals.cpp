#include "ExitSignals.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};
struct sigaction g_formerTerm {};
struct sigaction g_formerInt {};

// Runs in the signal's context: nothing but async-signal-safe calls. The
// event loop ends the program; should no event loop run for the next 800 ms
// (a start-up step that does not return to it), the timer's own signal ends
// it by its default action. Either way the program ends as after a crash:
// every committed change is in the working copy already.
void OnSignal(int signal)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    struct itimerval timer {};
    timer.it_value.tv_usec = 800 * 1000;
    ::setitimer(ITIMER_REAL, &timer, nullptr);
    errno = saved;
}

} // namespace

ExitSignals::ExitSignals(QObject *parent) : QObject(parent)
{
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning() << "exit signals: no pipe, SIGTERM and SIGINT keep their default";
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ExitSignals::Arrived);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &g_formerTerm);
    ::sigaction(SIGINT, &action, &g_formerInt);
}

ExitSignals::~ExitSignals()
{
    if (!m_notifier)
        return;
    ::sigaction(SIGTERM, &g_formerTerm, nullptr);
    ::sigaction(SIGINT, &g_formerInt, nullptr);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void ExitSignals::Arrived()
{
    unsigned char byte = 0;
    while (::read(g_pipe[0], &byte, 1) == 1)
        m_received = byte;
    // Whatever stands open (the splash wait, a question, a dialog), the
    // program ends now. Nothing is saved into a file without the user's word:
    // the working copies hold every committed change and the next start
    // offers them for recovery, as after a crash.
    qInfo() << "signal" << m_received << ": ending at once; unsaved changes stay in the working copy";
    std::fflush(nullptr);
    ::_exit(128 + m_received);
}
