#pragma once

// What the benches that open the program's windows share: their main() (a
// QApplication around Google Benchmark) and the wait for an accessibility
// client. With a client listening, a step is timed to when it returns (the
// program answers again) and the wait until the client has read what the
// step announced is given on its own. The platform is the environment's when it names one
// (bench/with-accessibility-client runs them on a display with the
// accessibility bus on), otherwise offscreen, with no window system at all.

#include <QAccessible>
#include <QAccessibleObject>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace bench {

// A mark the bench announces on the accessibility bus after what it times.
// A client that follows the announcements in order (accessibility_client.py)
// reads the mark's name when it reaches it, and so has read everything
// announced before it.
class ClientMark : public QObject {
public:
    int Announced = 0;
    int Read = 0;
};

class ClientMarkAccessible : public QAccessibleObject {
public:
    explicit ClientMarkAccessible(ClientMark *mark) : QAccessibleObject(mark) {}
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(qApp); }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override { return {}; }
    QString text(QAccessible::Text t) const override
    {
        auto *mark = static_cast<ClientMark *>(object());
        if (t == QAccessible::Name) {
            mark->Read = mark->Announced;
            return QStringLiteral("kv-bench-mark %1").arg(mark->Announced);
        }
        return QString();
    }
};

inline ClientMark *&TheClientMark()
{
    static ClientMark *mark = nullptr;
    return mark;
}

// With KV_A11Y_CLIENT set (a client listens), waits until the client has
// read everything announced so far, answering its questions meanwhile, and
// returns the milliseconds it waited; else returns 0 at once.
inline double WaitForAccessibilityClient()
{
    ClientMark *mark = TheClientMark();
    // The bridge comes on once it has reached the bus.
    if (!mark || !QAccessible::isActive())
        return 0;
    QElapsedTimer waited;
    waited.start();
    ++mark->Announced;
    QAccessibleEvent named(mark, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    while (mark->Read != mark->Announced)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return double(waited.nsecsElapsed()) / 1e6;
}

// A step the bench times: the step, the events it set going (an
// accessibility client's questions that have come in among them), and, not
// timed, the wait for a listening client to read what the step announced,
// which the counter "client_wait_ms" gives per step (averaged over the
// iterations).
template <typename Step>
void TimedStep(benchmark::State &state, double &clientWait, Step step)
{
    step();
    QApplication::processEvents();
    state.PauseTiming();
    clientWait += WaitForAccessibilityClient();
    state.ResumeTiming();
}

inline void ReportClientWait(benchmark::State &state, double clientWait)
{
    if (TheClientMark())
        state.counters["client_wait_ms"] = benchmark::Counter(clientWait, benchmark::Counter::kAvgIterations);
}

inline int RunWidgetBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ClientMark mark;
    if (!qEnvironmentVariableIsEmpty("KV_A11Y_CLIENT")) {
        QAccessible::installFactory([](const QString &, QObject *object) -> QAccessibleInterface * {
            auto *mark = dynamic_cast<ClientMark *>(object);
            return mark ? new ClientMarkAccessible(mark) : nullptr;
        });
        TheClientMark() = &mark;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (TheClientMark())
        std::fprintf(stderr, "accessibility client: %d marks read\n", mark.Read);
    TheClientMark() = nullptr;
    return 0;
}

} // namespace bench
