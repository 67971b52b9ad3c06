#include "DDEEngine.h"

#include "AutomationFiles.h"
#include "AutomationPrompts.h"
#include "ProjectXml.h"

#include "core/ClipboardStream.h"
#include "core/DBItem.h"
#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProblemTally.h"
#include "core/SafeFormat.h"
#include "core/Stream.h"
#include "platform/XmlPullParser.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjektOptions.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace {

const QString &Category()
{
    static const QString category = QStringLiteral("DDE");
    return category;
}

void Log(const QString &line)
{
    WriteDebugLog(line, Category());
}

QByteArray UpToZero(const QByteArray &bytes)
{
    const qsizetype zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}

struct ProjectItemsCommand {
    const char *Command;
    qint16 ItemKind;
    qint16 GroupType;
    qint16 ItemType;
};

const ProjectItemsCommand kProjectItems[] = {
    {"GetConstructions", 2, 32, 33},
    {"GetRooms", 3, 34, 35},
    {"GetBuildings", 4, 36, 37},
    {"GetOneTubeRounds", 5, 44, 45},
    {"GetFloorHeatingRounds", 6, 42, 43},
    {"GetConsumers", 8, 46, 47},
    {"GetHeatChangers", 9, 48, 49},
    {"GetSections", 10, 50, 51},
    {"GetPoints", 11, 52, 53},
    {"GetPressureLimiters", 12, 54, 55},
    {"GetPressureDifferenceRegulators", 13, 56, 57},
};

const std::pair<const char *, int> kDeviceTypes[] = {
    {"Radiator", 1},      {"Tube", 3},       {"Valve", 4},         {"DiffPressController", 5},
    {"OverflowValve", 6}, {"Resist", 7},     {"PointResist", 8},   {"FloorHeat", 9},
    {"Medium", 10},       {"OneTubeValve", 11}, {"Tank", 12},      {"TubeIsolation", 13},
};

// Hands every box on to the service that asks the user (without one, the
// headless answers) and keeps what was shown and answered.
class AskedPrompts : public PromptService {
public:
    explicit AskedPrompts(PromptService *user) : m_user(user ? user : &m_headless) {}
    int MessageBox(QObject *owner, const QString &text, int flags, const QString &caption) override
    {
        const int answer = m_user->MessageBox(owner, text, flags, caption);
        Texts << text;
        Styles << (flags & 0x0F);
        Answers << answer;
        return answer;
    }
    QStringList Texts;
    // The buttons of each box (MB_OK, MB_YESNOCANCEL, ...) and its answer.
    QList<int> Styles;
    QList<int> Answers;

private:
    HeadlessPromptService m_headless;
    PromptService *m_user;
};

} // namespace

TDDEEngine::TDDEEngine(AutomationHost &host) : m_host(host) {}

TDDEEngine::~TDDEEngine() = default;

bool TDDEEngine::Start(const QString &socketName)
{
    m_server = std::make_unique<DdeServer>(*this);
    const QString name = socketName.isEmpty() ? DdeServer::DefaultSocketName(ServiceName()) : socketName;
    QString error;
    DdeServer::ListenFailure failure = DdeServer::ListenFailure::None;
    if (m_server->Listen(name, &error, &failure))
        return true;
    m_server.reset();
    // The system's words go to the log; the user reads the language's text
    // with the socket's path.
    Log(QStringLiteral("DDE listen error: ") + error);
    const QString key = failure == DdeServer::ListenFailure::InUse ? QStringLiteral("IDS_DDESERVERINUSE")
                                                                     : QStringLiteral("IDS_DDENAMESERVICEERROR");
    ShowMessageBox(m_host.Window(), SafeFormat(Languages().TextOrKey(key), {QDir::toNativeSeparators(name)}),
                   MB_ICONEXCLAMATION | MB_OK);
    return false;
}

bool TDDEEngine::IsServing() const
{
    return m_server && m_server->IsListening();
}

QString TDDEEngine::SocketName() const
{
    return m_server ? m_server->SocketName() : QString();
}

QString TDDEEngine::StatusName(int status)
{
    static const char *const names[] = {"ok",           "ParserError", "InvalidCommand",  "Busy",
                                        "ExecuteError", "NoData",      "DifferentProject"};
    return status >= 0 && status < int(std::size(names)) ? QString::fromLatin1(names[status]) : QString();
}

// ---------------------------------------------------------------------------
// Transactions

bool TDDEEngine::Connect(const QString &service, const QString &topic)
{
    Log(QStringLiteral("DdeCallback uType=%1").arg(1));
    Log(QStringLiteral(" XTYP_CONNECT AppName=") + service + QStringLiteral(" TopicName=") + topic);
    return service.compare(ServiceName(), Qt::CaseInsensitive) == 0 &&
           topic.compare(TopicName(), Qt::CaseInsensitive) == 0;
}

std::optional<QByteArray> TDDEEngine::Request(const QString &topic, const QString &item)
{
    Log(QStringLiteral("DdeCallback uType=%1").arg(2));
    Log(QStringLiteral(" XTYP_REQUEST TopicName=") + topic + QStringLiteral(" ItemName=") + item);
    if (topic.compare(TopicName(), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    if (item.compare(QLatin1String("Status"), Qt::CaseInsensitive) == 0) {
        const QString name = StatusName(Status);
        Log(QStringLiteral(" XTYP_REQUEST Status=") + name);
        return name.toUtf8();
    }
    if (item.compare(QLatin1String("Result"), Qt::CaseInsensitive) == 0) {
        const QString text = ResultLines.join(QStringLiteral("\r\n"));
        if (text.isEmpty())
            return std::nullopt;
        Log(QStringLiteral(" XTYP_REQUEST Result=") + text);
        return text.toUtf8();
    }
    if (item.compare(QLatin1String("Data"), Qt::CaseInsensitive) == 0) {
        if (Data.isEmpty())
            return std::nullopt;
        Log(QStringLiteral(" XTYP_REQUEST Data=") + QString::fromUtf8(Data));
        return Data;
    }
    return std::nullopt;
}

DdeAck TDDEEngine::Execute(const QString &topic, const QByteArray &command)
{
    Log(QStringLiteral("DdeCallback uType=%1").arg(3));
    Status = StatusNoData;
    Log(QStringLiteral(" XTYP_EXECUTE TopicName=") + topic);
    if (topic.compare(TopicName(), Qt::CaseInsensitive) != 0)
        return DdeAck::NotProcessed;
    if (!command.isEmpty()) {
        // The client waits for the answer and nobody for a box: what one
        // would have said is the result, and the command did not succeed.
        CollectingPromptService prompts(Category());
        m_prompts = &prompts;
        // A damaged database the command read from is told as its
        // opening's box told it, the first time the engine reads it.
        m_damageTold.Start();
        Status = ParseCommand(UpToZero(command));
        m_damageTold.TellWhatWasRead();
        m_prompts = nullptr;
        if (!prompts.Messages.isEmpty()) {
            if (Status == StatusOk)
                Status = StatusExecuteError;
            TClipboardStream stream;
            for (const QString &text : prompts.Texts())
                stream.XmlParent.AddChild(QStringLiteral("ErrorItem")).SetAttribute(QStringLiteral("Text"), text);
            TakeResult(stream);
        }
    }
    if (Status == StatusOk)
        return DdeAck::Ack;
    if (Status == StatusBusy)
        return DdeAck::Busy;
    return DdeAck::NotProcessed;
}

DdeAck TDDEEngine::Poke(const QString &topic, const QString &item, const QByteArray &data)
{
    Log(QStringLiteral("DdeCallback uType=%1").arg(4));
    Log(QStringLiteral(" XTYP_POKE TopicName=") + topic + QStringLiteral(" ItemName=") + item);
    if (topic.compare(TopicName(), Qt::CaseInsensitive) != 0 ||
        item.compare(QLatin1String("Data"), Qt::CaseInsensitive) != 0)
        return DdeAck::NotProcessed;
    if (!data.isEmpty())
        Data = UpToZero(data);
    return DdeAck::Ack;
}

// ---------------------------------------------------------------------------
// Commands

int TDDEEngine::ParseCommand(const QByteArray &text)
{
    try {
        Log(QStringLiteral("DDEEngine Parser begin"));
        ResultLines.clear();
        ProjectID.clear();
        WorkingCopy.clear();
        XmlPullParser parser;
        parser.Normalize = true;
        // The program reads no DTD: a command with a DOCTYPE runs nothing.
        parser.RefuseDoctype = true;
        if (!parser.LoadFromBuffer(text))
            throw Exception(parser.Error());
        while (parser.Scan()) {
            if ((parser.CurPartType() == XmlPullParser::ptStartTag || parser.CurPartType() == XmlPullParser::ptEmptyTag) &&
                parser.CurName() == QLatin1String("Command") &&
                parser.HasAttribute(QStringLiteral("WorkingCopy")))
                WorkingCopy = parser.Attribute(QStringLiteral("WorkingCopy")).trimmed();
            // A command's data may come as CDATA too, so that an XML text
            // needs no escaping.
            if (parser.CurPartType() != XmlPullParser::ptContent && parser.CurPartType() != XmlPullParser::ptCData)
                continue;
            const QString &name = parser.CurName();
            if (name == QLatin1String("Command")) {
                Command = parser.CurContent();
                Log(QStringLiteral("Command:") + Command);
            } else if (name == QLatin1String("Data")) {
                Data = parser.CurContent().toUtf8();
                Log(QStringLiteral("Data:") + parser.CurContent());
            } else if (name == QLatin1String("ProjectID")) {
                ProjectID = parser.CurContent();
                Log(QStringLiteral("ProjectID:") + ProjectID);
            }
        }
        if (parser.HasError())
            throw Exception(parser.Error());
        Log(QStringLiteral("DDEEngine Parser end"));
        return Execute();
    } catch (const std::exception &e) {
        Log(QStringLiteral("DDEEngine error: ") + QString::fromUtf8(e.what()));
        return StatusParserError;
    }
}

bool TDDEEngine::ProjectCheck()
{
    if (ProjectID.isEmpty())
        return true;
    // An identifier names a project; with none open it names another one.
    const TProjektOptions *options = m_host.ProjektOptions();
    return m_host.Project() && options && ProjectID == options->UUIDString;
}

QStringList TDDEEngine::TakePromptTexts()
{
    if (!m_prompts)
        return {};
    const QStringList texts = m_prompts->Texts();
    m_prompts->Messages.clear();
    m_prompts->Clear();
    return texts;
}

bool TDDEEngine::RefusedWithoutProject(int &status)
{
    if (!m_withoutProject)
        return false;
    status = Refused(NotOpenedProjectText());
    return true;
}

int TDDEEngine::Execute()
{
    Log(QStringLiteral("DDEEngine Execute begin"));
    Log(Command);
    int s = StatusInvalidCommand;
    if (Command == QLatin1String("OpenProject")) {
        if (!m_host.IsMainWindowActive())
            s = StatusBusy;
        else
            s = OpenProject() ? StatusOk : StatusExecuteError;
    } else if (Command == QLatin1String("CloseProject")) {
        if (!m_host.IsMainWindowActive())
            s = StatusBusy;
        else if (RefusedWithoutProject(s))
            ;
        else if (!ProjectCheck())
            s = StatusDifferentProject;
        else
            s = CloseProject() ? StatusOk : StatusExecuteError;
    } else if (Command == QLatin1String("GetDBItems")) {
        s = GetDBItems() ? StatusOk : StatusExecuteError;
    } else if (Command == QLatin1String("SetProjectItems")) {
        if (!RefusedWithoutProject(s))
            s = ProjectCheck() ? SetProjectItems() : StatusDifferentProject;
    } else {
        for (const ProjectItemsCommand &c : kProjectItems) {
            if (Command != QLatin1String(c.Command))
                continue;
            if (RefusedWithoutProject(s))
                ;
            else if (!ProjectCheck())
                s = StatusDifferentProject;
            else
                s = GetProjectItems(c.ItemKind, c.GroupType, c.ItemType) ? StatusOk : StatusExecuteError;
            break;
        }
    }
    Log(QStringLiteral("DDEEngine Execute end"));
    return s;
}

bool TDDEEngine::TakeResult(TClipboardStream &stream)
{
    if (!stream.XmlDocument.DocumentElement().FirstChildElement())
        return false;
    MyMemoryStream bytes;
    stream.SaveXmlToStream(bytes);
    ResultLines = QString::fromUtf8(bytes.Data()).split(QLatin1Char('\n'));
    for (QString &line : ResultLines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    while (!ResultLines.isEmpty() && ResultLines.last().isEmpty())
        ResultLines.removeLast();
    return true;
}

std::unique_ptr<DBItem> TDDEEngine::LoadProjectItem(qint16 itemKind, qint16 groupType, qint16 itemType, qint32 group,
                                                    const QString &name)
{
    TDataModuleForm *project = m_host.Project();
    std::unique_ptr<DBItem> item(CreateDBItem(itemKind));
    if (!project || !item || !project->FindItem(itemType, group, name))
        return nullptr;
    item->SetNameAndID(name, project->CurrentItemID());
    if (!item->LoadFromRecord(*project))
        return nullptr;
    item->SetPath(project->GetGroupPath(groupType, group, QStringLiteral("\\"), false), group);
    return item;
}

bool TDDEEngine::GetProjectItems(qint16 itemKind, qint16 groupType, qint16 itemType)
{
    TDataModuleForm *project = m_host.Project();
    if (!project)
        return false;
    QList<Reference> list;
    project->ListItems(itemType, list);
    if (list.isEmpty())
        return false;
    TClipboardStream stream(false, true);
    for (const Reference &ref : list) {
        if (std::unique_ptr<DBItem> item = LoadProjectItem(itemKind, groupType, itemType, ref.GroupID, ref.Name)) {
            stream.GroupPath = item->GetPath();
            item->CopyToClipboard(stream, m_host.Window());
        }
    }
    return TakeResult(stream);
}

bool TDDEEngine::OpenProject()
{
    TClipboardStream stream;
    const auto addErrorItem = [&](const QString &text) {
        stream.XmlParent.AddChild(QStringLiteral("ErrorItem")).SetAttribute(QStringLiteral("Text"), text);
    };
    // What the boxes said comes first, then why the opening failed.
    const auto fail = [&](const QString &text) {
        for (const QString &told : TakePromptTexts())
            addErrorItem(told);
        addErrorItem(text);
        TakeResult(stream);
        return false;
    };
    // Once the opening got as far as the file, nothing is open for the
    // client when it fails: not even a project that stayed open.
    bool reached = false;
    try {
        if (Data.isEmpty())
            return false;
        // Nobody is asked about an ended session's working copies: as over
        // TCP, the execute says what becomes of them, and without a word the
        // saved file opens and the copies stay.
        EndedSessionChoice choice = EndedSessionChoice::Keep;
        if (WorkingCopy.compare(QLatin1String("Recover"), Qt::CaseInsensitive) == 0)
            choice = EndedSessionChoice::Recover;
        else if (WorkingCopy.compare(QLatin1String("Discard"), Qt::CaseInsensitive) == 0)
            choice = EndedSessionChoice::Discard;
        else if (!WorkingCopy.isEmpty() && WorkingCopy.compare(QLatin1String("Keep"), Qt::CaseInsensitive) != 0)
            return fail(Languages().TextOrKey(QStringLiteral("IDS_SERVERWORKINGCOPYCHOICE")) + WorkingCopy);
        const ScopedEndedSessionChoice scope(choice);
        const QString fileName = QString::fromUtf8(Data);
        // Only a project where a user would save it: it is saved where it is,
        // in the folder checked here.
        const WritePlace place = CheckWritablePlace(fileName);
        {
            const ScopedContainerFolder checked(place.Folder);
            reached = true;
            if (!m_host.OpenProjectFile(fileName, false)) {
                // The local user kept the open project: nothing changed.
                reached = false;
                return false;
            }
        }
        // Success means that this very file is open now.
        TDataModuleForm *project = m_host.Project();
        const TProjektOptions *options = m_host.ProjektOptions();
        const QString notOpened = Languages().TextOrKey(QStringLiteral("IDS_SERVERPROJECTNOTOPENED")) + fileName;
        if (!project || !options ||
            QFileInfo(project->GetFileName(false)).absoluteFilePath() != QFileInfo(fileName).absoluteFilePath()) {
            m_withoutProject = true;
            return fail(notOpened);
        }
        // A project with a record or a table that does not read is none a
        // client could use as whole: the opening fails, and what it read
        // is closed, writing nothing. The reply says what the damage is.
        if (project->HasDamagedRecords() || !project->TableDamage().isEmpty()) {
            project->DiscardChanges();
            m_host.QueryCloseProject();
            m_withoutProject = true;
            return fail(notOpened);
        }
        m_withoutProject = false;
        options->WriteXML(stream.XmlParent);
        // What the opening told (a read-only file or folder, data this
        // version does not read, and why) are notes of an open project.
        for (const QString &note : TakePromptTexts())
            addErrorItem(note);
        // The copies the opening met and did not recover, with their dates.
        for (const QString &note : EndedSessionCopyNotes(LastEndedSessionOutcome()))
            addErrorItem(note);
        return TakeResult(stream);
    } catch (const std::exception &e) {
        Log(QStringLiteral("OpenProject: ") + QString::fromUtf8(e.what()));
        if (reached) {
            m_withoutProject = true;
            // Whatever the failed opening left open is closed unwritten.
            if (TDataModuleForm *left = m_host.Project();
                left && QFileInfo(left->GetFileName(false)).absoluteFilePath() == QFileInfo(QString::fromUtf8(Data)).absoluteFilePath()) {
                left->DiscardChanges();
                m_host.QueryCloseProject();
            }
        }
        return fail(QString::fromUtf8(e.what()));
    }
}

bool TDDEEngine::CloseProject()
{
    const auto text = [](const char *key, const QString &fileName) {
        return Languages().TextOrKey(QString::fromLatin1(key)) + QDir::toNativeSeparators(fileName);
    };
    try {
        const TDataModuleForm *project = m_host.Project();
        const bool changed = project && project->IsModified();
        const QString fileName = project ? project->GetFileName(false) : QString();
        if (changed) {
            // Changes are saved only where a command may write.
            CheckWritableFile(ProjectFilePlace(*project), AutomationFileKind::Project);
            // Whether they are saved is the user's to answer, as when the
            // project is closed from the menu; with nobody there to answer,
            // nothing is decided for them.
            if (!m_host.CanAskUser()) {
                Refused(text("IDS_DDESAVEUNASKED", fileName));
                return false;
            }
        }
        // The closing question (and what the save tells) goes to the user,
        // not to the execute's collection, and is kept for the reply.
        AskedPrompts asked(m_prompts ? m_prompts->Outside() : CurrentPromptService());
        bool closed = false;
        {
            const ScopedPromptService scope(&asked);
            closed = m_host.QueryCloseProject();
        }
        // The question is the box with Yes, No and Cancel; any other told
        // what the closing met (a save that failed, and why).
        const qsizetype question = asked.Styles.indexOf(MB_YESNOCANCEL);
        const int answer = question < 0 ? IDCANCEL : asked.Answers[question];
        TClipboardStream stream;
        const auto addErrorItem = [&](const QString &item) {
            stream.XmlParent.AddChild(QStringLiteral("ErrorItem")).SetAttribute(QStringLiteral("Text"), item);
        };
        if (closed) {
            // Closed without the changes: the client is told that they are
            // not in the file.
            if (changed && answer == IDNO)
                addErrorItem(text("IDS_DDESAVEDECLINED", fileName));
            TakeResult(stream);
            return true;
        }
        // Still open: the save failed, or the closing was cancelled.
        bool told = false;
        for (qsizetype i = 0; i < asked.Texts.size(); ++i) {
            if (i == question)
                continue;
            addErrorItem(asked.Texts[i]);
            told = true;
        }
        addErrorItem(text(answer == IDYES || told ? "IDS_DDESAVEFAILED" : "IDS_DDESAVECANCELLED", fileName));
        TakeResult(stream);
        return false;
    } catch (const std::exception &e) {
        // The client learns why, as from OpenProject.
        Log(QStringLiteral("CloseProject: ") + QString::fromUtf8(e.what()));
        Refused(QString::fromUtf8(e.what()));
        return false;
    }
}

bool TDDEEngine::GetDBItems()
{
    int type = 0;
    for (const auto &[name, number] : kDeviceTypes)
        if (Data == name)
            type = number;
    if (type == 0)
        return false;
    TClipboardStream stream;
    try {
        if (!m_host.WriteDeviceItems(type, stream.XmlParent))
            return false;
    } catch (const Exception &e) {
        // A database that refused its file says why, as a box would have.
        ShowMessageBox(nullptr, e.Message(), MB_ICONEXCLAMATION | MB_OK, QString());
        return false;
    }
    return TakeResult(stream);
}

int TDDEEngine::SetProjectItems()
{
    try {
        TDataModuleForm *project = m_host.Project();
        TProjektData *data = m_host.ProjektData();
        TProjektOptions *options = m_host.ProjektOptions();
        if (!project || !data || !options)
            return StatusExecuteError;
        XmlDocument document;
        QString error;
        if (!document.Parse(Data, &error, XmlDoctype::Refused)) {
            Log(QStringLiteral("SetProjectItems: ") + error);
            return Refused(error);
        }
        if (document.DocumentElement().Name() != QLatin1String("Kalvend32Project"))
            return Refused(Languages().TextOrKey(QStringLiteral("IDS_XMLNOTPROJECT")));
        const ProjectXmlReport report =
            ImportProjectXML(ProjectXmlTarget{*project, *data, *options}, document, ProjectXmlMode::Automation);
        m_host.ProjectItemsChanged();
        // What the import left out, and what its calculation changed of the
        // file's values, goes back as the result.
        if (!report.Problems.isEmpty() || !report.Changed.isEmpty()) {
            // Each kind of problem once, however many items share it.
            ProblemTally problems;
            for (const QString &problem : report.Problems + report.Changed)
                problems.Add(QString(), problem, problem);
            TClipboardStream stream;
            for (const QString &text : problems.Texts())
                stream.XmlParent.AddChild(QStringLiteral("ErrorItem")).SetAttribute(QStringLiteral("Text"), text);
            TakeResult(stream);
        }
        return StatusOk;
    } catch (const Exception &e) {
        // The document is refused whole; the client is told why.
        Log(QStringLiteral("SetProjectItems: ") + e.Message());
        return Refused(e.Message());
    } catch (const std::exception &e) {
        Log(QStringLiteral("SetProjectItems: ") + QString::fromUtf8(e.what()));
        return Refused(QString::fromUtf8(e.what()));
    }
}

int TDDEEngine::Refused(const QString &text)
{
    TClipboardStream stream;
    stream.XmlParent.AddChild(QStringLiteral("ErrorItem")).SetAttribute(QStringLiteral("Text"), text);
    TakeResult(stream);
    return StatusExecuteError;
}
