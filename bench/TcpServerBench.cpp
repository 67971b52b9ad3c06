// The automation server against clients that open connections fast and
// against clients that never read their replies, at full size. The server
// runs in this process; the clients run in a child process of plain sockets,
// so what the server holds is this process's memory alone.
//
// - BM_AcceptRate/N/1: N connections (10,000) opened one after the other,
//   each sends a small request, reads its reply and closes; BM_AcceptRate/N/0
//   the same connections closed at once, before the server has taken them
//   (each refused: its socket has no owner any more). "per_second" is the
//   rate at which the server took them; "descriptors_before",
//   "descriptors_at_the_end" (when it had taken the last) and
//   "descriptors_after" the server process's open descriptors, "rest_ms" how
//   long after the last they were back at their count before.
// - BM_NonReadersAtTheCap/C/W: the cap (C: 256, 16) filled with connections
//   that each send one request of 9,990 `GetDBItems Tube` (390 KB in, 4.4 MB
//   out), all at once, and never read; W 1: the whole request, W 0: half of
//   it, the rest never coming. Right after their bytes have gone, newcomers
//   with a one-command request, one after the other, each timed until its
//   reply is whole (10 s at most), until every one of the connections has
//   been answered or closed: "newcomers", "newcomers_answered" and
//   "newcomer_ms", the slowest. "rss_mb" is the server's resident memory
//   after them, "peak_mb" its peak, "queued_mb" the most reply bytes it
//   held, "replies" the large replies it queued, and "closed_*" the
//   connections it closed for each reason.
// - BM_Pipeliner: one connection that sends 200 such requests and reads
//   nothing ("requests_sent": as many as the writes took before the server
//   closed the connection); three newcomers after it, the memory as above.
//
// Run one at a time (--benchmark_filter) for a peak of that one alone.

#include "BenchSupport.h"

#include "app/automation/AutomationInstall.h"
#include "core/DebugFlags.h"
#include "core/ProgramState.h"
#include "devicedb/items/DeviceDBCatalogue.h"
#include "storage/DeviceDBStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// The client side: plain sockets, no Qt, in the child.

double NowMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

int ConnectTo(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SendAll(int fd, const QByteArray &bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// Reads until the reply's root has ended; false when it has not within the
// time or the connection ended before.
bool ReadReply(int fd, double timeoutMs)
{
    static const char end[] = "</KXServerCommands>";
    const double until = NowMs() + timeoutMs;
    char buffer[65536];
    std::string tail;
    for (;;) {
        const double left = until - NowMs();
        if (left <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, int(left) + 1) <= 0)
            continue;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        tail.append(buffer, size_t(n));
        if (tail.find(end) != std::string::npos)
            return true;
        if (tail.size() > sizeof end)
            tail.erase(0, tail.size() - sizeof end);
    }
}

// What the child reports to the server's process.
struct ChildFigures {
    double Ms = 0;
    double NewcomerMs = 0;
    int Answered = 0;
    int Failed = 0;
};

// Runs the client in a child and the server's event loop here until the
// child ends, calling `watch` as the loop runs.
bool RunChild(const std::function<void(int toParent)> &client, ChildFigures &figures,
              const std::function<void()> &watch = {})
{
    int up[2];
    if (::pipe(up) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ::close(up[0]);
        client(up[1]);
        ::_exit(0);
    }
    ::close(up[1]);
    int status = 0;
    // The loop waits for events, and looks at the child at least this often.
    QTimer tick;
    tick.start(5);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (watch)
            watch();
        if (::waitpid(child, &status, WNOHANG) == child)
            break;
    }
    const bool read = ::read(up[0], &figures, sizeof figures) == ssize_t(sizeof figures);
    ::close(up[0]);
    return read && WIFEXITED(status);
}

void Report(int toParent, const ChildFigures &figures)
{
    if (::write(toParent, &figures, sizeof figures) != ssize_t(sizeof figures))
        ::_exit(1);
}

// A newcomer, timed until its reply is whole.
void Newcomer(quint16 port, ChildFigures &figures)
{
    static const QByteArray small = "<KXServerCommands><Command ID=\"Nope\"/></KXServerCommands>";
    const double start = NowMs();
    const int fd = ConnectTo(port);
    const bool answered = fd >= 0 && SendAll(fd, small) && ReadReply(fd, 10000);
    figures.NewcomerMs = std::max(figures.NewcomerMs, NowMs() - start);
    ++(answered ? figures.Answered : figures.Failed);
    if (fd >= 0)
        ::close(fd);
}

void Newcomers(quint16 port, int count, ChildFigures &figures)
{
    for (int i = 0; i < count; ++i)
        Newcomer(port, figures);
}

// Whether the server has answered the connection or closed it: something
// came, or the end (seen, not read).
bool Answered(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
}

// ---------------------------------------------------------------------------
// The server side.

int OpenDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::System).size());
}

// A field of /proc/self/status in MB.
double StatusMb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The peak of the resident memory starts again from what is resident now.
void ResetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// A host without a project: the server's look-ups need none.
class Host : public bench::AutomationHost {
public:
    TProjektOptions *ProjektOptions() override { return nullptr; }
};

// Pumps the event loop for a while.
void Settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The starter catalogue as the device database the look-ups read.
class Catalogue {
public:
    Catalogue()
    {
        m_store = std::make_shared<TDeviceDataModuleForm>(nullptr, m_folder.path() + QLatin1Char('/'),
                                                          QStringLiteral("Kalvend32.kxd"));
        Ok = LoadCatalogueSources(*m_store, {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")}).Ok();
        Program().DeviceDatabase = m_store;
        InstallDeviceDBServerServices();
    }
    ~Catalogue() { Program().DeviceDatabase.reset(); }

    bool Ok = false;

private:
    QTemporaryDir m_folder;
    std::shared_ptr<TDeviceDataModuleForm> m_store;
};

// Counts, from the server's log, the connections it closed for each reason.
class Closures {
public:
    Closures()
    {
        DebugHooks hooks;
        hooks.WriteLog = [this](const QString &line, const QString &) {
            for (auto &[text, count] : m_counts)
                if (line.contains(QLatin1String(text)))
                    ++count;
        };
        m_before = SetDebugHooks(hooks);
    }
    ~Closures() { SetDebugHooks(m_before); }
    void Report(benchmark::State &state) const
    {
        static const char *const names[] = {"closed_pending", "closed_budget", "closed_cap", "closed_soft"};
        for (size_t i = 0; i < m_counts.size(); ++i)
            state.counters[names[i]] = m_counts[i].second;
    }

private:
    std::vector<std::pair<const char *, int>> m_counts{{"pending requests over", 0},
                                                       {"the unsent replies of all", 0},
                                                       {"waited at the cap", 0},
                                                       {"stayed over", 0}};
    DebugHooks m_before;
};

// The server with the starter catalogue, the request of 9,990 look-ups, and
// what the server did and held meanwhile.
class LookUpServer {
public:
    explicit LookUpServer(int cap)
    {
        Server.SetMaxConnections(cap);
        QObject::connect(&Server, &TcpCommandServer::RequestDone, [this](qint64 bytes) {
            ++Done;
            Replies += bytes > 1000000 ? 1 : 0;
        });
        for (int i = 0; i < 9990; ++i)
            Request += "<Command ID=\"GetDBItems\" Data=\"Tube\"/>";
        Request = "<KXServerCommands>" + Request + "</KXServerCommands>";
    }
    bool Listen(benchmark::State &state)
    {
        if (!m_catalogue.Ok)
            state.SkipWithError("the starter catalogue did not load");
        else if (!Server.Listen(QString(), 0))
            state.SkipWithError("cannot listen");
        else {
            m_residentBefore = StatusMb("VmRSS:");
            ResetPeak();
            return true;
        }
        return false;
    }
    // Called as the event loop runs.
    void Watch() { m_queued = std::max(m_queued, double(Server.QueuedReplyBytes()) / (1024.0 * 1024.0)); }
    void Report(benchmark::State &state) const
    {
        state.counters["replies"] = Replies;
        m_closures.Report(state);
        state.counters["rss_before_mb"] = m_residentBefore;
        state.counters["rss_mb"] = StatusMb("VmRSS:");
        state.counters["peak_mb"] = StatusMb("VmHWM:");
        state.counters["queued_mb"] = m_queued;
    }

private:
    Catalogue m_catalogue;
    Host m_host;
    const Closures m_closures;
    double m_residentBefore = 0;
    double m_queued = 0;

public:
    TcpCommandServer Server{m_host};
    int Done = 0;
    int Replies = 0;
    QByteArray Request;
};

void BM_AcceptRate(benchmark::State &state)
{
    const int connections = int(state.range(0));
    const bool request = state.range(1) != 0;
    Host host;
    TcpCommandServer server(host);
    if (!server.Listen(QString(), 0)) {
        state.SkipWithError("cannot listen");
        return;
    }
    // Every connection the server took is logged, served or refused.
    int taken = 0;
    int refused = 0;
    DebugHooks hooks;
    hooks.WriteLog = [&](const QString &line, const QString &) {
        if (line.endsWith(QLatin1String("] connected"))) {
            ++taken;
        } else if (line.contains(QLatin1String("] refused: "))) {
            ++taken;
            ++refused;
        }
    };
    const DebugHooks before = SetDebugHooks(hooks);
    const quint16 port = server.ListenPort();
    Settle(100);
    const int descriptors = OpenDescriptors();
    ChildFigures figures;
    double ms = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const bool ran = RunChild(
            [&](int toParent) {
                ChildFigures f;
                static const QByteArray small = "<KXServerCommands><Command ID=\"Nope\"/></KXServerCommands>";
                for (int i = 0; i < connections; ++i) {
                    const int fd = ConnectTo(port);
                    const bool answered = fd >= 0 && (!request || (SendAll(fd, small) && ReadReply(fd, 10000)));
                    ++(answered ? f.Answered : f.Failed);
                    if (fd >= 0)
                        ::close(fd);
                }
                Report(toParent, f);
            },
            figures);
        if (!ran) {
            state.SkipWithError("the client did not run");
            break;
        }
        // A client that closes at once is done before the server has taken
        // its connections.
        while (taken < connections && timer.elapsed() < 600000)
            Settle(1);
        ms = double(timer.elapsed());
        state.SetIterationTime(ms / 1e3);
    }
    // How long after the last connection the descriptors are back at rest.
    QElapsedTimer rest;
    rest.start();
    const int atTheEnd = OpenDescriptors();
    while (OpenDescriptors() > descriptors && rest.elapsed() < 30000)
        Settle(10);
    state.counters["rest_ms"] = double(rest.elapsed());
    SetDebugHooks(before);
    state.counters["connections"] = connections;
    state.counters["taken"] = taken;
    state.counters["refused"] = refused;
    state.counters["answered"] = request ? figures.Answered : 0;
    state.counters["per_second"] = ms > 0 ? taken * 1e3 / ms : 0;
    state.counters["descriptors_before"] = descriptors;
    state.counters["descriptors_at_the_end"] = atTheEnd;
    state.counters["descriptors_after"] = OpenDescriptors();
}
BENCHMARK(BM_AcceptRate)->Args({10000, 1})->Args({10000, 0})->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_NonReadersAtTheCap(benchmark::State &state)
{
    const int cap = int(state.range(0));
    const bool whole = state.range(1) != 0;
    LookUpServer server(cap);
    if (!server.Listen(state))
        return;
    const quint16 port = server.Server.ListenPort();
    const QByteArray sent = whole ? server.Request : server.Request.left(server.Request.size() / 2);
    ChildFigures figures;
    for (auto _ : state) {
        const bool ran = RunChild(
            [&](int toParent) {
                // All of them connect first, and send: the system takes
                // their bytes whether the server has read them or not.
                std::vector<int> idle;
                for (int i = 0; i < cap; ++i)
                    if (const int fd = ConnectTo(port); fd >= 0)
                        idle.push_back(fd);
                for (const int fd : idle)
                    SendAll(fd, sent);
                // Newcomers until every one of them has been answered or
                // closed, three at least, for two minutes at most.
                ChildFigures f;
                const double until = NowMs() + 120000;
                for (bool all = false; !all || f.Answered + f.Failed < 3;) {
                    Newcomer(port, f);
                    all = NowMs() > until || std::all_of(idle.begin(), idle.end(), Answered);
                }
                Report(toParent, f);
                for (const int fd : idle)
                    ::close(fd);
            },
            figures, [&] { server.Watch(); });
        if (!ran) {
            state.SkipWithError("the client did not run");
            return;
        }
        state.SetIterationTime(figures.NewcomerMs / 1e3);
    }
    state.counters["cap"] = cap;
    state.counters["whole"] = whole ? 1 : 0;
    state.counters["newcomers"] = figures.Answered + figures.Failed;
    state.counters["newcomers_answered"] = figures.Answered;
    state.counters["newcomer_ms"] = figures.NewcomerMs;
    server.Report(state);
}
BENCHMARK(BM_NonReadersAtTheCap)
    ->Args({256, 1})
    ->Args({16, 1})
    ->Args({256, 0})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_Pipeliner(benchmark::State &state)
{
    const int requests = int(state.range(0));
    LookUpServer server(TcpCommandServer::DefaultMaxConnections);
    if (!server.Listen(state))
        return;
    const quint16 port = server.Server.ListenPort();
    ChildFigures figures;
    for (auto _ : state) {
        const bool ran = RunChild(
            [&](int toParent) {
                ChildFigures f;
                const double start = NowMs();
                const int fd = ConnectTo(port);
                int sent = 0;
                // A server that reads on runs them all; one that stops reading
                // makes the writes wait, and closing the connection ends them.
                while (fd >= 0 && sent < requests && SendAll(fd, server.Request))
                    ++sent;
                f.Ms = NowMs() - start;
                f.Answered = sent;
                ChildFigures n;
                Newcomers(port, 3, n);
                f.NewcomerMs = n.NewcomerMs;
                f.Failed = n.Failed;
                Report(toParent, f);
                if (fd >= 0)
                    ::close(fd);
            },
            figures, [&] { server.Watch(); });
        if (!ran) {
            state.SkipWithError("the client did not run");
            return;
        }
        state.SetIterationTime(figures.Ms / 1e3);
    }
    state.counters["requests"] = requests;
    state.counters["requests_sent"] = figures.Answered;
    state.counters["newcomer_ms"] = figures.NewcomerMs;
    state.counters["newcomers_failed"] = figures.Failed;
    server.Report(state);
}
BENCHMARK(BM_Pipeliner)->Arg(200)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
