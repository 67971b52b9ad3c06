#pragma once

#include "reports/Report.h"

#include "model/fabric/Panel.h"
#include "model/fabric/reports/PanelSheet.h"
#include "storage/ProjectContext.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

class Building;
class TAirCanal;
class TEnergyItem;
class BuildingsTable;
class TPhotoAlbumItem;
struct TCategoryScale;

// What the certificate documents share: the opening band (the head with
// what could not be computed, the class scale, the text below it, what
// follows on a fresh page), the structure sheets of the chosen structures,
// the energy systems' sections with their diagrams and the duct tables'
// steps, the tables of the closing sections, the photos, the bands' order,
// and the layouts of the tables (the fixed ones of the string table when the
// option for predefined tables is on, else the user's column order). A
// document gives its sections' texts, its scale and its closing band's
// steps.
class TCertificateReportBase : public TBReport {
public:
    // The steps of the document's closing band that the shared parts go to.
    struct TClosingSteps {
        int Systems;
        int AiringDuctsTitle;
        int CoolingDuctsTitle;
        int Photos;
        int End;
    };

    // The building must outlive the document.
    TCertificateReportBase(Building &building, const BuildingsTable *buildings, std::vector<Reference> structures,
                           TDataModuleForm *container, const TMarginsMM &marginsMM, const TClosingSteps &steps);
    ~TCertificateReportBase() override;

    int PrintSection(int kind, TRect &rect) override;
    int WriteRTFSection(int kind, TClipboardStream &target) override;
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
    // The document's calculation and what it lacks, once before its first
    // band.
    virtual void Open() = 0;
    // The opening band's sections of text: 0 the head, 1 the text below the
    // scale.
    virtual void WriteOpeningSection(int section, TPrintfStringStream &stream) = 0;
    // Whether the opening band has the scale (and the text below it); the
    // scale; the scale on the page with its markers and the photo beside it;
    // the scale as the RTF document's picture with the classes' names.
    virtual bool HasScale() const = 0;
    virtual TCategoryScale OpeningScale() const = 0;
    virtual int PrintOpeningScale(TRect &rect) = 0;
    virtual QByteArray OpeningScalePicture(const TCategoryScale &scale, const QStringList &names) const = 0;
    // After the text below the scale on the page.
    virtual void ScaleTextPrinted(TRect &rect) { (void)rect; }
    // Whether the document has a closing band, and the band.
    virtual bool HasClosing() const { return true; }
    virtual int PrintClosing(TRect &rect) = 0;
    virtual void WriteClosing(TClipboardStream &target) = 0;
    // The closing band's steps: the current one entered, skipping what has
    // nothing to show (false at the end); the next one entered. The photo
    // album (a certificate's, while photos are left) and the end are
    // entered here, the document's own steps by EnterOwnStep: true when the
    // step stands, false when it moved on to another.
    bool EnterClosingStep();
    virtual bool EnterOwnStep() = 0;
    virtual void NextClosingStep(bool advance) = 0;
    // The systems' variant, and the name of the building the current system
    // comes from (none: the document's own).
    virtual int SystemVariant() const { return 0; }
    virtual QString SystemOwnerName() const { return {}; }

    static bool ColourPrinting();
    // The names of the scale's classes in the document language.
    static QStringList ScaleClassNames(const TCategoryScale &scale);

    // The closing band's start: false when it is done (and, for the RTF
    // document, which has no photo pages, when only those are left).
    bool StartClosing();
    bool StartRtfClosing();
    // The current system and its ducts (a ventilation or cooling system's;
    // null for another kind).
    TEnergyItem *CurrentSystem() const;
    const QList<TAirCanal> *CurrentDucts() const;
    // The current part of the system's report into the internal stream.
    void PrepareSystem();
    // The part on the page (its diagram beside the part that leaves the
    // counter at 2), and in RTF (the picture after the part that leaves it
    // at 1); then what follows it.
    int PrintSystem(TRect &rect);
    void WriteSystem(TClipboardStream &target);
    // After a system's part: its duct table (ventilation and cooling), its
    // next part (heating, hot water and production write three), else the
    // next system.
    void SystemWritten();
    void NextSystem();
    // The photo album's step on the page; the band is done after the last
    // photo.
    int PrintPhotos(TRect &rect);
    // A text step of the closing band on the page; after the last one the
    // declaration's signature, when printed.
    int PrintClosingText(TRect &rect, bool last);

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


    Building &m_building;
    const BuildingsTable *m_buildings = nullptr;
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
    // The closing band: its step, whether the step's text is prepared,
    // whether the band is done, the row of the table being output, the
    // system and its part.
    int m_closingStep = -1;
    bool m_closingPrepared = false;
    bool m_closingDone = false;
    int m_row = 0;
    qint16 m_systemIndex = 0;
    qint16 m_systemPart = 0;

private:
    void EnsureOpened();
    void PrepareOpening(int step);
    int PrintOpening(TRect &rect);
    void WriteOpening(TClipboardStream &target);

    TClosingSteps m_steps;
    bool m_opened = false;
    int m_openingStep = 0;
    bool m_openingPrepared = false;
    // The scale was printed: what follows starts on a fresh page.
    bool m_pageBreakRequest = false;
    bool m_signatureDrawn = false;
};
