#pragma once

#include "Hydraulic.h"

#include "core/DBItem.h"

class TDataModuleForm;
class TPrintfStringStream;
class TProjektOptions;
struct TListHeaderFormatCol;
struct HydraulicCalcContext;

// The report lines of a pipe section: plain text 3410 + n, RTF 3420 + n.
enum NormalSectionReportEntries { NormalSectionReportPlain = 3410, NormalSectionReportRtf = 3420 };

// The bulk-change code that sets a section's pipe length.
constexpr qint16 SectionLengthChange = 26;

// One pipe section of a network: the pipe between two nodes with its valve,
// insulation and fittings, all in its hydraulic data. Its name is the two
// node names joined by the section separator. The network graph loads
// sections, so the item lives with the network rather than with its dialog.
class TNormalSection : public DBItem {
public:
    static constexpr qint16 CurrentVersion = 54;
    static constexpr qint16 FirstVersion = 50;

    // The pipe-section defaults of the project options (none without them).
    explicit TNormalSection(const TProjektOptions *options = nullptr);
    TNormalSection(const TNormalSection &other) = default;
    TNormalSection &operator=(const TNormalSection &other) = default;

    // Stored and copied; its bits carry no meaning here.
    qint16 Flags = 0;
    THydraulic Hydraulic;

    bool Load(MyMemoryStream &stream, qint16 version) override;
    bool Save(MyMemoryStream &stream, bool writeVersion) override;
    bool Modify(QObject *owner) override;
    void FillListItem(TListItem &row, const TListHeaderFormat *format) override;
    bool CopyToClipboard(TClipboardStream &clip, QObject *owner) override;
    void SetNetworkNames(const QString &fullPath, const QString &path) override;
    void CollectUsedMaterials(TUsedMaterial &used) override;
    void WriteXML(XmlNode parent, const QString &path) override;
    bool ReadXML(XmlNode node, QString &path) override;
    // The node names out of the section's name.
    void ResolveNameMacros() override;
    HydraulicData *GetHydraulic() override { return &Hydraulic; }
    // Code 26 sets the pipe length (the last one wins); true, after the
    // section is calculated again, when one was applied.
    bool GeneralChange(const QList<GeneralChangeItem> &changes) override;

    // All four steps of the element calculation.
    bool Calculate(HydraulicCalcContext &context);
    QString GetColumnText(const TListHeaderFormatCol &column, const HydraulicCalcContext &context);
    // Name, heating power and mass flow.
    void WriteReport(TPrintfStringStream &stream, bool rtf) const;
    void PrintRTF(TPrintfStringStream &stream) const { WriteReport(stream, true); }

    // An old project's sections are named after their nodes.
    static void RenameAllByNodes(TDataModuleForm &container);

    friend bool operator==(const TNormalSection &a, const TNormalSection &b);
};

void RegisterNormalSectionReportTexts();
