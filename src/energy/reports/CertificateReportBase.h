#pragma once

#include "reports/Report.h"

#include "model/fabric/Panel.h"
#include "model/fabric/reports/PanelSheet.h"
#include "storage/ProjectContext.h"

#include <QStringList>

#include <functional>
#include <memory>

class Building;
class TEnergyItem;
class BuildingsTable;
class TPhotoAlbumItem;
struct TCategoryScale;

// What the certificate documents share: the structure sheets of the chosen
// structures, the tables of the closing sections, the photos, the list of
// what could not be computed, and the layouts of the tables (the fixed ones
// of the string table when the option for predefined tables is on, else the
// user's column order).
class TCertificateReportBase : public TBReport {
public:
    TCertificateReportBase(std::vector<Reference> structures, TDataModuleForm *container, const TMarginsMM &marginsMM);
    ~TCertificateReportBase() override;

    DBItem *GetItem(bool renew) override;
    QString RtfHeaderName() const override;
    // Solar gains, summer loads and energy figures come from the climate year.
    bool UsesClimate() const override { return true; }

    // What the document could not compute, said on its page.
    const QStringList &Gaps() const { return m_gaps; }

    // The building and the buildings table of a document made outside the
    // certificate wizard (the print dialog's), held for its lifetime.
    std::unique_ptr<Building> OwnedBuilding;
    std::unique_ptr<BuildingsTable> OwnedBuildings;

    TListHeaderFormat LayerColumns;
    TListHeaderFormat BridgeColumns;

protected:
    // The structure band: one sheet step a call.
    int PrintStructure(TRect &rect);
    void WriteStructure(TClipboardStream &target);

    // A layout from the title resources, with the fixed layout text (empty:
    // none) or the user's stored order.
    static void LoadLayout(TListHeaderFormat &format, const QString &title, const QString &orderName,
                           const QString &fixedLayout);

    // A table's title step on the page: before its first row the heading in
    // the internal stream and the titles must fit with keepRows further
    // lines, else the page is full; then the heading and the titles.
    int PrintTableTitle(TRect &rect, TListHeaderFormat &format, int row, int keepRows);
    // One row on the page, or false when the page is full.
    bool PrintRow(TListHeaderFormat &format, TRect &rect, const std::function<QString(const TListHeaderFormatCol &)> &text);
    // The heading in the internal stream and the table's RTF title row.
    void WriteTableTitle(TListHeaderFormat &format, TClipboardStream &target);

    // Prepares the internal stream: emptied, filled, rewound.
    void Prepare(const std::function<void(TPrintfStringStream &)> &write);

    // The missing data said as a block of the page: its heading and one line
    // a gap.
    void AddGap(const QString &text);
    void WriteGaps(TPrintfStringStream &stream) const;

    // A photo file in a box (its aspect kept: as wide as the box when
    // wider than it, else as high), with its right edge, or its centre, where
    // the caller puts it. A missing or unreadable file is told to the user
    // and leaves the place empty; an empty name draws nothing.
    enum PhotoPlace { RightEdge, Centred };
    void DrawPhoto(const QString &fileName, int x, int top, int maxWidth, int maxHeight, PhotoPlace place);
    QString ProjectFilePath(const QString &fileName) const;

    // The photo album on pages of 2, 4 or 6 photos (by the album's page
    // layout), each with its caption. False until the last photo is out.
    int PrintAlbumPhoto(TRect &rect, const Building &building);
    bool AlbumDone(const Building &building) const;

    // A heating, hot-water or production system's diagram beside the text
    // just printed: a box 95 mm wide and 60 mm high at the right margin, its
    // top 60 mm (heating) or 70 mm (the others) above the current top, never
    // above the page's first line. In RTF the picture follows the text.
    // Nothing is drawn for a system without a diagram.
    void DrawSystemDiagram(const TRect &rect, const TEnergyItem &item, const Building &building);
    void AddSystemDiagram(TClipboardStream &target, const TEnergyItem &item, const Building &building);

    // The legend of the scale (one line a class name) and the bars beside
    // it: the page must hold 10 mm a class. The origin and the bar height
    // come back for the markers. With namesInBands each bar stands beside
    // its name on every page (the PDF page otherwise draws the bars half a
    // bar higher) and a class without length gets a band of its own.
    int PrintScale(TRect &rect, const TCategoryScale &scale, float divisor, int &x0, int &y0, int &barHeight,
                   std::vector<int> &lengths,
                   bool namesInBands = false);

    // The structures' references, the base's item list.
    std::vector<Reference> m_structures;
    ProjectContext m_context;
    std::unique_ptr<Panel> m_panel;
    TPanelSheet m_sheet;
    QStringList m_gaps;
    // The album's next photo and whether a new page comes first.
    int m_photo = 0;
    bool m_photoPageBreak = true;
    QRect m_albumArea;
};
