/*
 * Gives the shell a way to start a TCP command server for a main window. InstallTcpCommandServer
 * only stores a lambda in the shell's services; the work happens when that lambda runs with a
 * window and a port. It then finds or creates the window's holder, settles the address, reads the
 * secret if the address calls for one, and only then listens. The lambda returns nothing, so a
 * failure shows only in the log and in a message box.
 */
#include "TcpServerInstall.h"

#include "AutomationInstall.h"
#include "TcpCommandServer.h"

#include "app/startup/MainForm.h"
#include "app/startup/ShellServices.h"
#include "core/DebugFlags.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "platform/SecretStore.h"
#include "storage/ProgramOptions.h"

#include <QHostAddress>

#include <QObject>

namespace {

// The main window as the server's host: its automation host and its save
// action.
class MainFormTcpServerHost : public ForwardingTcpServerHost {
public:
    MainFormTcpServerHost(TMainForm &mainForm, AutomationHost &automation)
        : ForwardingTcpServerHost(automation), m_form(mainForm)
    {
    }

    void SaveProject() override { m_form.SaveProjektExecute(); }

private:
    TMainForm &m_form;
};

// Holds the window's server; a child of the window, so the server ends with
// it.
class TcpServerHolder : public QObject {
public:
    explicit TcpServerHolder(TMainForm &mainForm)
        : QObject(&mainForm), m_automation(mainForm), m_host(mainForm, m_automation), m_server(m_host)
    {
        // The class has no meta-object of its own, so this name is what tells the holder from the
        // window's other direct children. It must stay equal to the name the start lambda searches
        // for, or each start would create another holder.
        setObjectName(QStringLiteral("TcpCommandServer"));
    }
    TcpCommandServer &Server() { return m_server; }

private:
    // The order of these three members matters: each is built from the one before it, and
    // destruction runs backwards, so the server goes first while the hosts it refers to still
    // exist.
    MainFormAutomationHost m_automation;
    MainFormTcpServerHost m_host;
    TcpCommandServer m_server;
};

} // namespace

QString TcpServerSecretName()
{
    return QStringLiteral("ServerSecret");
}

QString TcpServerSecretMissing()
{
    return Languages().TextOrKey(QStringLiteral("IDS_SERVERNOSECRET"));
}

namespace {

// Why the server does not listen, in the user's language; the system's own
// words go to the log only.
QString ListenFailureText(TcpCommandServer::ListenFailure failure)
{
    using F = TcpCommandServer::ListenFailure;
    // This general text stands for None and Failed, which leave the switch without choosing a key.
    const char *key = "IDS_SERVERLISTENFAILED";
    switch (failure) {
    case F::BadAddress: key = "IDS_SERVERBADADDRESS"; break;
    case F::InUse: key = "IDS_SERVERPORTINUSE"; break;
    case F::NoAccess: key = "IDS_SERVERNOACCESS"; break;
    case F::NotHere: key = "IDS_SERVERADDRESSNOTHERE"; break;
    case F::None:
    case F::Failed: break;
    }
    return Languages().TextOrKey(QString::fromLatin1(key));
}

} // namespace

QString ReadTcpServerSecret(QString *error)
{
    // A secret that was never set and one that could not be read both come back as an empty text;
    // only the error text can tell them apart.
    return SecretStore::Read(ProgramOptionsKeyPath(), TcpServerSecretName(), error).value_or(QString());
}

bool WriteTcpServerSecret(const QString &secret, QString *error)
{
    return SecretStore::Write(ProgramOptionsKeyPath(), TcpServerSecretName(), secret, error);
}

void InstallTcpCommandServer()
{
    // Starts from the current services and replaces one member, so whatever else is installed
    // there survives the write back.
    ShellServices services = CurrentShellServices();
    services.StartTcpServer = [](TMainForm &mainForm, quint16 port) {
        auto *holder =
            mainForm.findChild<TcpServerHolder *>(QStringLiteral("TcpCommandServer"), Qt::FindDirectChildrenOnly);
        if (!holder)
            holder = new TcpServerHolder(mainForm);
        // Other machines reach the server only when the settings name an
        // address for it.
        const QString setting = mainForm.TheProgramOptions ? mainForm.TheProgramOptions->ServerAddress : QString();
        // A setting of blanks only counts as empty and gives the loopback address.
        const QString address = setting.trimmed().isEmpty() ? QStringLiteral("127.0.0.1") : setting.trimmed();
        QString error;
        // Where other machines can reach the server, a request must prove
        // that its sender knows the secret; without one set, nothing listens.
        const QHostAddress host(address);
        QString secret;
        // The any-address is not a loopback address either, so listening on all interfaces needs
        // the secret too.
        if (!host.isNull() && !host.isLoopback()) {
            QString why;
            secret = ReadTcpServerSecret(&why);
            if (secret.isEmpty()) {
                // The holder may come from an earlier start and still be listening; closing it
                // keeps the refusal from leaving that server running.
                holder->Server().Close();
                WriteDebugLog(QStringLiteral("Server listen error: no shared secret for ") + address +
                                  (why.isEmpty() ? QString() : QStringLiteral(" (") + why + QLatin1Char(')')),
                              QStringLiteral("Server"));
                ShowMessageBox(&mainForm,
                               Languages().TextOrKey(QStringLiteral("IDS_SERVERLISTENERROR")) + address +
                                   QLatin1Char(':') + QString::number(port) + QStringLiteral(" - ") +
                                   TcpServerSecretMissing(),
                               MB_ICONEXCLAMATION | MB_OK);
                return;
            }
        }
        // Set before Listen, so that no request can arrive ahead of it. On a loopback address the
        // text is empty, which also replaces a secret left from an earlier start.
        holder->Server().SetSharedSecret(secret);
        TcpCommandServer::ListenFailure failure = TcpCommandServer::ListenFailure::None;
        if (holder->Server().Listen(address, port, &error, &failure)) {
            WriteDebugLog(QStringLiteral("Server listening on %1:%2").arg(address).arg(port), QStringLiteral("Server"));
            return;
        }
        WriteDebugLog(QStringLiteral("Server listen error: ") + error, QStringLiteral("Server"));
        ShowMessageBox(&mainForm,
                       Languages().TextOrKey(QStringLiteral("IDS_SERVERLISTENERROR")) + address + QLatin1Char(':') +
                           QString::number(port) + QStringLiteral(" - ") + ListenFailureText(failure),
                       MB_ICONEXCLAMATION | MB_OK);
    };
    SetShellServices(std::move(services));
}
