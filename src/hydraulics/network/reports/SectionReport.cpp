/*
 * Supplies the element-specific pieces of three detailed reports, for pipe sections, consumers and
 * heat changers, while the inherited report code drives the output. Each report holds one current
 * element: GetItem replaces it, Prepare calculates it, and the column texts and data block are
 * then taken from that same object. Prepare and the block writers use the element without a check,
 * so they need a GetItem call with renew set beforehand. Which parts are wanted is read from the
 * shared printing options.
 */
#include "SectionReport.h"

#include "reports/PrintingOptions.h"

#include "core/PrintfStringStream.h"
#include "hydraulics/network/ProgramHydraulicContext.h"
#include "storage/ProjectContext.h"

TSectionReport::TSectionReport(const std::vector<Reference> *references, TDataModuleForm *container,
                               const TMarginsMM &marginsMM)
    : THydraulicDetailReport(references, container, marginsMM, QStringLiteral("SectionItemsTitle"),
                             QStringLiteral("SectionTableReport"))
{
}

TSectionReport::~TSectionReport() = default;

// With renew set, the previous section is destroyed and a new one is built with the current
// project's options, so a pointer returned earlier becomes invalid. Without it the current section
// is returned, or null if none has been created yet.
DBItem *TSectionReport::GetItem(bool renew)
{
    if (renew)
        CurrentSection = std::make_unique<TNormalSection>(CurrentProjectContext().ProjektOptions);
    return CurrentSection.get();
}

// Without a current section the text is left as the caller passed it, not cleared.
void TSectionReport::GetColumnText(const TListHeaderFormatCol &column, QString &text)
{
    if (CurrentSection)
        text = CurrentSection->GetColumnText(column, ProgramHydraulicContext());
}

QString TSectionReport::RtfHeaderName() const
{
    return QStringLiteral("SectionRTFHeader");
}

// Runs before the row or document is output, so that the values printed are those of this
// calculation and not merely those the section was loaded with.
void TSectionReport::Prepare()
{
    CurrentSection->Calculate(ProgramHydraulicContext());
}

// Judges the section by its hydraulic values as they stand and calculates nothing itself. Without
// a section the answer is false, so no notice is asked for.
bool TSectionReport::AwaitsNetworkResults()
{
    return CurrentSection && CarriesNoNetworkFlow(CurrentSection->Hydraulic);
}

void TSectionReport::WriteDataBlock(TPrintfStringStream &stream)
{
    CurrentSection->PrintRTF(stream);
}

// The option is looked up on each call and not kept in the report, so the answer follows the
// options in force at that moment.
bool TSectionReport::HydraulicWanted() const
{
    return PrintingOptions().NormalSectionHydraulic;
}

bool TSectionReport::ResistsWanted() const
{
    return PrintingOptions().NormalSectionResists;
}

// ---- Consumers -----------------------------------------------------------------

TConsumerReport::TConsumerReport(const std::vector<Reference> *references, TDataModuleForm *container,
                                 const TMarginsMM &marginsMM)
    : THydraulicDetailReport(references, container, marginsMM, QStringLiteral("ConsumerItemsTitle"),
                             QStringLiteral("ConsumerTableReport"))
{
}

TConsumerReport::~TConsumerReport() = default;

// Follows the same ownership rule as the section report: the report owns the consumer, and the
// returned pointer lasts only until the next renewal.
DBItem *TConsumerReport::GetItem(bool renew)
{
    if (renew)
        CurrentConsumer = std::make_unique<TConsumer>(CurrentProjectContext().ProjektOptions);
    return CurrentConsumer.get();
}

void TConsumerReport::GetColumnText(const TListHeaderFormatCol &column, QString &text)
{
    if (CurrentConsumer)
        text = CurrentConsumer->GetColumnText(column, ProgramHydraulicContext());
}

QString TConsumerReport::RtfHeaderName() const
{
    return QStringLiteral("ConsumerRTFHeader");
}

// Consumers do not override AwaitsNetworkResults, so the base's false stands and they are not
// counted as waiting for the network: their flow is derived here, from the consumer itself.
void TConsumerReport::Prepare()
{
    // A consumer whose flow cannot be derived is printed as its calculation
    // leaves it, its error bits in the hydraulic block.
    CurrentConsumer->CalculateFlow(ProgramHydraulicContext());
}

void TConsumerReport::WriteDataBlock(TPrintfStringStream &stream)
{
    CurrentConsumer->WriteRTFEscaped(stream);
}

bool TConsumerReport::HydraulicWanted() const
{
    return PrintingOptions().ConsumerHydraulic;
}

bool TConsumerReport::ResistsWanted() const
{
    return PrintingOptions().ConsumerResists;
}

// ---- Heat changers -------------------------------------------------------------

THeatChangerReport::THeatChangerReport(const std::vector<Reference> *references, TDataModuleForm *container,
                                       const TMarginsMM &marginsMM)
    : THydraulicDetailReport(references, container, marginsMM, QStringLiteral("HeatChangerItemsTitle"),
                             QStringLiteral("HeatChangerTableReport"))
{
}

// Tests the primary side, the same hydraulic object that DetailHydraulic hands out for the
// detailed block, so the notice and the printed figures refer to the same data.
bool THeatChangerReport::AwaitsNetworkResults()
{
    return CurrentChanger && CarriesNoNetworkFlow(CurrentChanger->Primer);
}

THeatChangerReport::~THeatChangerReport() = default;

DBItem *THeatChangerReport::GetItem(bool renew)
{
    if (renew)
        CurrentChanger = std::make_unique<THeatChanger>(CurrentProjectContext().ProjektOptions);
    return CurrentChanger.get();
}

void THeatChangerReport::GetColumnText(const TListHeaderFormatCol &column, QString &text)
{
    if (CurrentChanger)
        text = CurrentChanger->GetColumnText(column, ProgramHydraulicContext());
}

QString THeatChangerReport::RtfHeaderName() const
{
    return QStringLiteral("HeatChangerRTFHeader");
}

// Any error from the flow calculation is not acted on here; the changer is printed in whatever
// state the call leaves it.
void THeatChangerReport::Prepare()
{
    CurrentChanger->CalculateFlow(ProgramHydraulicContext());
}

void THeatChangerReport::WriteDataBlock(TPrintfStringStream &stream)
{
    CurrentChanger->WriteRTFEscaped(stream);
}

bool THeatChangerReport::HydraulicWanted() const
{
    return PrintingOptions().HeatChangerHydraulic;
}

bool THeatChangerReport::ResistsWanted() const
{
    return PrintingOptions().HeatChangerResists;
}

// Writes the blocks that follow the primary side's data, one per index, and returns whether
// anything was written. TailSteps announces two steps, so a further block needs both a higher
// count there and its own index here, because every index other than 0 is handled as the vessel.
bool THeatChangerReport::WriteTail(int index, TPrintfStringStream &stream)
{
    // The secondary block depends on no printing option. With the vessel option off, for example,
    // step 0 still writes and returns true, while step 1 returns false.
    if (index == 0) {
        CurrentChanger->WriteSecondaryRTF(stream);
        return true;
    }
    // A mixing valve shares the primary network's water and vessel.
    if (!PrintingOptions().HeatChangerTank || !CurrentChanger->HasOwnTank())
        return false;
    CurrentChanger->ExpansionTank.WriteReport(stream, true);
    return true;
}
