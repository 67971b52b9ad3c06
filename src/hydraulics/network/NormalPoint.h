#pragma once

#include "ConnectionPoint.h"

#include "core/DBItem.h"

#include <array>

class PointResistDBItem;
class TDataModuleForm;
class TPrintfStringStream;
struct TListHeaderFormatCol;

// The report lines of a network point: plain text 3600 + n, RTF 3610 + n.
enum NormalPointReportEntries { NormalPointReportPlain = 3600, NormalPointReportRtf = 3610 };

// A node of a network where pipe sections meet, with the fitting that sits
// there (a narrowing, a T, a Y, a cross or a distributor) from the fitting
// catalogue. Sections find the point by its own connection name.
class TNormalPoint : public DBItem {
public:
    static constexpr qint16 CurrentVersion = 52;
    static constexpr qint16 FirstVersion = 50;

    TNormalPoint();
    TNormalPoint(const TNormalPoint &other) = default;
    TNormalPoint &operator=(const TNormalPoint &other) = default;

    // [0] the point's own connection name; [1] the other point that the
    // side leg of a T or cross, or a distributor's third branch, leads to.
    std::array<TConnectionPoint, 2> ConnectionPoint;
    // The fitting's catalogue item; empty: no fitting.
    QString Type;
    // The chosen size (empty: automatic) and the one the network proposed.
    QString Size;
    QString RecommendedSize;
    qint16 Listing = 1;
    qint16 MainGroup = 0;
    // A distributor's connection mode (IDS_DEALERMODES+n).
    qint16 DealerMode = 0;
    float Pressure = 0;
    // The texts of the path macros of the connection names; not stored.
    QString PathName;
    QString PartPathName;

    bool Load(MyMemoryStream &stream, qint16 version) override;
    bool Save(MyMemoryStream &stream, bool writeVersion) override;
    // Outside a network calculation the first connection point takes the
    // item's name first; the dialog edits a copy.
    bool Modify(QObject *owner) override;
    void FillListItem(TListItem &row, const TListHeaderFormat *format) override;
    bool CopyToClipboard(TClipboardStream &clip, QObject *owner) override;
    void SetNetworkNames(const QString &fullPath, const QString &path) override;
    void CollectUsedMaterials(TUsedMaterial &used) override;
    void WriteXML(XmlNode parent, const QString &path) override;
    bool ReadXML(XmlNode node, QString &path) override;
    // The point's own connection name follows its item name.
    void ResolveNameMacros() override;
    // The fitting's type and size by the rules (kind 14, or 15 for an
    // automatic size); the mapping's result.
    bool ChangeHydraulics(const HydraulicChangeRules &rules, int flags, int replace) override;

    // Column 0 the name, 1 the fitting's full name, 2 its type, 3 the chosen
    // size (the automatic text when empty), 4 the proposed size.
    QString GetColumnText(const TListHeaderFormatCol &column) const;
    // Size, or the proposed one while none is chosen.
    QString SizeInUse() const { return Size.isEmpty() ? RecommendedSize : Size; }
    // The fitting's full name for the size in use; from the type and size
    // when the catalogue lacks the item, empty without a type.
    QString GetFullName() const;
    // The connection names with their path macros expanded.
    QString GetCreatedName() const;
    QString GetOtherCreatedName() const;
    // A point has nothing of its own to calculate; callers that bring a point
    // up to date still call it.
    bool Calculate() { return true; }
    void WriteDescription(TPrintfStringStream &stream, bool rtf) const;
    void WriteRTFEscaped(TPrintfStringStream &stream);

    // An old project's points are named after their first connection point.
    static void ConvertOldProjectItems(TDataModuleForm &container);

    friend bool operator==(const TNormalPoint &a, const TNormalPoint &b);

private:
    const PointResistDBItem *Fitting() const;
    // The caption of the other point, empty when the fitting has none.
    QString OtherPointCaption(const PointResistDBItem &fitting) const;
};

void RegisterNormalPointReportTexts();
