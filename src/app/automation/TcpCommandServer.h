#pragma once

#include "AutomationFiles.h"
#include "AutomationHost.h"
#include "AutomationPrompts.h"

#include "platform/Xml.h"
#include "platform/XmlPullParser.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;
class QTcpServer;
class QTimer;
class QTcpSocket;

// The main window as the TCP server drives it: the automation host and the
// save action.
class TcpServerHost : public AutomationHost {
public:
    // The save action of the file menu: saves the open project, if any.
    virtual void SaveProject() = 0;
};

// A server host that hands everything but the save action on to an
// automation host.
class ForwardingTcpServerHost : public TcpServerHost {
public:
    explicit ForwardingTcpServerHost(AutomationHost &host) : m_automation(host) {}

    TDataModuleForm *Project() override { return m_automation.Project(); }
    TProjektData *ProjektData() override { return m_automation.ProjektData(); }
    TProjektOptions *ProjektOptions() override { return m_automation.ProjektOptions(); }
    bool OpenProjectFile(const QString &fileName, bool create) override
    {
        return m_automation.OpenProjectFile(fileName, create);
    }
    bool QueryCloseProject() override { return m_automation.QueryCloseProject(); }
    bool IsMainWindowActive() override { return m_automation.IsMainWindowActive(); }
    bool CanAskUser() override { return m_automation.CanAskUser(); }
    void ProjectItemsChanged() override { m_automation.ProjectItemsChanged(); }
    bool WriteDeviceItems(int deviceType, XmlNode parent) override
    {
        return m_automation.WriteDeviceItems(deviceType, parent);
    }
    QWidget *Window() override { return m_automation.Window(); }

private:
    AutomationHost &m_automation;
};

// The gbXML model of one ReadgbXML command, as the building-model import
// gives it.
class gbXMLImportModel {
public:
    virtual ~gbXMLImportModel() = default;
    // The element that the import's own errors go to, each as a child
    // ErrorItem with the attribute Text.
    virtual void SetReplyNode(XmlNode reply) = 0;
    // Reads the gbXML document element; false when it cannot be read.
    virtual bool ReadRoot(XmlNode root) = 0;
    // Reads the named gbXML file, whose document element's start tag the
    // parser stands on; false when it cannot be read. A model that reads the
    // file element by element takes it from the parser; by default the file
    // is loaded whole and its document element handed to ReadRoot. Raises
    // for a file that is not well-formed.
    virtual bool ReadDocument(XmlPullParser &parser, const QString &fileName);
    // Creates the buildings, rooms and structures of the model in the open
    // project without dialogs; false on the first failure, and then the
    // project is as it was.
    virtual bool CreateProjectItems() = 0;
};

// The subsystems some commands reach, installed by them when they are part
// of the program. A command whose service is missing answers Status "Error"
// with an ErrorItem saying that the function is not available.
struct TcpServerServices {
    // Replaces the gbXML import defaults by the structures and room templates
    // of a KXDefaults element; false when a child cannot be read.
    std::function<bool(XmlNode defaults)> LoadgbXMLDefaults;
    // A new, empty gbXML model.
    std::function<std::unique_ptr<gbXMLImportModel>()> MakegbXMLModel;
    // The device database of the current selection set. WriteDBItems appends
    // a Result child to the command element holding one DBItem (ItemName,
    // ItemPath) per item of the device type that is not extinct, and answers
    // false, appending nothing, when the set has no hierarchy of that type.
    std::function<bool(int deviceType, XmlNode command)> WriteDBItems;
    // The radiator catalogue item of the name: false, appending nothing, when
    // there is none. WriteRadiatorSubtypes appends a Result holding the
    // radiator's DimensionArray elements; SelectRadiatorSize reads the request
    // attributes of the command element and appends a Result only when it
    // finds a size.
    std::function<bool(const QString &radiator, XmlNode command)> WriteRadiatorSubtypes;
    std::function<bool(const QString &radiator, XmlNode command)> SelectRadiatorSize;
};
// Installs the services and returns the previous ones.
TcpServerServices SetTcpServerServices(TcpServerServices services);
const TcpServerServices &CurrentTcpServerServices();

// How far a connection's bytes have been read for the end of the first XML
// document in them, so that the next read goes on from there.
struct TcpRequestScan {
    qsizetype Position = 0;
    QList<QByteArray> Open;
    bool RootSeen = false;
    // What the whole constructs read so far hold.
    qsizetype Nodes = 0;
    qsizetype Attributes = 0;
    // Where the root's start tag begins and ends (after its '>'); 0 until
    // it is whole.
    qsizetype RootTagStart = 0;
    qsizetype RootTagEnd = 0;
};

// What a request of the server may hold, and its root. Counted while the
// bytes come in, before anything is parsed: nodes are elements, comments,
// processing instructions and CDATA sections; attributes those of every
// element together and of one element; depth the elements open inside each
// other, the root being the first.
struct TcpRequestRules {
    qsizetype MaxNodes = 10000;
    qsizetype MaxAttributes = 20000;
    qsizetype MaxElementAttributes = 256;
    int MaxDepth = 32;
    // The name the root must have; anything else before it (text, another
    // element) makes the bytes no request of this server.
    QByteArrayView Root = "KXServerCommands";
};

// A connection's bytes as the server frames and parses them: UTF-8. The
// first bytes of a connection tell its encoding: a UTF-16 or UTF-32 byte
// order mark, of either byte order, makes every byte after it that encoding,
// read on as UTF-8; anything else is taken as UTF-8 already. So the rules of
// the requests (their root, the caps, the secret) hold the same bytes
// whatever the encoding. A unit that does not decode (half a surrogate
// pair, a value beyond Unicode) becomes U+FFFD, as a byte that is no UTF-8
// does when a request is read.
class TcpRequestDecoder {
public:
    enum class Encoding { Unknown, Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE };
    // The UTF-8 form of the bytes as far as they are whole; what is held back
    // (the first bytes before they tell the encoding, an odd byte, the first
    // half of a surrogate pair) comes with the next bytes.
    QByteArray Decode(QByteArrayView bytes);
    Encoding WireEncoding() const { return m_encoding; }

private:
    Encoding m_encoding = Encoding::Unknown;
    QByteArray m_held;
};

// Where the first XML document of a byte stream ends.
struct TcpRequestFrame {
    enum State { Incomplete, Complete, Broken, Foreign, OverCap };
    enum class Cap { None, Nodes, Attributes, ElementAttributes, Depth };
    State Result = Incomplete;
    // Complete: the document's length in bytes, comments and processing
    // instructions that follow the root element included as far as they are
    // there; Broken: all of the bytes, or those before the XML declaration
    // of a next document that begins inside an unfinished one.
    qsizetype Length = 0;
    // OverCap: the cap the bytes went over.
    Cap Over = Cap::None;
    // The root's start tag, as far as it is whole (see TcpRequestScan).
    qsizetype RootTagStart = 0;
    qsizetype RootTagEnd = 0;
    // Complete: the nodes the document holds (see TcpRequestRules).
    qsizetype Nodes = 0;
};
// Complete once the root element has ended; Broken when the bytes can never
// become one well-formed document (text or a second element beside the
// root, an end tag that closes no open element); Incomplete otherwise. With
// a scan, reading goes on where the last call left it; the bytes must be the
// same ones with more appended. A document whose end never came (a client's
// request missing an end tag) thus ends where the client's next request
// declares itself.
//
// With rules, the bytes are held to them as they come: Foreign as soon as
// something before the root, or the root's own name, shows that they are
// not a document of the rules' root (the blanks, byte order mark, XML
// declaration, comments and processing instructions of a prolog are fine);
// OverCap as soon as they hold more than a cap allows, even while the
// construct that goes over it is still incomplete.
TcpRequestFrame FindRequestEnd(QByteArrayView bytes, TcpRequestScan *scan = nullptr,
                               const TcpRequestRules *rules = nullptr);

// What the replies of a connection may hold unsent, and for how long.
// Unsent is what the server holds of a reply; the system holds at most
// SystemBuffer bytes besides (its send buffer of the connection, which the
// server sets so).
struct TcpReplyLimits {
    // While more than this is unsent, the connection's next request is not
    // read: its bytes wait in the system's buffers, which slow the client
    // down, so pipelining costs the client and not the program. At most
    // SoftLimit.
    qsizetype Buffer = 64 * 1024;
    // A connection whose unsent reply stays above SoftLimit for SoftTime
    // milliseconds without SoftLimit bytes of it drained meanwhile is closed:
    // a client that reads slowly but steadily keeps its connection.
    qsizetype SoftLimit = 1024 * 1024;
    int SoftTime = 10000;
    // A reply larger than this is not sent: the connection is told so and
    // closed.
    qsizetype HardLimit = 16 * 1024 * 1024;
    // The unsent replies of all connections together: above it no further
    // request runs until they have drained below it, and a connection whose
    // reply drained nothing for the quiet time of the cap goes, the one
    // that holds the most first.
    qsizetype Total = 64 * 1024 * 1024;
    qsizetype SystemBuffer = 256 * 1024;
};

// The TCP XML command server. A client sends a document with the root
// KXServerCommands whose Command elements carry ID and Data; it gets the same
// document back in UTF-8, each command with its Status ("OK" or "Error"),
// its ErrorItem elements (attribute Text) and, for the look-ups, a Result.
// A request that is not well-formed XML is answered with the parser's
// message as plain text in UTF-8, as is every other reply. (Handed to
// ExecuteServerCommand, a document of another root gets no answer; over the
// connection it never runs, see below.)
//
// The program has one open project. One that a client opened through the
// server is that connection's: the commands of other connections that need
// a project answer "Not opened project!" for it, and the connection that
// opened it learns the same way when another client's OpenProject replaced
// it. A failed opening is the failing connection's alone: it leaves that
// connection without a project, and what was open before is open again as
// it was, with its owner (the program has room for one project, so an
// opening that got as far as reading the file had closed it). A project the
// user opened at the program serves every connection.
//
// Only requests run: bytes that do not begin a document of the root
// KXServerCommands (an HTTP request, any text before the root, another
// root) are answered once with an error text and their connection closed,
// and so is a request that goes over a cap of TcpRequestRules while it
// comes in (its reply document says which cap). Connections are capped well
// below the descriptors the process may hold: at the cap a newcomer gets the
// place of the connection that uses its own the least, and while none has
// held one long enough to tell, the server stops accepting until one ends.
//
// The stream has no framing of its own: the bytes of a connection are
// collected until they hold a complete document, which then runs, so a
// request may arrive in any number of pieces and several requests may follow
// each other. More than MaxRequestSize bytes without a complete document are
// answered with an error text and the connection is closed. When a
// connection's bytes would take all clients' pending bytes over
// MaxPendingBytes, the connection that holds the most of them goes, with
// that reason: one client's incomplete request never costs another its own.
// Bytes that stay incomplete for the idle time are answered
// as the request they are (with the parser's message), so the connection
// serves its next request. Requests run one at a time, whole, one in a pass
// of the event loop, so that between two the server looks at its sockets
// again; those that wait run in a fair order that shares the server's work
// among the connections, so that a light request is not held up by heavy
// ones that came before it, nor a heavy one for ever by light ones that
// keep coming (see m_fairClock). The whole reply is sent, within the limits
// of TcpReplyLimits: a connection's next request waits until its reply has
// all but drained, and one that does not take its reply is closed.
//
// No client holds a place it does not use: a request's root start tag (with
// the secret, where one is set) must be whole within the root deadline,
// counted from the accept for a connection's first request and from its
// first byte for a later one; bytes that trickle in do not extend it. A
// request late for it is answered with the reason and its connection closed.
// At the cap of connections a newcomer gets the place of the connection
// that uses its own the least (see MakeRoom).
//
// Nobody waits at the program for a client: while a command runs, every
// message box and question is answered at once as the headless service
// answers it, and what it said goes to the command as an ErrorItem (its
// Status then is "Error") and to the debug log.
//
// With a shared secret set (the server listens on an address other machines
// reach), the root must carry it in its attribute Secret; a request without
// it, or with another, is answered with an error text and its connection
// closed. It is checked as soon as the root's start tag has come, before
// the rest of the request is parsed. The attribute never comes back in the
// reply nor goes to the log.
class TcpCommandServer : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype MaxRequestSize = 4 * 1024 * 1024;
    static constexpr qsizetype MaxPendingBytes = 4 * MaxRequestSize;
    static constexpr int DefaultIdleTimeout = 5000;
    static constexpr int DefaultRootDeadline = 3000;

    explicit TcpCommandServer(TcpServerHost &host, QObject *parent = nullptr);
    ~TcpCommandServer() override;

    // Listens on the address (empty: 127.0.0.1) and port (0: one the system
    // chooses); false when it cannot: `failure` then says why for the
    // caller's message, `error` gives the system's own words for the log.
    enum class ListenFailure { None, BadAddress, InUse, NoAccess, NotHere, Failed };
    bool Listen(const QString &address, quint16 port, QString *error = nullptr, ListenFailure *failure = nullptr);
    void Close();
    bool IsListening() const;
    QHostAddress ListenAddress() const;
    quint16 ListenPort() const;
    // Bytes the clients have sent that are not yet part of a request.
    qsizetype PendingBytes() const;
    // Bytes of replies the server holds that the clients have not taken.
    qsizetype QueuedReplyBytes() const;
    // The limits of unsent replies (short ones let a test run fast); the
    // system's send buffer counts for connections accepted after.
    void SetReplyLimits(const TcpReplyLimits &limits);
    // How long, in milliseconds, incomplete bytes wait for the rest.
    void SetIdleTimeout(int milliseconds) { m_idleTimeout = milliseconds; }
    // How long, in milliseconds, a request may take to show its root start
    // tag (and the secret).
    void SetRootDeadline(int milliseconds) { m_rootDeadline = milliseconds; }
    // The secret every request must carry; empty: none.
    void SetSharedSecret(const QString &secret) { m_secret = secret; }
    // The caps every request is held to.
    const TcpRequestRules &Rules() const { return m_rules; }
    // The connections served at once. By default a quarter of the
    // descriptors the process may hold, at most DefaultMaxConnections. At
    // the cap a new client gets the place of the connection that uses its
    // own the least: the fewest bytes per second of a request since that
    // began, one that holds no request counting none, and among those the
    // one quiet the longest. A connection counts once its request has been
    // coming in, or it has been quiet, for QuietBeforeEviction
    // milliseconds; one whose reply drained nothing for that long is quiet;
    // until one counts the new client waits.
    static constexpr int DefaultMaxConnections = 4096;
    static constexpr int DefaultQuietBeforeEviction = 1000;
    int MaxConnections() const { return m_maxConnections; }
    void SetMaxConnections(int count);
    void SetQuietBeforeEviction(int milliseconds) { m_quietBeforeEviction = milliseconds; }
    int Connections() const { return int(m_clients.size()); }
    // Raises the process's soft limit of open descriptors to its hard limit
    // and gives the soft limit it has then.
    static qint64 RaiseDescriptorLimit();

    // Runs every command of one request and gives the reply document; none
    // when the root is not KXServerCommands. Raises Exception when the text
    // is not well-formed XML.
    std::optional<QByteArray> ExecuteServerCommand(const QString &text);

    // The look-up commands: false when the device type, respectively the
    // radiator, is not found. Raise when the device database is not part of
    // the program.
    bool WriteServerDBItems(const QString &kindName, XmlNode command);
    bool WriteServerRadiatorSubtypes(const QString &name, XmlNode command);
    bool SelectServerRadiator(const QString &name, XmlNode command);

    // The server's own error texts.
    static QString FileNameMissing() { return QStringLiteral("File name missing!"); }
    static QString NotValidDefaultsFile() { return QStringLiteral("Not valid defaults file!"); }
    static QString NotValidgbXMLFile() { return QStringLiteral("Not valid gbXML file!"); }
    static QString NotOpenedProject() { return NotOpenedProjectText(); }
    static QString DBReadError() { return QStringLiteral("DB read error!"); }
    static QString NotResultsFile() { return QStringLiteral("Not a results file: "); }
    static QString AccessDenied() { return QStringLiteral("Access denied!"); }
    // The reply document of a request that went over a cap: an ErrorItem
    // that names the cap and its value.
    static QByteArray CapReply(TcpRequestFrame::Cap cap, const TcpRequestRules &rules);

signals:
    // A request of a client has been handled; replyBytes is the length of
    // what was sent back (0 for a request of another root).
    void RequestDone(qint64 replyBytes);

private:
    // Opened: the project named is open for the connection; what a box
    // would have said of it (read-only, and why) are notes, the status "OK".
    // Changed: an import made or changed what it was asked to; what it
    // named (its error items, what a box would have said) are notes, the
    // status "OK". Failed leaves the status "Error": nothing changed.
    enum class Outcome { Ok, Failed, Answered, Opened, Changed };
    // After a connection's failed opening: the project then open (none, or
    // one the user or another connection had open), which does not serve it.
    struct NoProjectMark {
        bool Active = false;
        const TDataModuleForm *Open = nullptr;
        QString File;
    };
    struct Client {
        QPointer<QTcpSocket> Socket;
        qintptr Handle = -1;
        // Its last opening failed: what was open after it is not this
        // connection's, not even a project the user opened at the program.
        NoProjectMark WithoutProject;
        // The databases' damage told to this connection.
        DatabaseDamageNotices DamageTold;
        // What came, as UTF-8.
        TcpRequestDecoder Decoder;
        QByteArray Pending;
        TcpRequestScan Scan;
        // The running request's root carried the secret.
        bool SecretChecked = false;
        // The running request's root start tag is whole (and carried the
        // secret, where one is set).
        bool RootShown = false;
        // Bytes came since the scan last found the request incomplete.
        bool Unscanned = false;
        // When it last sent bytes of a request or was answered, on the
        // server's clock; blanks between requests do not count.
        qint64 LastActive = 0;
        // Since when, on the server's clock, the root deadline of its
        // request counts: the accept for the first request, a later one's
        // first byte; -1 while it holds no request.
        qint64 RequestStart = -1;
        // Started by each read; runs out when the client has gone quiet
        // before its request was complete. A child of the socket.
        QTimer *Idle = nullptr;
        // Runs out at the root deadline of its request. A child of the socket.
        QTimer *Deadline = nullptr;
        // The length of the request at the start of Pending that waits for
        // its turn (complete, or what came of one that stayed incomplete for
        // the idle time); 0 while there is none.
        qsizetype Ready = 0;
        // That request's work as reckoned before it runs, and the reading of
        // the fair clock at which it is through (see AdvanceFairClock).
        double Cost = 0;
        double Finish = 0;
        // Its reply was unsent beyond the buffer when its bytes were to be
        // read: they wait until it drains.
        bool Held = false;
        // When its reply last drained (or was queued), on the server's clock.
        qint64 LastDrain = 0;
        // Since when its unsent reply is above the soft limit, and how much
        // was unsent then; -1 while it is not.
        qint64 SoftSince = -1;
        qsizetype SoftMark = 0;
        // Runs out at the soft limit's time. A child of the socket.
        QTimer *Drain = nullptr;
    };
    struct CommandRow {
        const char *ID;
        Outcome (TcpCommandServer::*Run)(XmlNode command, const QString &data);
    };
    static const CommandRow Commands[];

    void ServerSocket1ClientConnect();
    void ServerSocket1ClientDisconnect(QTcpSocket *socket);
    void ServerSocket1ClientRead(QTcpSocket *socket);
    void ClientIdle(QTcpSocket *socket);
    void ClientLate(QTcpSocket *socket);
    // Some of the client's reply went to the system.
    void ClientDrained(quint64 serial);
    // The soft limit's time ran out for the client's reply.
    void ClientReplyLate(quint64 serial);
    // Starts, moves on or stops the soft limit's count of the client's reply.
    void WatchReply(Client &client);
    // Since when, on the server's clock, the client has been neither sending
    // a request nor draining a reply.
    static qint64 QuietSince(const Client &client);
    // The reply of the client is unsent beyond the buffer.
    bool ReplyHeld(const Client &client) const;
    // Closes connections whose replies drained nothing for the quiet time,
    // the one that holds the most first and never `keep`, until all unsent
    // replies together are within the total; false when they are not.
    bool MakeReplyRoom(quint64 keep);
    // Closes the connection at once, whatever of a reply it had not taken.
    void Drop(quint64 serial, const QString &why);
    // The client's request begins at the time given, its root deadline
    // counting from there; or it ends, and the client holds none.
    void BeginRequest(Client &client, qint64 start);
    void EndRequest(Client &client);
    Client *FindClient(QTcpSocket *socket);
    std::optional<quint64> FindSerial(QTcpSocket *socket) const;
    // A turn: every client's bytes looked at, and the request due first run.
    void ProcessPending();
    // The next turn comes as soon as the event loop has looked at the
    // sockets: bytes that come start none at once, so that one turn runs in
    // a pass of the loop however many requests became whole in it.
    void ScheduleTurn();
    // Reads the clients' bytes on for the end of their requests, each
    // unless its reply is held or a whole one waits already.
    void LookAtRequests();
    void LookAtRequest(quint64 serial);
    // Reads the client's bytes on for the end of its request: nothing to
    // run yet, the client refused, or a whole request, which then waits for
    // its turn (Enqueue).
    void ScanRequest(quint64 serial);
    // The first `length` bytes of what the client sent, `nodes` of them,
    // wait for their turn as its request.
    void Enqueue(quint64 serial, qsizetype length, qsizetype nodes);
    // The client whose whole request is due first, if one waits.
    std::optional<quint64> NextTurn() const;
    // Runs the client's whole request.
    void RunRequest(quint64 serial);
    // The work of a request that runs: the clock goes on as if every
    // connection owed its share had got the same part of it.
    void AdvanceFairClock(double work);
    void Reject(quint64 serial, const QString &why, const QString &text);
    bool CheckSecret(quint64 serial, const TcpRequestFrame &frame);
    // A connection went: the server accepts again below the cap.
    void ConnectionGone();
    void AcceptFailed(int error);
    // How long, in milliseconds, accepting pauses at most before the server
    // looks again.
    static constexpr int AcceptRetry = 250;
    // Stops accepting and looks again after `retry` milliseconds.
    void PauseAccepting(int retry = AcceptRetry);
    void ResumeAccepting();
    // At the cap: closes the connection that uses its place the least, if
    // one has held it long enough to tell; otherwise false, with the
    // milliseconds until the first one will in `counts`, as things stand.
    bool MakeRoom(qint64 &counts);
    void Refuse(QTcpSocket *socket, const QString &text);
    void Answer(QTcpSocket *socket, qintptr handle, const QByteArray &request);
    std::optional<QByteArray> Execute(const QString &text, bool *denied);
    void RunCommand(XmlNode command);

    Outcome CreateProject(XmlNode command, const QString &data);
    Outcome OpenProject(XmlNode command, const QString &data);
    Outcome ReadDefaults(XmlNode command, const QString &data);
    Outcome ReadgbXML(XmlNode command, const QString &data);
    Outcome WriteResults(XmlNode command, const QString &data);
    Outcome CloseProject(XmlNode command, const QString &data);
    Outcome ReadProjectOptions(XmlNode command, const QString &data);
    Outcome GetDBItems(XmlNode command, const QString &data);
    Outcome GetRadiatorSubtypes(XmlNode command, const QString &data);
    Outcome SelectRadiator(XmlNode command, const QString &data);

    Outcome OpenOrCreate(const QString &data, bool create);
    bool IsOpenOn(const QString &fileName);
    // The open project as the running request's connection may use it:
    // none while nothing is open, or while what is open is the project
    // another connection opened through the server.
    TDataModuleForm *ConnectionProject();

    // The connection whose request runs; NoConnection for a request handed
    // to ExecuteServerCommand.
    static constexpr quint64 NoConnection = ~quint64(0);
    // What was open before an opening, so that a failed one can put it back.
    struct OpenBefore {
        QString File;
        bool Owned = false;
        quint64 Owner = NoConnection;
    };
    // After a failed opening: closes, writing nothing, what it left open,
    // and opens again what another connection or the user had open. An
    // opening that raised may have been refused before it closed anything.
    void FailedOpening(const OpenBefore &before, const QString &fileName, bool raised);
    void CloseOpenProject();
    void Disown();
    // Whether the running request's connection has no project since its
    // failed opening: true while what is open is what was open after it.
    bool WithoutProject();
    // Marks the running connection so after a failed opening, with what is
    // open now; cleared by its next opening that opens.
    void MarkWithoutProject(bool without);
    NoProjectMark &RunningMark();
    // The mark of a request handed to ExecuteServerCommand.
    NoProjectMark m_directMark;
    // The databases' damage told to the running request's connection, and
    // to the requests handed to ExecuteServerCommand.
    DatabaseDamageNotices &RunningDamageTold();
    DatabaseDamageNotices m_directDamageTold;
    quint64 m_running = NoConnection;
    // The project the server opened last and the connection that opened
    // it; only that connection acts on it.
    TDataModuleForm *m_ownedProject = nullptr;
    QString m_ownedFile;
    quint64 m_owner = NoConnection;

    TcpServerHost &m_host;
    QTcpServer *m_server = nullptr;
    // By connection order, so that requests are answered in turn.
    QMap<quint64, Client> m_clients;
    quint64 m_nextSerial = 0;
    bool m_busy = false;
    int m_idleTimeout = DefaultIdleTimeout;
    int m_rootDeadline = DefaultRootDeadline;
    QString m_secret;
    TcpRequestRules m_rules;
    int m_maxConnections = DefaultMaxConnections;
    // Accepting paused at the cap, or after the system refused a descriptor.
    bool m_acceptPaused = false;
    bool m_acceptFailing = false;
    bool m_pauseLogged = false;
    int m_quietBeforeEviction = DefaultQuietBeforeEviction;
    TcpReplyLimits m_replyLimits;
    // The requests take turns as fair queueing shares a link among flows:
    // the fair clock goes on with the work done, as if every connection
    // owed work had got an equal share of it, and a request is due at the
    // reading at which it would be through so (RequestCost reckons its
    // work); the one due first runs. A light request that comes is due
    // before heavy ones that wait, since its share is small, and once the
    // clock has passed a waiting request's reading every one that comes
    // later is due after it.
    double m_fairClock = 0;
    // The connections whose last request ran and is not through by the
    // fair clock yet, with its reading; those that went as well: without
    // them the clock would run ahead as they go, and heavy requests that
    // came with theirs would be due before a light one that comes later.
    QMap<quint64, double> m_flows;
    // Runs the next turn: at once after a request ran, a little later while
    // the unsent replies are over the total.
    QTimer *m_nextTurn = nullptr;
    QElapsedTimer m_clock;
    QTimer *m_acceptRetry = nullptr;
    // The listening socket's; the server accepts its connections itself.
    QSocketNotifier *m_acceptNotifier = nullptr;
};
