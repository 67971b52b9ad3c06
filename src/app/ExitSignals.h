#pragma once

#include <QObject>

class QSocketNotifier;

// Ends the program as a normal exit does when the system asks it to stop
// (SIGTERM, as at logout or shutdown) or the user presses Ctrl+C (SIGINT):
// the event loops return, and the windows and containers close the way they
// always do, saving what they hold and removing their working copies and
// locks. The signal handler itself only writes a byte into a pipe; the rest
// runs in the event loop. Only one instance at a time; the former handlers
// come back when it is destroyed.
class ExitSignals : public QObject {
public:
    explicit ExitSignals(QObject *parent = nullptr);
    ~ExitSignals() override;
    ExitSignals(const ExitSignals &) = delete;
    ExitSignals &operator=(const ExitSignals &) = delete;

    // The signal that arrived last, or 0.
    int Received() const { return m_received; }

private:
    void Arrived();

    QSocketNotifier *m_notifier = nullptr;
    int m_received = 0;
};
