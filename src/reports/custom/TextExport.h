#pragma once

#include "core/DBItem.h"
#include "platform/Xml.h"

class TZipArchive;

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class QObject;
class QTemporaryDir;
class TDataModuleForm;
class TProjektData;
class TProjektOptions;
class DocumentOutputScope;

// The custom report: a control document ("Report") says which parts of the
// project to walk ("Enumeration") and what text to write for each ("Print");
// the text comes from templates whose markers are filled from the project's
// native XML form. The result is one text file of the user's own design.

// The open project the report is made of; members may be null (no project:
// the enumerations walk nothing).
struct TextExportProject {
    TDataModuleForm *Project = nullptr;
    const TProjektData *Data = nullptr;
    const TProjektOptions *Options = nullptr;
};

// What the report asks of the windows around it.
class TextExportHost {
public:
    virtual ~TextExportHost() = default;
    // The owner of the report's message boxes.
    virtual QObject *Owner() { return nullptr; }
    // The archive's file chooser over its ".xml" entries; false on cancel.
    virtual bool ChooseControlEntry(const QStringList &entries, QString &chosen) = 0;
    // The item-selection tree of a kind; false on cancel. The references
    // carry name and group, in the tree's order.
    virtual bool SelectItems(qint16 factoryType, qint16 itemType, qint16 groupType, QList<Reference> &chosen) = 0;
    // Appends one "Kalvend32Network" per network of the project.
    virtual void WriteNetworks(TDataModuleForm &project, XmlNode root) = 0;
    // The save dialog of the result; false on cancel.
    virtual bool ChooseResultFile(QString &fileName) = 0;
    // Where the run makes its private folder for the project export.
    virtual QString TemporaryFolder();
};

// One run of the report. The constructor does all the work: it reads the
// control file (a plain XML file, or a ZIP archive holding the control
// document and its templates), walks the project, and offers the text for
// saving. A control document that does not parse, names an element the
// report does not know, names a template it cannot read or outside its
// folder, or whose expansion never ends is answered with a message naming
// its line, and nothing is saved.
class TTextExport {
public:
    TTextExport(const QString &controlFile, bool documentLanguage, const TextExportProject &project,
                TextExportHost &host);
    ~TTextExport();
    TTextExport(const TTextExport &) = delete;
    TTextExport &operator=(const TTextExport &) = delete;

    // The text produced (also when it was not saved).
    const QString &Output() const { return m_output; }
    // The message of a refused run; empty when the run went through.
    const QString &Error() const { return m_error; }
    // The file the result went to; empty when nothing was saved.
    const QString &ResultFile() const { return m_resultFile; }

    // Expands a template in the context element (exposed for the tests of
    // the markers); raises Loop when the expansion does not end.
    QString ExpandTemplate(QString text, XmlNode context);

    // An expansion that never ends: every pass inserts new markers.
    struct Loop {};

    // The number of expansion passes after which a template counts as looping.
    static constexpr int MaxPasses = 100;
    // A template grown past this many characters counts as looping too.
    static constexpr qsizetype MaxTextSize = qsizetype(16) << 20;

private:
    // A refused run: the line of the control document (0: none) and the
    // message's key and arguments, made into text once the document
    // language is off again.
    struct Failure {
        long Line;
        QString Key;
        QList<QString> Args;
    };

    void Run();
    bool LoadControl(XmlDocument &control);
    void RunBody(XmlNode parent, XmlNode context);
    void Enumerate(XmlNode enumeration, XmlNode context);
    void ExportItem(qint16 groupType, qint16 factoryType, const QString &name, qint32 id, qint32 group,
                    XmlNode enumeration);
    void WalkExportFile(XmlNode enumeration);
    void SaveExportDocument(const XmlDocument &document, XmlNode at);
    void Print(XmlNode print, XmlNode context);
    QString ReadTemplate(XmlNode print, const QString &name);
    bool ParseCondition(const QString &condition);
    bool EvaluateExpression(XmlNode context, const QString &expression);
    bool EvaluateAtom(XmlNode context, const QString &atom);
    bool ParseValueSpec(const QString &valueFormat);
    QString FormatMarkerValue(XmlNode context);
    QString ResolvePath(const QString &path, XmlNode context);
    bool ListArchive(const QString &fileName);
    bool ReadArchiveEntry(const QString &name, QByteArray &bytes);
    void Save();
    [[noreturn]] void Fail(XmlNode at, const QString &key, const QList<QString> &args = {});

    TextExportProject m_project;
    TextExportHost &m_host;
    std::unique_ptr<DocumentOutputScope> m_documentOutput;

    QString m_output;
    QString m_controlFile;
    QString m_controlFolder;
    QString m_exportFile;
    std::unique_ptr<QTemporaryDir> m_exportFolder;
    bool m_archiveMode = false;
    std::unique_ptr<TZipArchive> m_archive;
    // The archive's files (not its folders) by name, with their places.
    std::vector<std::pair<QString, qsizetype>> m_entryIndexes;
    bool m_utf8Result = false;

    QString m_conditionExpression;
    QString m_conditionText;
    bool m_numericMarker = false;
    QString m_valuePath;
    int m_formatKind = 2;
    int m_precision = 5;
    int m_decimals = 0;
    float m_factor = 1;
    QString m_keyPrefix;

    QString m_error;
    QString m_resultFile;
    QStringList m_skipped;
};
