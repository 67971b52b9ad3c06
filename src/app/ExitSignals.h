#pragma once

#include <QObject>

class QSocketNotifier;

// Ends the program within a second when the system asks it to stop
// (SIGTERM, as at logout or shutdown) or the user presses Ctrl+C (SIGINT),
// whatever stands open: the splash wait, a question, a modal dialog. Nothing
// is saved into a project without the user's word: the working copies,
// which hold every committed change, stay behind as after a crash, and the
// next start offers them for recovery. The exit status is 128 + the signal.
// The signal handler itself only writes a byte into a pipe and arms a timer;
// the event loop ends the program, or the timer's signal does when no event
// loop runs. Only one instance at a time; the former handlers come back when
// it is destroyed.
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
