#pragma once

#include "NetworkElement.h"

class TDataModuleForm;
class TPrintfStringStream;
class TProjektOptions;

// The report lines of a pipe section: plain text 3410 + n, RTF 3420 + n.
enum NormalSectionReportEntries { NormalSectionReportPlain = 3410, NormalSectionReportRtf = 3420 };

// The bulk-change code that sets a section's pipe length.
constexpr qint16 SectionLengthChange = 26;

// One pipe section of a network: the pipe between two nodes with its valve,
// insulation and fittings, all in its hydraulic data. Its name is the two
// node names joined by the section separator. The network graph loads
// sections, so the item lives with the network rather than with its dialog.
class TNormalSection : public THydraulicElement {
public:
    static constexpr qint16 CurrentVersion = 54;
    static constexpr qint16 FirstVersion = 50;

    // The pipe-section defaults of the project options (none without them).
    explicit TNormalSection(const TProjektOptions *options = nullptr);
    TNormalSection(const TNormalSection &other) = default;
    TNormalSection &operator=(const TNormalSection &other) = default;

    // Stored and copied; its bits carry no meaning here.
    qint16 Flags = 0;

    bool Modify(QObject *owner) override;
    bool CopyToClipboard(TClipboardStream &clip, QObject *owner) override;
    void WriteXML(XmlNode parent, const QString &path) override;
    bool ReadXML(XmlNode node, QString &path) override;
    // Code 26 sets the pipe length (the last one wins); true, after the
    // section is calculated again, when one was applied.
    bool GeneralChange(const QList<GeneralChangeItem> &changes) override;

    // All four steps of the element calculation.
    bool Calculate(HydraulicCalcContext &context);
    // Name, heating power and mass flow.
    void WriteReport(TPrintfStringStream &stream, bool rtf) const;
    void PrintRTF(TPrintfStringStream &stream) const { WriteReport(stream, true); }

    // An old project's sections are named after their nodes.
    static void RenameAllByNodes(TDataModuleForm &container);

    friend bool operator==(const TNormalSection &a, const TNormalSection &b);
    // A section's name is shown as it stands.
    QString ListName() const override { return GetName(); }

protected:
    RecordForm Form() const override { return {FirstVersion, CurrentVersion, "Section"}; }
    // Record versions 50 to 54 hold hydraulic versions 256 to 260.
    qint16 HydraulicVersion(qint16 version) const override
    {
        return qint16(version - FirstVersion + THydraulic::FirstVersion);
    }
    void ReadFields(MyMemoryStream &stream, qint16 version) override;
    void WriteFields(MyMemoryStream &stream) const override;
    // A section's connection names expand no item macros.
    QString MacroItemName() const override { return QString(); }
};

void RegisterNormalSectionReportTexts();
