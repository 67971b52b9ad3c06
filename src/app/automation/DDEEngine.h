#pragma once

#include "AutomationHost.h"
#include "AutomationPrompts.h"

#include "platform/DdeServer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class CollectingPromptService;
class DBItem;
class TClipboardStream;

// The DDE service "Kalvend32" with its one topic "KalvendEngine": a client
// executes a small XML text naming a command (open or close a project, list
// the items of one kind of the open project, list device-database items,
// import items into the project) and then requests the items Status and
// Result, or Data. The state lives between transactions; one engine serves
// every conversation. Its wire form is in docs/dde.md.
class TDDEEngine : public DdeHandler {
public:
    // Indices of the status table.
    enum : int {
        StatusOk = 0,
        StatusParserError = 1,
        StatusInvalidCommand = 2,
        StatusBusy = 3,
        StatusExecuteError = 4,
        StatusNoData = 5,
        StatusDifferentProject = 6,
    };

    explicit TDDEEngine(AutomationHost &host);
    ~TDDEEngine() override;

    // Serves on the socket name (empty: the service's socket of this user).
    // A failure is shown once; the engine then exists but serves nothing.
    bool Start(const QString &socketName = QString());
    bool IsServing() const;
    QString SocketName() const;

    static QString ServiceName() { return QStringLiteral("Kalvend32"); }
    static QString TopicName() { return QStringLiteral("KalvendEngine"); }
    static QString StatusName(int status);

    // The transactions.
    bool Connect(const QString &service, const QString &topic) override;
    std::optional<QByteArray> Request(const QString &topic, const QString &item) override;
    DdeAck Execute(const QString &topic, const QByteArray &command) override;
    DdeAck Poke(const QString &topic, const QString &item, const QByteArray &data) override;

    // Takes Command, Data and ProjectID from the execute text and runs the
    // command; returns the new status (1 for any error raised meanwhile).
    int ParseCommand(const QByteArray &text);
    int Execute();

    bool OpenProject();
    bool CloseProject();
    bool GetProjectItems(qint16 itemKind, qint16 groupType, qint16 itemType);
    std::unique_ptr<DBItem> LoadProjectItem(qint16 itemKind, qint16 groupType, qint16 itemType, qint32 group,
                                            const QString &name);
    bool GetDBItems();
    int SetProjectItems();
    // A refused command's answer: an ErrorItem with the text as the result,
    // and the error status.
    int Refused(const QString &text);

    QString Command;
    // UTF-8 text, or the bytes a poke gave.
    QByteArray Data;
    QString ProjectID;
    // What OpenProject does with an ended session's working copies: the
    // attribute WorkingCopy of the Command element, emptied by every execute.
    QString WorkingCopy;
    QStringList ResultLines;
    int Status = StatusOk;

private:
    bool ProjectCheck();
    // After a failed opening nothing is open for the client: the commands
    // that need a project are refused ("Not opened project!") until one
    // opens. True, with the refusal's status in status, when this one is.
    bool RefusedWithoutProject(int &status);
    // What a box would have said during the running execute, taken so that
    // the command answers it itself; empty outside an execute.
    QStringList TakePromptTexts();
    // Result lines from the stream's XML when its root has a child.
    bool TakeResult(TClipboardStream &stream);

    AutomationHost &m_host;
    std::unique_ptr<DdeServer> m_server;
    // The prompts of the running execute.
    CollectingPromptService *m_prompts = nullptr;
    // The databases' damage told to the engine's clients.
    DatabaseDamageNotices m_damageTold;
    // The last opening failed once it had got as far as the file.
    bool m_withoutProject = false;
};
