/*
 * Prints the certificate of a whole building, or writes it as RTF, as a chain of numbered steps
 * shared with the base class. Open calculates the building, fills the rows of the envelope and
 * heat-mass tables and notes the gaps; the opening methods then draw the scale from the stored
 * class and value. In the closing part EnterOwnStep passes over steps with nothing to show,
 * PrintClosing or WriteClosing puts out a title, a row or a text, and NextClosingStep moves on.
 * The row counters are members, so a table broken by a full page resumes at the row that did not
 * fit.
 */
#include "ETReport.h"

#include "CategoryScaleDrawing.h"

#include "core/ClipboardStream.h"
#include "core/ColorTags.h"
#include "core/SafeFormat.h"
#include "core/Languages.h"
#include "energy/certificate/CategoryScale.h"
#include "energy/systems/AirCanal.h"
#include "energy/systems/BuildingSystemBridge.h"
#include "energy/systems/EnergyConsumption.h"
#include "energy/systems/EnergyItem.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingsTable.h"
#include "model/buildings/CertificateSections.h"
#include "reports/PrintingOptions.h"
#include "storage/DataModuleForm.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektOptions.h"

#include <algorithm>

namespace {

// The closing band's steps.
enum : int {
    // A table's row step stands directly after its title step: ++m_closingStep leads from one to
    // the other, and the duct rows go back with m_closingStep - 1. The parts' input steps stand
    // out of reading order: EnterOwnStep jumps to them from TextPart3, and NextClosingStep leads
    // back to TextPart4.
    EnvelopeTitle = 0, EnvelopeRows, HeatMassHead, HeatMassRows, TextPart2, TextPart3, TextPart4, SubBuildingsTitle,
    SubBuildingsRows, TextPart5, Systems, TextPart6, TextPart7, ConsumptionTitle, ConsumptionRows, TextPart8, Photos,
    AiringDuctsTitle, AiringDuctsRows, CoolingDuctsTitle, CoolingDuctsRows, PartsInputTitle, PartsInputRows, ClosingEnd
};

// The certificate's table layouts when the predefined tables are asked for.
const char *const LayersLayout =
    "0,26,1,2,12,3,4,5,10,7,6,13,14,15,16,17,18,19,20,21,22,23,24,25;0=50lls;26=5cci;1=10cr4.3g;2=10cr4.3F;"
    "12=11cr4.3F;3=12cr4.4F;4=-14cr5.3G;5=-14cr5.3G;10=-6cr5.3G;6=10cr4.2F;7=10cr4.0F;13=-10ccs;14=-10cr5.3g;"
    "15=-10cr5.3g;16=-10cr5.3g;17=-10cr5.3g;18=-10cr5.3g;19=-10cr5.3g;20=-12cr5.3g;21=-12cr5.3G;22=-12cr5.3G;"
    "23=-12crs;24=-12cr5.3G;25=-12cr5.3G";
const char *const BridgesLayout = "0,1,2,3,4;0=30lls;1=30lls;2=18cr3.3g;3=18cr3.3g;4=12cr3.3g";
const char *const InputLayout =
    "0,1,2,3,4,5,7,8,11;0=35lls;1=30lls;2=8cr5.1f;3=10cr5.1F;4=12cr5.1F;5=12cr5.1f;7=8cr5.0f;8=8cr5.1f;11=8cr5.1f";
const char *const DuctsLayout = "0,1,10,2,3,4,5,8,9,6,7;0=16lls;1=8cr5.0F;10=10cr5.3F;2=8cr5.3g;3=-8cr5.3g;4=6cr5.0f;"
                                "5=6cr5.0f;8=10cr5.3F;9=10cr5.3F;6=10cr3.1g;7=12cr5.3g";
const char *const EnergeticLayout =
    "0,15,1,2,3,11,4,9,10,12,5,6,7,16,8,13,14;0=35lls;1=10ccs;15=-15cls;2=13ccs;3=10cr3.3g;11=10cr3.3g;4=9cr5.1F;"
    "9=10cr3.3g;10=8cr5.1F;12=11cr5.1f;5=9cr5.1F;6=-8cr5.0F;7=10cr5.1F;8=-8cr5.0F;13=-10cr5.1F;14=-10cr5.1F;"
    "16=-10cr5.1F;";
const char *const ConsumptionLayout = "0,1,2,3,4,5,8,6,9,7;0=35lls;1=12cr5.2F;2=8cr5.2F;3=12cr5.2F;4=10cr5.0F;"
                                      "5=12cr5.2F;8=16cr5.0F;6=18cr8.1F;9=-14cr5.1F;7=-12cr6.2F";

} // namespace

// The numbers in braces tell the base class where this report keeps the steps both work with:
// systems, the two duct tables, photos and the end. Their order in the list matters.
TETReport::TETReport(Building &building, const BuildingsTable *buildings, std::vector<Reference> structures,
                     TDataModuleForm *container, const TMarginsMM &marginsMM)
    : TCertificateReportBase(building, buildings, std::move(structures), container, marginsMM,
                             {Systems, AiringDuctsTitle, CoolingDuctsTitle, Photos, ClosingEnd})
{
    LoadLayout(LayerColumns, QStringLiteral("PanelLayersTitle"), QStringLiteral("LayerTableReport2"),
               QString::fromLatin1(LayersLayout));
    LoadLayout(BridgeColumns, QStringLiteral("ThermalBridgeCorrections"), QStringLiteral("ThermalBridgeCorrectionsReport2"),
               QString::fromLatin1(BridgesLayout));
    LoadLayout(InputColumns, QStringLiteral("ETInputTitle"), QStringLiteral("ETInputTitleReport"),
               QString::fromLatin1(InputLayout));
    LoadLayout(SubBuildingColumns, QStringLiteral("SubBuildingsTableTitle"), QStringLiteral("SubBuildingsTableTitleReport"),
               QStringLiteral("0"));
    LoadLayout(DuctColumns, QStringLiteral("AirCanalTitle"), QStringLiteral("AirCanalTableReport"),
               QString::fromLatin1(DuctsLayout));
    LoadLayout(EnergeticColumns, QStringLiteral("BuildingEnergeticTitle"), QStringLiteral("BuildingEnergeticTableReport"),
               QString::fromLatin1(EnergeticLayout));
    LoadLayout(ConsumptionColumns, QStringLiteral("BuildingConsumptionTitle"),
               QStringLiteral("BuildingConsumptionTitleReport"), QString::fromLatin1(ConsumptionLayout));
    LoadLayout(HeatMassColumns, QStringLiteral("HeatMassTitle"), QStringLiteral("HeatMassFormatTableReport"),
               QStringLiteral("0"));
}

TETReport::~TETReport() = default;

// One writer serves both ends of the document: WriteOpeningSection passes the opening's section
// numbers on to it, and the closing steps call it for sections 2 to 8.
void TETReport::WriteSection(unsigned section, TPrintfStringStream &stream)
{
    WriteEnergyCertificateReport(m_building, section, stream, m_context, PrintingOptions());
}

void TETReport::WriteOpeningSection(int section, TPrintfStringStream &stream)
{
    WriteSection(unsigned(section), stream);
}

qint16 TETReport::Norm() const
{
    return m_context.ProjektOptions ? m_context.ProjektOptions->Energetic.EPBDCalculationNorm : qint16(0);
}

// ---- Opening -------------------------------------------------------------------

void TETReport::Open()
{
    Building &b = m_building;
    b.Calculate(m_context, true, true);
    // The defaults stand in where a reference is needed and the project has no options. They live
    // until Open returns, so nothing may keep the reference. FillEnergeticTable still gets the
    // pointer, which can be null.
    const TProjektOptions defaults;
    const TProjektOptions &options = m_context.ProjektOptions ? *m_context.ProjektOptions : defaults;
    // The rows are emptied before the container is tested: without a container both tables stay
    // empty and EnterOwnStep passes over their steps, instead of showing rows of an earlier Open.
    m_energetic.clear();
    m_heatMass.clear();
    if (Container) {
        b.FillEnergeticTable(*Container, m_energetic, false, true, m_context.ProjektOptions);
        if (PrintingOptions().BuildingHeatMass)
            b.FillHeatMassTable(*Container, m_heatMass);
    }
    float ratio = 0;
    m_class = b.GetEnergyCategory(options, Container, ratio);
    // With a class the value is what GetCategoryLimit makes of the ratio; with -1 the bare ratio
    // is kept. Read m_value together with m_class.
    m_value = m_class >= 0 ? GetCategoryLimit(b.GetCategoryInput(options, Container), ratio) : ratio;
    // What the figures lack is said on the first page: the rooms, what the
    // sum of the primary energy lacks (each system left out of it, each kind
    // the building needs without a system; the class is not given then),
    // else a requirement that is not positive.
    if (b.GetRoomCount() == 0)
        AddGap(Languages().TextOrKey(QStringLiteral("IDS_CERTIFICATEGAP+4")));
    const QStringList sumGaps = b.SystemSumGapLines(b.GetSystemSumGaps(&options, Container));
    for (const QString &line : sumGaps)
        AddGap(line);
    // Decides later whether the consumption table is shown, so it has to be set before the closing
    // steps are entered.
    m_sumWhole = sumGaps.isEmpty();
    // A missing class is put down to the requirement only when the sum lacks nothing, because a
    // gap in the sum already explains it, and only for a document with a scale (CalcMode 1).
    if (m_class < 0 && sumGaps.isEmpty() && b.CalcMode == 1)
        AddGap(Languages().TextOrKey(QStringLiteral("IDS_CERTIFICATEGAP+5")));
    // A message that matches a sum gap word for word was added above and is left out here.
    for (const QString &message : std::as_const(b.CalcMessages))
        if (!sumGaps.contains(message))
            AddGap(DisplayFormat(Languages().TextOrKey(QStringLiteral("IDS_CERTIFICATEGAP+6")), {message}));
    m_consumptionRows = 0;
}

bool TETReport::HasScale() const
{
    return m_building.CalcMode == 1;
}

TCategoryScale TETReport::OpeningScale() const
{
    return GetDrawingCategoryScale(Norm());
}

// The photo is placed from what the scale reports back: its top lines up with placed.Top, its
// right side with the right edge, in a frame of 90 by 70 mm. If the scale does not fit, the method
// leaves before the photo, so none lands on the full page.
int TETReport::PrintOpeningScale(TRect &rect)
{
    const qint16 norm = Norm();
    TPrintedScale placed;
    if (PrintClassScale(*this, rect, GetDrawingCategoryScale(norm), norm < 5 ? 8.0f : 11.0f,
                        {TScaleIndicator{m_value, m_class}}, ColourPrinting(), placed) == PageFull)
        return PageFull;
    DrawPhoto(m_building.PictureFileName, rect.Right, placed.Top, MMToPixelsX(90), MMToPixelsX(70), RightEdge);
    return Done;
}

QByteArray TETReport::OpeningScalePicture(const TCategoryScale &scale, const QStringList &names) const
{
    return ScalePicturePng(scale, names, {TScaleIndicator{m_value, m_class, QString()}}, false, !ColourPrinting());
}

void TETReport::ScaleTextPrinted(TRect &rect)
{
    DrawSignature(rect, 1);
}

// ---- Closing ---------------------------------------------------------------------

int TETReport::NextUsedRecord(int w) const
{
    // The search starts behind w, so record 0 is not found for a w of 0 or more. When no used
    // record is left the result is the list's size, which the callers test as the end. With Loaded
    // values 1, 0, 0, 1 a call with 0 gives 3, and a call with 3 gives 4.
    const QList<AreaVectorItem> &areas = m_building.AreaVector;
    for (int k = w + 1; k < areas.size(); ++k)
        if (areas[k].Loaded != 0)
            return k;
    return int(areas.size());
}

// Record 0 stands for the building itself and loads nothing, so the row steps test for it before
// they ask. LoadPart counts the parts from 0, hence record 3 loads part 2.
bool TETReport::PartRowBuilding(int w, Building &part) const
{
    if (w == 0)
        return false;
    return m_building.LoadPart(part, Container, nullptr, w - 1);
}

// Record 0 takes its text from the building, the others from a part loaded afresh for this one
// cell. A record outside the list, or a part that cannot be loaded, gives an empty text.
QString TETReport::PartCell(int w, const TListHeaderFormatCol &column) const
{
    if (w < 0 || w >= m_building.AreaVector.size())
        return {};
    if (w == 0)
        return m_building.FillCategoryColumn(column, m_building.AreaVector[0]);
    Building part(m_context.ProjektOptions, m_context.ProgramOptions);
    if (!PartRowBuilding(w, part))
        return {};
    return part.FillCategoryColumn(column, m_building.AreaVector[w]);
}

// True means that m_closingStep can be carried out. False means that it was moved to a later step
// whose own condition has still to be tested: with both tables empty, EnvelopeTitle becomes
// HeatMassHead and then TextPart2. A case that returns false must therefore have changed the step.
bool TETReport::EnterOwnStep()
{
    const TPrintingOptions &o = PrintingOptions();
    const Building &b = m_building;
    switch (m_closingStep) {
    case EnvelopeTitle:
    case EnvelopeRows:
        if (!m_energetic.empty())
            return true;
        m_closingStep = HeatMassHead;
        return false;
    case HeatMassHead:
    case HeatMassRows:
        if (!m_heatMass.empty())
            return true;
        m_closingStep = TextPart2;
        return false;
    case TextPart3:
        // With two or more parts in use, the parts' input table takes the place of text section 3.
        // It returns true at once because PartsInputTitle has no condition of its own.
        if (b.CountUsedParts() < 2)
            return true;
        m_partRow = 0;
        m_closingStep = PartsInputTitle;
        return true;
    case SubBuildingsTitle:
        // Record 0 is passed over: the table begins at the first used record after it. The title
        // step repeats NextUsedRecord(0) to recognise this first row.
        if (b.CountUsedParts() > 1 && (b.ETFlags & 4)) {
            m_partRow = NextUsedRecord(0);
            if (m_partRow < b.AreaVector.size())
                return true;
        }
        m_closingStep = TextPart5;
        return false;
    case Systems:
        if (m_systemIndex < b.GetSystemCount(0))
            return true;
        m_closingStep = TextPart6;
        return false;
    case TextPart6:
        if (b.BuildingType == 127)
            return true;
        m_closingStep = TextPart7;
        return false;
    case ConsumptionTitle: {
        // A sum that lacks a part has no carriers' total: its table
        // stays out, as its E_P does.
        if (o.BuildingConsumptions && m_sumWhole) {
            // The call is made here for its row count; the sums go unused and are worked out again
            // for each row. A count of 0 drops the title too.
            TConsumptionSums sums;
            m_consumptionRows = BuildingConsumptionOf(b.EnergyConsumptions).CalculatePrimaryEnergy(
                m_context.ProjektOptions, sums);
            m_consumptionRow = 0;
            if (m_consumptionRows > 0)
                return true;
        }
        m_closingStep = TextPart8;
        return false;
    }
    default:
        return true;
    }
}

// With advance true the current step is finished and its successor chosen; with false the current
// number is entered as it stands. Either way the step starts unprepared and passes
// EnterClosingStep. Duct rows are the exception: they return early and leave the choice to
// NextSystem.
void TETReport::NextClosingStep(bool advance)
{
    if (advance) {
        switch (m_closingStep) {
        case PartsInputRows:
            m_closingStep = TextPart4;
            break;
        case AiringDuctsRows:
        case CoolingDuctsRows:
            NextSystem();
            return;
        case TextPart2:
        case EnvelopeRows:
        case HeatMassRows:
        case TextPart4:
        case SubBuildingsRows:
        case TextPart6:
        case TextPart7:
        case ConsumptionRows:
        default:
            // Plain counting leads from a title to its rows and on to the next section:
            // EnvelopeTitle is 0, EnvelopeRows 1, HeatMassHead 2.
            ++m_closingStep;
            break;
        }
        // A table's counters start again with its title.
        if (m_closingStep == Systems) {
            m_systemIndex = 0;
            m_systemPart = 0;
        }
        // A full page sends a row step back to its title by setting m_closingStep directly,
        // without coming through here. That keeps the counters, so the table goes on where it
        // stopped.
        if (m_closingStep == EnvelopeTitle || m_closingStep == HeatMassHead)
            m_energeticRow = m_heatMassRow = 0;
    }
    m_closingPrepared = false;
    EnterClosingStep();
}

QString TETReport::SystemOwnerName() const
{
    qint32 owner = NoID;
    m_building.GetSystem(m_systemIndex, 0, &owner);
    return owner != NoID && m_buildings ? m_buildings->GetName(owner) : QString();
}

// A call answers Done after a piece of output, PageFull when there is no room, or NothingMore when
// no closing step is left. After PageFull the members still describe the unfinished piece, so the
// next call can repeat it on a new page.
int TETReport::PrintClosing(TRect &rect)
{
    if (!StartClosing())
        return NothingMore;
    const Building &b = m_building;
    const int partCount = b.CountUsedParts();
    // Steps whose text is prepared into the internal stream.
    if (!m_closingPrepared) {
        // The flag holds until the step changes or a row asks for its title again. A title that
        // meets a full page is thus not written into the stream a second time.
        m_closingPrepared = true;
        switch (m_closingStep) {
        case EnvelopeTitle:
            // The heading belongs above the first row; when the table continues on another page
            // the counter is above 0 and the text stays empty.
            Prepare([&](TPrintfStringStream &s) { s.WriteResourceIf(4418, m_energeticRow == 0); });
            break;
        case HeatMassHead:
            Prepare([&](TPrintfStringStream &s) { s.WriteResourceIf(4695, m_heatMassRow == 0); });
            break;
        case PartsInputTitle:
            Prepare([&](TPrintfStringStream &s) { s.WriteResourceIf(4520, m_partRow == 0); });
            break;
        case SubBuildingsTitle:
            Prepare([&](TPrintfStringStream &s) { s.WriteResourceIf(4521, m_partRow == NextUsedRecord(0)); });
            break;
        case ConsumptionTitle:
            Prepare([&](TPrintfStringStream &s) { s.WriteResourceIf(4630, m_consumptionRow == 0); });
            break;
        case AiringDuctsTitle:
        case CoolingDuctsTitle:
            Prepare([](TPrintfStringStream &) {});
            break;
        case TextPart2: Prepare([&](TPrintfStringStream &s) { WriteSection(2, s); }); break;
        case TextPart3: Prepare([&](TPrintfStringStream &s) { WriteSection(3, s); }); break;
        case TextPart4: Prepare([&](TPrintfStringStream &s) { WriteSection(4, s); }); break;
        case TextPart5: Prepare([&](TPrintfStringStream &s) { WriteSection(5, s); }); break;
        case TextPart6: Prepare([&](TPrintfStringStream &s) { WriteSection(6, s); }); break;
        case TextPart7: Prepare([&](TPrintfStringStream &s) { WriteSection(7, s); }); break;
        case TextPart8: Prepare([&](TPrintfStringStream &s) { WriteSection(8, s); }); break;
        case Systems:
            PrepareSystem();
            break;
        default:
            break;
        }
    }
    const auto title = [&](TListHeaderFormat &format, bool first, int keep) -> int {
        if (PrintTableTitle(rect, format, first ? 0 : 1, keep) == PageFull)
            return PageFull;
        NextClosingStep(true);
        return Done;
    };
    // A row that does not fit sends the table back to its title step and has that title prepared
    // anew. The caller's counter is not touched, so the same row follows under the repeated title.
    const auto row = [&](TListHeaderFormat &format, int titleStep,
                         const std::function<QString(const TListHeaderFormatCol &)> &text) {
        if (!PrintRow(format, rect, text)) {
            m_closingStep = titleStep;
            m_closingPrepared = false;
            return false;
        }
        return true;
    };
    switch (m_closingStep) {
    case EnvelopeTitle:
        // The number handed to the title is capped: 4 rows give 4 + 2 = 6, 40 rows give 10 + 2 =
        // 12. For the parts' tables the cap covers the whole sum, so 40 parts give 10.
        return title(EnergeticColumns, m_energeticRow == 0, std::min<int>(10, int(m_energetic.size())) + 2);
    case EnvelopeRows:
        if (!row(EnergeticColumns, EnvelopeTitle,
                 [&](const TListHeaderFormatCol &c) { return m_energetic[size_t(m_energeticRow)].GetColumnText(c); }))
            return PageFull;
        if (++m_energeticRow >= qint16(m_energetic.size()))
            NextClosingStep(true);
        return Done;
    case HeatMassHead:
        return title(HeatMassColumns, m_heatMassRow == 0, std::min<int>(10, int(m_heatMass.size())) + 2);
    case HeatMassRows:
        if (!row(HeatMassColumns, HeatMassHead,
                 [&](const TListHeaderFormatCol &c) { return m_heatMass[size_t(m_heatMassRow)].GetColumnText(c); }))
            return PageFull;
        if (++m_heatMassRow >= qint16(m_heatMass.size()))
            NextClosingStep(true);
        return Done;
    case PartsInputTitle:
        return title(InputColumns, m_partRow == 0, std::min(10, partCount + 2));
    case SubBuildingsTitle:
        return title(SubBuildingColumns, m_partRow == NextUsedRecord(0), std::min(10, partCount + 1));
    case PartsInputRows:
    case SubBuildingsRows: {
        TListHeaderFormat &format = m_closingStep == PartsInputRows ? InputColumns : SubBuildingColumns;
        const int titleStep = m_closingStep == PartsInputRows ? PartsInputTitle : SubBuildingsTitle;
        if (m_partRow < b.AreaVector.size()) {
            // A part the project no longer holds gives no row.
            Building part(m_context.ProjektOptions, m_context.ProgramOptions);
            // Loading the part here only settles whether it has a row; PartCell loads it again for
            // the texts. Record 0 is tested first, since PartRowBuilding would answer false for
            // it.
            if (m_partRow == 0 || PartRowBuilding(m_partRow, part))
                if (!row(format, titleStep, [&](const TListHeaderFormatCol &c) { return PartCell(m_partRow, c); }))
                    return PageFull;
        }
        // The counter moves on even when the part gave no row; otherwise the step would not end.
        m_partRow = NextUsedRecord(m_partRow);
        if (m_partRow >= b.AreaVector.size())
            NextClosingStep(true);
        return Done;
    }
    case AiringDuctsTitle:
    case CoolingDuctsTitle: {
        const QList<TAirCanal> *ducts = CurrentDucts();
        return title(DuctColumns, m_row == 0, std::min<int>(10, ducts ? int(ducts->size()) : 0) + 2);
    }
    case AiringDuctsRows:
    case CoolingDuctsRows: {
        const QList<TAirCanal> *ducts = CurrentDucts();
        // A system without ducts, or a counter already past the last one, hands over to the next
        // system without printing a row.
        if (!ducts || m_row >= ducts->size()) {
            NextSystem();
            return Done;
        }
        const TAirCanal &duct = (*ducts)[m_row];
        if (!row(DuctColumns, m_closingStep - 1, [&](const TListHeaderFormatCol &c) {
                QString text;
                duct.GetTableCellText(c, text);
                return text;
            }))
            return PageFull;
        if (++m_row >= ducts->size())
            NextSystem();
        return Done;
    }
    case ConsumptionTitle:
        return title(ConsumptionColumns, m_consumptionRow == 0, std::min(10, m_consumptionRows + 2));
    case ConsumptionRows: {
        // The sums are local to this call, so they are worked out again for each row and shared by
        // its cells.
        TConsumptionSums sums;
        const TEnergyConsumption consumption = BuildingConsumptionOf(b.EnergyConsumptions);
        consumption.CalculatePrimaryEnergy(m_context.ProjektOptions, sums);
        if (!row(ConsumptionColumns, ConsumptionTitle, [&](const TListHeaderFormatCol &c) {
                return consumption.GetSourceCellText(m_consumptionRow, c, b.GetHeatedArea(), m_context.ProjektOptions,
                                                     sums);
            }))
            return PageFull;
        if (++m_consumptionRow >= m_consumptionRows)
            NextClosingStep(true);
        return Done;
    }
    case Systems:
        return PrintSystem(rect);
    case Photos:
        return PrintPhotos(rect);
    default:
        // A text part.
        return PrintClosingText(rect, m_closingStep == TextPart8);
    }
}

// Nothing can run out of room here, so a table goes from its title to its last row without turning
// back, and the headings are written without the first-row test that PrintClosing needs.
void TETReport::WriteClosing(TClipboardStream &target)
{
    // The RTF document has no photo album: it ends after the closing
    // remarks.
    if (!StartRtfClosing())
        return;
    const Building &b = m_building;
    TPrintfStringStream &rtf = target.RtfPart;
    // In RTF \pard resets the paragraph settings and \plain the character settings, so the text
    // after a table does not carry on in the table's format.
    const auto endTable = [&] { rtf.WriteText(QStringLiteral("\\pard\\plain\\par ")); };
    switch (m_closingStep) {
    case EnvelopeTitle:
        Prepare([&](TPrintfStringStream &s) { s.WriteResource(4418); });
        WriteTableTitle(EnergeticColumns, target);
        NextClosingStep(true);
        return;
    case HeatMassHead:
        Prepare([&](TPrintfStringStream &s) { s.WriteResource(4695); });
        WriteTableTitle(HeatMassColumns, target);
        NextClosingStep(true);
        return;
    case PartsInputTitle:
        Prepare([&](TPrintfStringStream &s) { s.WriteResource(4520); });
        WriteTableTitle(InputColumns, target);
        NextClosingStep(true);
        return;
    case SubBuildingsTitle:
        Prepare([&](TPrintfStringStream &s) { s.WriteResource(4521); });
        WriteTableTitle(SubBuildingColumns, target);
        NextClosingStep(true);
        return;
    case ConsumptionTitle:
        Prepare([&](TPrintfStringStream &s) { s.WriteResource(4630); });
        WriteTableTitle(ConsumptionColumns, target);
        NextClosingStep(true);
        return;
    case AiringDuctsTitle:
    case CoolingDuctsTitle:
        Prepare([](TPrintfStringStream &) {});
        WriteTableTitle(DuctColumns, target);
        NextClosingStep(true);
        return;
    case EnvelopeRows:
        WriteRTFRowCells(EnergeticColumns, target, [&](const TListHeaderFormatCol &c) {
            return StripColorPrefix(m_energetic[size_t(m_energeticRow)].GetColumnText(c));
        });
        if (++m_energeticRow >= qint16(m_energetic.size())) {
            endTable();
            NextClosingStep(true);
        }
        return;
    case HeatMassRows:
        WriteRTFRowCells(HeatMassColumns, target, [&](const TListHeaderFormatCol &c) {
            return StripColorPrefix(m_heatMass[size_t(m_heatMassRow)].GetColumnText(c));
        });
        if (++m_heatMassRow >= qint16(m_heatMass.size())) {
            endTable();
            NextClosingStep(true);
        }
        return;
    case PartsInputRows:
    case SubBuildingsRows: {
        const TListHeaderFormat &format = m_closingStep == PartsInputRows ? InputColumns : SubBuildingColumns;
        Building part(m_context.ProjektOptions, m_context.ProgramOptions);
        if (m_partRow < b.AreaVector.size() && (m_partRow == 0 || PartRowBuilding(m_partRow, part)))
            WriteRTFRowCells(format, target,
                             [&](const TListHeaderFormatCol &c) { return StripColorPrefix(PartCell(m_partRow, c)); });
        m_partRow = NextUsedRecord(m_partRow);
        if (m_partRow >= b.AreaVector.size()) {
            endTable();
            NextClosingStep(true);
        }
        return;
    }
    case AiringDuctsRows:
    case CoolingDuctsRows: {
        const QList<TAirCanal> *ducts = CurrentDucts();
        if (ducts && m_row < ducts->size()) {
            const TAirCanal &duct = (*ducts)[m_row];
            WriteRTFRowCells(DuctColumns, target, [&](const TListHeaderFormatCol &c) {
                QString text;
                duct.GetTableCellText(c, text);
                return StripColorPrefix(text);
            });
        }
        // The counter is raised inside the test, and only when there is a list. An empty list ends
        // at once, as 1 is already past 0.
        if (!ducts || ++m_row >= ducts->size()) {
            endTable();
            NextSystem();
        }
        return;
    }
    case ConsumptionRows: {
        TConsumptionSums sums;
        const TEnergyConsumption consumption = BuildingConsumptionOf(b.EnergyConsumptions);
        consumption.CalculatePrimaryEnergy(m_context.ProjektOptions, sums);
        WriteRTFRowCells(ConsumptionColumns, target, [&](const TListHeaderFormatCol &c) {
            return StripColorPrefix(
                consumption.GetSourceCellText(m_consumptionRow, c, b.GetHeatedArea(), m_context.ProjektOptions, sums));
        });
        if (++m_consumptionRow >= m_consumptionRows) {
            endTable();
            NextClosingStep(true);
        }
        return;
    }
    case Systems:
        PrepareSystem();
        WriteSystem(target);
        return;
    default: {
        const int section = m_closingStep == TextPart2   ? 2
                            : m_closingStep == TextPart3 ? 3
                            : m_closingStep == TextPart4 ? 4
                            : m_closingStep == TextPart5 ? 5
                            : m_closingStep == TextPart6 ? 6
                            : m_closingStep == TextPart7 ? 7
                                                         : 8;
        // Missing templates are to be noted while this section is written. The stream belongs to
        // the target, so its former setting is put back afterwards.
        const bool noted = rtf.NoteMissingTemplates;
        rtf.NoteMissingTemplates = true;
        WriteSection(unsigned(section), rtf);
        rtf.NoteMissingTemplates = noted;
        // The done flag is set instead of moving on, as the next number would be Photos.
        if (m_closingStep == TextPart8) {
            m_closingDone = true;
            return;
        }
        NextClosingStep(true);
        return;
    }
    }
}
