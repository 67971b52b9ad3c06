/*
 * Runs a user-written control document against the open project and gathers one output text, which
 * is offered for saving at the end. The constructor drives everything through Run: the control XML
 * is loaded, RunBody recurses over its elements, and Save writes what was gathered. A top-level
 * enumeration writes project data to a temporary XML file and loads it back, and nested
 * enumerations and prints then work inside that loaded tree, one element at a time being the
 * context. Refusals travel as a thrown Failure, or as an Exception, up to the constructor, which
 * turns them into a message. The marker parsers hand their results to the evaluating methods
 * through members, so each parse must be followed by its use before the next marker is parsed.
 */
#include "TextExport.h"

#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/SafeFormat.h"
#include "core/TextHelpers.h"
#include "platform/CodePage.h"
#include "platform/ZipArchive.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <libxml/tree.h>

namespace {

const QString kReport = QStringLiteral("Report");
const QString kEnumeration = QStringLiteral("Enumeration");
const QString kPrint = QStringLiteral("Print");
// Both export paths create their document with this root and WalkExportFile looks for the same
// name; on a mismatch it walks nothing and reports nothing.
const QString kProjectRoot = QStringLiteral("Kalvend32Project");

// A control document, a template or an archive entry larger than this is no
// report of a user's design.
constexpr qint64 TextExportReadLimit = qint64(64) << 20;

// Reading the text of an element that holds elements: the marker gives
// nothing, a condition stops.
struct ElementHasNoText {};

// An empty node gives 0, which the constructor takes as "no line". Nodes passed here belong to the
// control document, as the line is reported against that file.
long LineOf(XmlNode node)
{
    return node ? xmlGetLineNo(node.Raw()) : 0;
}

// The parser's own message, in its own language, is no text for the user:
// the common faults are told in the program's words (with the element names
// the message gives), any other as a plain syntax error. The caller keeps
// the message itself for the debug log.
QString ControlParseFault(const QString &parserMessage)
{
    struct Fault {
        const char *Pattern;
        const char *Key;
    };
    // The first match wins, so a narrow pattern has to stand before a broader one: "Premature end
    // of data in tag" comes before the plain "Premature end of data". Each capturing group becomes
    // an argument of the message, so a group that only holds alternatives must be written as
    // non-capturing.
    static const Fault faults[] = {
        {"^Opening and ending tag mismatch: (\\S+) line \\d+ and (\\S+)", "IDS_TEXTEXPORTXMLTAGMISMATCH"},
        {"^Premature end of data in tag (\\S+)", "IDS_TEXTEXPORTXMLUNCLOSED"},
        {"^(?:EndTag: '</' not found|Premature end of data)", "IDS_TEXTEXPORTXMLEND"},
        {"^Extra content at the end", "IDS_TEXTEXPORTXMLEXTRA"},
        {"^(?:Couldn't find end of Start Tag|StartTag: invalid element name|attributes construct error|"
         "AttValue|Specification mandates value for attribute|Attribute \\S+ redefined|"
         "Unescaped '<' not allowed)",
         "IDS_TEXTEXPORTXMLTAG"},
        {"^(?:xmlParseEntityRef|EntityRef|Entity '[^']*' not defined)", "IDS_TEXTEXPORTXMLENTITY"},
        {"^(?:Input is not proper UTF-8|Unsupported encoding|Document labelled|Char 0x|"
         "PCDATA invalid Char value|invalid character)",
         "IDS_TEXTEXPORTXMLENCODING"},
        {"^(?:Document is empty|Start tag expected|the document has no root element)", "IDS_TEXTEXPORTXMLEMPTY"},
    };
    for (const Fault &fault : faults) {
        const QRegularExpression pattern(QString::fromLatin1(fault.Pattern));
        const QRegularExpressionMatch m = pattern.match(parserMessage);
        if (!m.hasMatch())
            continue;
        QList<FormatArg> args;
        for (int i = 1; i <= m.lastCapturedIndex(); ++i)
            args << m.captured(i);
        return SafeFormat(Languages().TextOrKey(QString::fromLatin1(fault.Key)), args);
    }
    return Languages().TextOrKey(QStringLiteral("IDS_TEXTEXPORTXMLSYNTAX"));
}

// The lines of a text, split at CR LF, CR or LF; a final line break ends the
// last line and adds none.
QStringList TextExportLines(const QString &text)
{
    // CR LF stands first among the alternatives; otherwise a Windows line break would count as two
    // and add an empty line after every line.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(breaks);
    // Splitting "a\r\nb\n" gives "a", "b" and an empty part, which is dropped here. Only one is
    // dropped, so "a\n\n" keeps its empty second line, and an empty text ends up with no lines at
    // all.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Every line gets a break, the last one too. Together with TextExportLines this brings mixed line
// ends to CR LF and completes a last line that had none.
QString JoinedWithCrLf(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// A template file's text: a byte-order mark selects UTF-8 or UTF-16,
// otherwise the system's ANSI code page.
QString DecodeTemplate(const QByteArray &bytes)
{
    // The mark is cut off before decoding so that it does not turn up as a character in the
    // output. UTF-8 saved without a mark does not get here and is read in the ANSI code page.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return decoder(bytes.mid(2));
    }
    return CodePage::Decode(CodePage::Ansi, bytes);
}

// A template name stays inside the control folder: relative, and without a
// step up. Both separators count, as control files come from Windows too.
bool StaysInFolder(const QString &name)
{
    // The colon test catches drive names such as "C:list.txt", which are relative on Windows yet
    // leave the folder, and which isAbsolutePath does not recognise on other systems.
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')) ||
        (name.size() >= 2 && name[1] == QLatin1Char(':')) || QDir::isAbsolutePath(name))
        return false;
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    // Whole steps are compared, so "sub\..\x.txt" is refused while a file called "a..b.txt" is
    // accepted.
    for (const QString &step : name.split(separators))
        if (step == QStringLiteral(".."))
            return false;
    return true;
}

// The item kinds a top-level enumeration may name: the project's stored
// kinds (the materials belong to the material database).
const DBItemKind *TextExportKind(const QString &target)
{
    // The result points into the table that DBItemKinds returns, so the caller does not own it. A
    // material target gives null here and ends as an unknown target in Enumerate.
    int count = 0;
    const DBItemKind *kinds = DBItemKinds(&count);
    for (int i = 0; i < count; ++i)
        if (kinds[i].FactoryType != FactoryType::Material && target == QLatin1String(kinds[i].XmlElement))
            return &kinds[i];
    return nullptr;
}

// These names have to agree with the branches at the end of Enumerate. The last branch there does
// not test its name, so a target added only here would be exported as networks.
bool IsNativeExportTarget(const QString &target)
{
    return target == QStringLiteral("ProjektData") || target == QStringLiteral("Kalvend32ProjektOptions") ||
           target == QStringLiteral("Kalvend32Network");
}

} // namespace

QString TextExportHost::TemporaryFolder()
{
    return QDir::tempPath();
}

// Failures and Exceptions from the run end here as m_error and a message box, so the caller learns
// of them through Error(). The text of prints finished before a refusal stays in m_output.
TTextExport::TTextExport(const QString &controlFile, bool documentLanguage, const TextExportProject &project,
                         TextExportHost &host)
    : m_project(project), m_host(host), m_controlFile(controlFile)
{
    // The scope has to be open before Run, since texts looked up while templates are expanded
    // depend on it. It is closed again before any message is built, both in the handlers below and
    // in Save.
    if (documentLanguage)
        m_documentOutput = std::make_unique<DocumentOutputScope>();
    const QFileInfo info(controlFile);
    m_controlFolder = info.absolutePath() + QLatin1Char('/');
    try {
        Run();
    } catch (const Exception &e) {
        // This must come before the TextOrKey call, or the message would be looked up while the
        // document language is still on.
        m_documentOutput.reset();
        m_error = SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_TEXTEXPORTERROR")), {controlFile, e.Text()});
        ShowMessageBox(m_host.Owner(), m_error, MB_ICONEXCLAMATION | MB_OK);
    } catch (const Failure &failure) {
        // Messages are for the user, in the language of the windows.
        m_documentOutput.reset();
        QList<FormatArg> args;
        for (const QString &a : failure.Args)
            args << a;
        const QString text = SafeFormat(Languages().TextOrKey(failure.Key), args);
        // A line of 0, or the -1 libxml2 gives when it knows no line, selects the message without
        // a line number.
        m_error = failure.Line > 0 ? SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_TEXTEXPORTLINEERROR")),
                                                {controlFile, int(failure.Line), text})
                                   : SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_TEXTEXPORTERROR")),
                                                {controlFile, text});
        ShowMessageBox(m_host.Owner(), m_error, MB_ICONEXCLAMATION | MB_OK);
    }
    // Archive entries are read only during the run, so the archive's contents need not stay in
    // memory as long as the object does.
    m_archive.reset();
}

TTextExport::~TTextExport()
{
    // The private folder goes with its export file.
    m_exportFolder.reset();
    m_documentOutput.reset();
}

// Throws and does not return, which lets callers use the checked value right after the test. The
// key is looked up later, in the constructor, once the document language is off.
void TTextExport::Fail(XmlNode at, const QString &key, const QList<QString> &args)
{
    throw Failure{LineOf(at), key, args};
}

void TTextExport::Run()
{
    // The last four characters decide, in any case, so "Report.Zip" is an archive. The listing has
    // to be filled before LoadControl, which picks the control document from it.
    m_archiveMode = m_controlFile.right(4).toUpper() == QStringLiteral(".ZIP");
    if (m_archiveMode && !ListArchive(m_controlFile))
        Fail({}, QStringLiteral("IDS_TEXTEXPORTNOARCHIVE"));

    XmlDocument control;
    // False means the user cancelled the choice of a control document. The run then ends quietly,
    // with no error and no output.
    if (!LoadControl(control))
        return;
    const XmlNode root = control.DocumentElement();
    if (root.Name() != kReport)
        Fail(root, QStringLiteral("IDS_TEXTEXPORTNOREPORT"), {root.Name()});
    // Anything but "UTF-8", including a missing attribute, leaves the result in the ANSI code
    // page.
    m_utf8Result = root.Attribute(QStringLiteral("ResultEncoding")).compare(QStringLiteral("UTF-8"),
                                                                             Qt::CaseInsensitive) == 0;
    RunBody(root, {});
    Save();
}

// Returns false only on cancel; a missing, oversized or unparsable document throws a Failure.
bool TTextExport::LoadControl(XmlDocument &control)
{
    QByteArray bytes;
    if (m_archiveMode) {
        QStringList xmlEntries;
        for (const auto &[name, index] : m_entryIndexes)
            if (name.right(4).toUpper() == QStringLiteral(".XML"))
                xmlEntries << name;
        if (xmlEntries.isEmpty())
            Fail({}, QStringLiteral("IDS_TEXTEXPORTNOCONTROL"));
        QString chosen;
        if (!m_host.ChooseControlEntry(xmlEntries, chosen))
            return false;
        if (!ReadArchiveEntry(chosen, bytes))
            Fail({}, QStringLiteral("IDS_TEXTEXPORTNOTEMPLATE"), {chosen});
    } else {
        QFile file(m_controlFile);
        if (!QFileInfo(m_controlFile).isFile() || !file.open(QIODevice::ReadOnly))
            Fail({}, QStringLiteral("IDS_TEXTEXPORTNOTEMPLATE"), {m_controlFile});
        // One byte more than the limit is asked for, which tells a file of exactly 67108864 bytes,
        // which is accepted, from a longer one, while no more than that is read into memory.
        bytes = file.read(TextExportReadLimit + 1);
        if (bytes.size() > TextExportReadLimit)
            Fail({}, QStringLiteral("IDS_TEXTEXPORTTOOLARGE"), {m_controlFile});
    }
    QString error;
    if (!control.Parse(bytes, &error)) {
        // The parser names the line as "(line n)".
        static const QRegularExpression lineOf(QStringLiteral("\\(line (\\d+)\\)$"));
        const QRegularExpressionMatch m = lineOf.match(error);
        const long line = m.hasMatch() ? m.captured(1).toLong() : 0;
        if (m.hasMatch())
            error = error.left(m.capturedStart()).trimmed();
        WriteDebugLog(QStringLiteral("XML: ") + m_controlFile + QStringLiteral(", line %1: ").arg(line) + error,
                      QStringLiteral("Warning"));
        // There is no node to pass to Fail, as nothing was parsed, so the Failure is built
        // directly with the line taken from the parser's text.
        throw Failure{line, QStringLiteral("IDS_TEXTEXPORTNOTXML"), {ControlParseFault(error)}};
    }
    return true;
}

// Parent is an element of the control document, context the project element its markers read from,
// empty at the top level. Elements are checked only when reached, so an unknown one inside an
// enumeration that matches nothing goes unreported.
void TTextExport::RunBody(XmlNode parent, XmlNode context)
{
    for (XmlNode child = parent.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        if (name == kEnumeration)
            Enumerate(child, context);
        else if (name == kPrint)
            Print(child, context);
        else
            Fail(child, QStringLiteral("IDS_TEXTEXPORTUNKNOWNELEMENT"), {name});
    }
}

// With a context the target names direct children of that element, and the body runs once for each
// in document order. Without one it names an item kind or one of the native exports, which are
// written out and walked. The "selection" attribute has an effect only for item kinds at the top
// level.
void TTextExport::Enumerate(XmlNode enumeration, XmlNode context)
{
    const std::optional<QString> targetValue = enumeration.AttributeValue(QStringLiteral("target"));
    if (!targetValue)
        Fail(enumeration, QStringLiteral("IDS_TEXTEXPORTNOTARGET"));
    const QString target = *targetValue;

    if (context) {
        for (XmlNode child = context.FirstChildElement(); child; child = child.NextSiblingElement())
            if (child.Name() == target)
                RunBody(enumeration, child);
        return;
    }

    // Item kinds are tried before the native targets; a name that is neither is refused further
    // down. A known kind without an open project walks nothing and is no error.
    if (const DBItemKind *kind = TextExportKind(target)) {
        // The macros have no XML form of their own in the item export.
        if (kind->FactoryType == FactoryType::None || !m_project.Project)
            return;
        QList<Reference> items;
        if (enumeration.Attribute(QStringLiteral("selection")) == QStringLiteral("1")) {
            if (!m_host.SelectItems(kind->FactoryType, kind->ItemCode, kind->GroupCode, items))
                return;
        } else {
            m_project.Project->ListItems(kind->ItemCode, items);
        }
        for (const Reference &ref : items) {
            // FindItem must come directly before ExportItem: CurrentItemID() and LoadFromRecord
            // are given no reference and work from the project's current state. A listed item that
            // is not found is passed over without a message.
            if (!m_project.Project->FindItem(kind->ItemCode, ref.GroupID, ref.Name))
                continue;
            ExportItem(kind->GroupCode, kind->FactoryType, ref.Name, m_project.Project->CurrentItemID(), ref.GroupID,
                       enumeration);
        }
        return;
    }

    if (!IsNativeExportTarget(target))
        Fail(enumeration, QStringLiteral("IDS_TEXTEXPORTUNKNOWNTARGET"), {target});
    XmlDocument document;
    document.Create(kProjectRoot);
    XmlNode root = document.DocumentElement();
    root.SetAttribute(QStringLiteral("Type"), QStringLiteral("NativeExport"));
    if (target == QStringLiteral("ProjektData")) {
        if (m_project.Data)
            m_project.Data->WriteXML(root);
    } else if (target == QStringLiteral("Kalvend32ProjektOptions")) {
        if (m_project.Options)
            m_project.Options->WriteXML(root);
    } else if (m_project.Project) {
        m_host.WriteNetworks(*m_project.Project, root);
    }
    SaveExportDocument(document, enumeration);
    WalkExportFile(enumeration);
}

// Exports one item alone and runs the enumeration's body on it before the next item is loaded, so
// one item's data is held at a time. Items that cannot be read are collected in m_skipped and
// shown by Save; a run refused later does not show them.
void TTextExport::ExportItem(qint16 groupType, qint16 factoryType, const QString &name, qint32 id, qint32 group,
                             XmlNode enumeration)
{
    std::unique_ptr<DBItem> item(CreateDBItem(factoryType));
    if (!item)
        return;
    item->SetNameAndID(name, id);
    // An item that does not read has said why; the next one follows, and the
    // run names it at its end.
    bool loaded = false;
    try {
        loaded = item->LoadFromRecord(*m_project.Project);
    } catch (const Exception &e) {
        m_skipped << name + QStringLiteral(": ") + e.Message();
        return;
    }
    if (!loaded) {
        m_skipped << name;
        return;
    }
    // The path is set after loading because WriteXML is given it from the item.
    item->SetPath(m_project.Project->GetGroupPath(groupType, group, QStringLiteral("\\"), false), group);
    XmlDocument document;
    document.Create(kProjectRoot);
    XmlNode root = document.DocumentElement();
    root.SetAttribute(QStringLiteral("Type"), QStringLiteral("NativeExport"));
    item->WriteXML(root, item->GetPath());
    item.reset();
    SaveExportDocument(document, enumeration);
    WalkExportFile(enumeration);
}

// The folder is made on the first export and kept for the following ones, each of which overwrites
// the same file. That works because WalkExportFile loads the file completely before the body runs,
// and nested enumerations do not export.
void TTextExport::SaveExportDocument(const XmlDocument &document, XmlNode at)
{
    // The export goes into a folder of the run's own, made unique and
    // readable only by the user, so that no other user can place or read
    // the file; the folder goes when the run ends.
    if (!m_exportFolder) {
        // QTemporaryDir replaces the XXXXXX with random characters and deletes the folder with its
        // contents when it is destroyed.
        m_exportFolder = std::make_unique<QTemporaryDir>(QDir(m_host.TemporaryFolder()).filePath(
            QStringLiteral("kalvend32-report-XXXXXX")));
        if (!m_exportFolder->isValid())
            Fail(at, QStringLiteral("IDS_TEXTEXPORTTEMPERROR"), {m_exportFolder->errorString()});
        m_exportFile = m_exportFolder->filePath(QStringLiteral("kxexport.xml"));
    }
    QString error;
    if (!document.SaveFile(m_exportFile, "UTF-8", false, &error))
        Fail(at, QStringLiteral("IDS_TEXTEXPORTTEMPERROR"), {error});
}

// The loaded document is local and the context nodes point into it, so no node may be kept after
// this returns. A root without child elements runs no body.
void TTextExport::WalkExportFile(XmlNode enumeration)
{
    XmlDocument exported;
    QString error;
    if (!exported.LoadFile(m_exportFile, &error))
        Fail(enumeration, QStringLiteral("IDS_TEXTEXPORTTEMPERROR"), {error});
    const XmlNode root = exported.DocumentElement();
    if (root.Name() != kProjectRoot)
        return;
    if (const XmlNode first = root.FirstChildElement())
        RunBody(enumeration, first);
}

// Archive names are only looked up among the listed entries; the folder rule applies to plain
// files. The result has CR LF line ends and, unless empty, a final break.
QString TTextExport::ReadTemplate(XmlNode print, const QString &name)
{
    QByteArray bytes;
    if (m_archiveMode) {
        if (!ReadArchiveEntry(name, bytes))
            Fail(print, QStringLiteral("IDS_TEXTEXPORTNOTEMPLATE"), {name});
    } else {
        if (!StaysInFolder(name))
            Fail(print, QStringLiteral("IDS_TEXTEXPORTOUTSIDE"), {name});
        // Backslashes are turned into slashes because they are no separators outside Windows.
        const QString path = m_controlFolder + QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
            Fail(print, QStringLiteral("IDS_TEXTEXPORTNOTEMPLATE"), {name});
        bytes = file.read(TextExportReadLimit + 1);
        if (bytes.size() > TextExportReadLimit)
            Fail(print, QStringLiteral("IDS_TEXTEXPORTTOOLARGE"), {name});
    }
    return JoinedWithCrLf(TextExportLines(DecodeTemplate(bytes)));
}

void TTextExport::Print(XmlNode print, XmlNode context)
{
    QString text;
    // "file" wins over "text" when both are given, and a print with neither writes nothing. Inline
    // text gets no final break, so several such prints run on in one line. XML turns a literal
    // line break in an attribute into a space; a real one needs a character reference.
    if (const std::optional<QString> file = print.AttributeValue(QStringLiteral("file")))
        text = ReadTemplate(print, *file);
    else if (const std::optional<QString> inline_ = print.AttributeValue(QStringLiteral("text")))
        text = *inline_;
    else
        return;
    // The text is appended only after it has been expanded completely, so a looping template
    // leaves no part of itself in the output.
    try {
        m_output += ExpandTemplate(text, context);
    } catch (const Loop &) {
        Fail(print, QStringLiteral("IDS_TEXTEXPORTLOOP"));
    }
}

// Works in passes, each replacing the markers of one kind from left to right. Inserted text goes
// to out and is not searched again in the same pass; the next pass sees it. An unclosed or
// malformed marker is logged and ends the expansion with the text before it: the rest is dropped,
// and markers still in that text stay unexpanded.
QString TTextExport::ExpandTemplate(QString t, XmlNode context)
{
    struct Kind {
        QString Open, Close, Unclosed, Malformed;
        bool Condition, Number;
    };
    // The order is the order of expansion. Conditions come first, so markers inside a condition
    // that fails disappear with its text and are not resolved.
    const Kind kinds[] = {
        {QStringLiteral("@!"), QStringLiteral("!@"), QStringLiteral("Hiba, nincs lezárás(1): "),
         QStringLiteral("Hibás feltétel megadás: "), true, false},
        {QStringLiteral("@#"), QStringLiteral("#@"), QStringLiteral("Hiba, nincs lezárás(3): "),
         QStringLiteral("Hibás paraméter megadás: "), false, true},
        {QStringLiteral("@$"), QStringLiteral("$@"), QStringLiteral("Hiba, nincs lezárás(3): "),
         QStringLiteral("Hibás paraméter megadás: "), false, false},
    };
    // A plain template with all three kinds takes three passes and returns at the start of the
    // fourth. An element Note whose text is "@$Note$@" would bring itself back each time and
    // raises Loop when pass reaches 100. The limits are tested only while a marker is left, so a
    // long text without markers is returned.
    for (int pass = 0;; ++pass) {
        const Kind *kind = nullptr;
        for (const Kind &k : kinds)
            if (t.contains(k.Open)) {
                kind = &k;
                break;
            }
        if (!kind)
            return t;
        // Values that bring markers of their own are expanded again; one
        // that brings itself back would do so for ever.
        if (pass >= MaxPasses || t.size() > MaxTextSize)
            throw Loop{};
        QString out;
        qsizetype at;
        while ((at = t.indexOf(kind->Open)) >= 0) {
            out += t.left(at);
            // For "a@#n#@b" the marker opens at 1: out gets "a", rest is "n#@b", the close is
            // found at 1 and the marker is "n". The search then goes on in "b".
            const QString rest = t.mid(at + kind->Open.size());
            const qsizetype end = rest.indexOf(kind->Close);
            if (end < 0) {
                WriteDebugLog(kind->Unclosed + rest, QStringLiteral("Warning"));
                return out;
            }
            const QString marker = rest.left(end);
            if (kind->Condition) {
                if (!ParseCondition(marker)) {
                    WriteDebugLog(kind->Malformed + rest, QStringLiteral("Warning"));
                    return out;
                }
                if (EvaluateExpression(context, m_conditionExpression))
                    out += m_conditionText;
            } else {
                if (!ParseValueSpec(marker)) {
                    WriteDebugLog(kind->Malformed + rest, QStringLiteral("Warning"));
                    return out;
                }
                m_numericMarker = kind->Number;
                out += FormatMarkerValue(context);
            }
            t = rest.mid(end + kind->Close.size());
        }
        t = out + t;
    }
}

// Splits "(Count)text" into the expression "Count" and the text "text". The first closing
// parenthesis ends the expression, so an expression cannot contain one, while the text after it
// can. An empty expression is malformed.
bool TTextExport::ParseCondition(const QString &condition)
{
    if (!condition.startsWith(QLatin1Char('(')))
        return false;
    const qsizetype close = condition.indexOf(QLatin1Char(')'));
    if (close < 0)
        return false;
    m_conditionExpression = condition.mid(1, close - 1);
    m_conditionText = condition.mid(close + 1);
    return !m_conditionExpression.isEmpty();
}

// Evaluates strictly from left to right, with no precedence and no grouping. "A|B&C" is (A|B)&C:
// with A true and B and C false it goes true, true, false, where the usual precedence would give
// true.
bool TTextExport::EvaluateExpression(XmlNode context, const QString &expression)
{
    const QString s = expression.trimmed();
    bool result = false;
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < s.size() && s[i].isSpace())
            ++i;
    };
    const auto isOperator = [](QChar c) {
        return c == QLatin1Char('!') || c == QLatin1Char('|') || c == QLatin1Char('&');
    };
    try {
        while (i < s.size()) {
            // A null op marks a value without a joining operator, such as the first, which
            // replaces the result.
            QChar op;
            if (s[i] == QLatin1Char('|') || s[i] == QLatin1Char('&')) {
                op = s[i++];
                skipBlanks();
            }
            bool negate = false;
            if (i < s.size() && s[i] == QLatin1Char('!')) {
                negate = true;
                ++i;
                skipBlanks();
            }
            qsizetype j = i;
            while (j < s.size() && !isOperator(s[j]))
                ++j;
            const QString atom = s.mid(i, j - i).trimmed();
            i = j;
            // Each value is worked out even when the result is already decided, so a later path
            // that names an element holding elements still stops the evaluation.
            bool value = EvaluateAtom(context, atom);
            if (negate)
                value = !value;
            if (op == QLatin1Char('|'))
                result = result || value;
            else if (op == QLatin1Char('&'))
                result = result && value;
            else
                result = value;
        }
    } catch (const ElementHasNoText &) {
        // The result so far counts.
    }
    return result;
}

// "Type=3" compares the text exactly, and blanks beside the equals sign belong to the path and the
// value. Without a value to compare, an atom is true when its text is neither empty nor "0"; "0.0"
// therefore counts as true.
bool TTextExport::EvaluateAtom(XmlNode context, const QString &atom)
{
    const qsizetype eq = atom.indexOf(QLatin1Char('='));
    if (eq >= 0 && eq + 1 < atom.size())
        return ResolvePath(atom.left(eq), context) == atom.mid(eq + 1);
    const QString value = ResolvePath(eq >= 0 ? atom.left(eq) : atom, context);
    return !value.isEmpty() && value != QStringLiteral("0");
}

namespace {

// Takes the first part between open and the first close after it out of the
// text; false, leaving the text, when there is none.
bool TextExportTakeEnclosed(QString &text, QChar open, QChar close, QString &part)
{
    const qsizetype from = text.indexOf(open);
    if (from < 0)
        return false;
    const qsizetype to = text.indexOf(close, from + 1);
    if (to < 0)
        return false;
    // For "{10}Length" from is 0 and to is 3, so part becomes "10" and the text "Length".
    part = text.mid(from + 1, to - from - 1);
    text.remove(from, to - from + 1);
    return true;
}

// Accepts one to three digits, so toInt cannot overflow; "25" gives 18, while "1234" or an empty
// text is refused and leaves value as it was.
bool TextExportDecimal(const QString &text, int &value)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{1,3}$"));
    if (!digits.match(text).hasMatch())
        return false;
    // Beyond 18 digits a single-precision number has nothing more to show.
    value = qMin(text.toInt(), 18);
    return true;
}

} // namespace

// Fills the format members for one marker and leaves the path as what remains once the bracketed
// parts are taken out. "{10}[.1]Length" gives factor 10, precision 5, one decimal and the path
// "Length". False means a malformed part or an empty path.
bool TTextExport::ParseValueSpec(const QString &valueFormat)
{
    // The members still hold the previous marker's settings, so all of them are reset before
    // parsing.
    m_formatKind = 2;
    m_precision = 5;
    m_decimals = 0;
    m_factor = 1;
    m_keyPrefix.clear();
    QString rest = valueFormat;
    QString part;
    if (TextExportTakeEnclosed(rest, QLatin1Char('{'), QLatin1Char('}'), part)) {
        try {
            m_factor = ParseValue(part, PV_ANY, false);
        } catch (const Exception &) {
            return false;
        }
    }
    if (TextExportTakeEnclosed(rest, QLatin1Char('['), QLatin1Char(']'), part)) {
        const qsizetype dot = part.indexOf(QLatin1Char('.'));
        // Without a dot the number is a precision and selects the general format, as in "[4]".
        // With a dot, as in "[6.2]", it is precision and decimals in fixed format; the precision
        // may be left out, the decimals may not.
        if (dot < 0) {
            if (!TextExportDecimal(part, m_precision) || m_precision < 1)
                return false;
            m_formatKind = 0;
        } else {
            const QString precision = part.left(dot);
            if (!precision.isEmpty() && (!TextExportDecimal(precision, m_precision) || m_precision < 1))
                return false;
            if (!TextExportDecimal(part.mid(dot + 1), m_decimals))
                return false;
        }
    }
    if (TextExportTakeEnclosed(rest, QLatin1Char('('), QLatin1Char(')'), part))
        m_keyPrefix = part;
    m_valuePath = rest;
    return !m_valuePath.isEmpty();
}

// Depends on the members set by ParseValueSpec and on m_numericMarker. An unresolved path, an
// empty value or an element holding elements gives an empty text.
QString TTextExport::FormatMarkerValue(XmlNode context)
{
    QString value;
    try {
        value = ResolvePath(m_valuePath, context);
    } catch (const ElementHasNoText &) {
        return {};
    }
    if (value.isEmpty())
        return {};
    // A text marker uses neither factor nor format. With a prefix the value completes a language
    // key: prefix "KIND" and value "2" look up "KIND2". A number marker ignores the prefix.
    if (!m_numericMarker)
        return m_keyPrefix.isEmpty() ? value : Languages().GetLanguageText(m_keyPrefix + value);
    float v = 0;
    try {
        v = ParseValue(value, PV_ANY, false);
    } catch (const Exception &) {
        // Not a number: the marker gives nothing.
        return {};
    }
    v *= m_factor;
    // In the user's own decimal separator.
    return m_formatKind == 0 ? UserFloatToStrF(v, ffGeneral, m_precision, 0)
                             : UserFloatToStrF(v, ffFixed, m_precision, m_decimals);
}

// Steps are separated by dots: "Parent.Size.Width" goes up one element, into Size, and reads the
// text of Width. A step that leads nowhere gives an empty text, as does an empty context.
QString TTextExport::ResolvePath(const QString &path, XmlNode context)
{
    if (!context)
        return {};
    const QStringList steps = path.split(QLatin1Char('.'));
    XmlNode at = context;
    // The last step is left out, as it may be an attribute or "this". "Parent" is recognised only
    // here; as the last step it is looked up as a child of that name.
    for (qsizetype i = 0; i + 1 < steps.size(); ++i) {
        at = steps[i].compare(QStringLiteral("Parent"), Qt::CaseInsensitive) == 0 ? at.Parent()
                                                                                    : at.ChildElement(steps[i]);
        if (!at)
            return {};
    }
    const QString &last = steps.last();
    // A last step such as ":id" reads the attribute id of the element reached so far. As the path
    // is split at dots, an attribute name containing one cannot be addressed.
    if (last.startsWith(QLatin1Char(':')))
        return at.Attribute(last.mid(1));
    if (last != QStringLiteral("this")) {
        at = at.ChildElement(last);
        if (!at)
            return {};
    }
    // Thrown rather than returned as empty because the callers differ: a value marker gives
    // nothing, while a condition stops with its result so far.
    if (at.FirstChildElement())
        throw ElementHasNoText{};
    return at.Text();
}

// Keeps the index of each file entry beside its name, since Extract takes the index. The opened
// archive stays in m_archive for the later reads.
bool TTextExport::ListArchive(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_archive = std::make_unique<TZipArchive>();
    if (!m_archive->Open(file.readAll()))
        return false;
    for (qsizetype i = 0; i < m_archive->Count(); ++i)
        if (!m_archive->Entry(i).IsFolder)
            m_entryIndexes.emplace_back(m_archive->Entry(i).Name, i);
    return true;
}

bool TTextExport::ReadArchiveEntry(const QString &name, QByteArray &bytes)
{
    QString wanted = name;
    wanted.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Names are compared with case. Only the wanted name has its backslashes changed, and of
    // several entries with the same name the first is taken.
    for (const auto &[entry, index] : m_entryIndexes) {
        if (entry != wanted)
            continue;
        // The size the directory states is not trusted: the entry is read
        // to its end, up to the limit.
        std::optional<QByteArray> read = m_archive->Extract(index, TextExportReadLimit);
        if (!read)
            return false;
        bytes = std::move(*read);
        return true;
    }
    return false;
}

// Reached only when the whole control document was walked. Skipped items are reported first, even
// when there is no text to save; cancelling or a refused file name leaves m_resultFile empty.
void TTextExport::Save()
{
    // The walk is over; what follows is for the user, in the language of
    // the windows.
    m_documentOutput.reset();
    if (!m_skipped.isEmpty())
        ShowMessageBox(m_host.Owner(),
                       SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_TEXTEXPORTSKIPPED")),
                                  {m_skipped.join(QStringLiteral(", "))}),
                       MB_ICONEXCLAMATION | MB_OK);
    if (m_output.isEmpty()) {
        ShowMessageBox(m_host.Owner(), Languages().TextOrKey(QStringLiteral("IDS_TEXTEXPORTEMPTY")),
                       MB_ICONINFORMATION | MB_OK);
        return;
    }
    QString fileName;
    if (!m_host.ChooseResultFile(fileName) || fileName.isEmpty())
        return;
    // A text written over a project file would destroy the project.
    if (!CheckNotProjectFileName(fileName))
        return;
    // Inline texts and inserted values can bring line ends of their own, so the whole output is
    // brought to CR LF once more.
    const QString text = JoinedWithCrLf(TextExportLines(m_output));
    const QByteArray bytes = m_utf8Result ? text.toUtf8() : CodePage::Encode(CodePage::Ansi, text);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves an existing file as it was. A short write counts as a failure too.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        ShowMessageBox(m_host.Owner(),
                       SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_TEXTEXPORTWRITEERROR")),
                                  {fileName, file.errorString()}),
                       MB_ICONSTOP | MB_OK);
        return;
    }
    // Set only after the commit has succeeded, so a name here means the file was written
    // completely.
    m_resultFile = fileName;
}
