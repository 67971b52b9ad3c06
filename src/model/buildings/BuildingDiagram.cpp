/*
 * Passes the building's dialog and its diagram, for a painter, a PDF page or RTF, on to code
 * registered elsewhere, so the model holds no drawing of its own.
 */
#include "Building.h"

#include "core/ItemKinds.h"
#include "core/ProgramState.h"

bool Building::Modify(QObject *owner)
{
    return RunItemDialog(ItemCode::Building, *this, owner);
}

BuildingDiagramServices &BuildingDiagramHooks()
{
    return Program().Slot<BuildingDiagramServices>();
}

bool Building::PaintDiagram(QPainter &painter, const QRect &rect)
{
    const BuildingDiagramServices &hooks = BuildingDiagramHooks();
    // False tells the caller that nothing was drawn; true says only that the service was called.
    if (!hooks.Paint)
        return false;
    hooks.Paint(*this, painter, rect);
    return true;
}

bool Building::PaintDiagramPDF(TBPage &page, const QRect &rect)
{
    const BuildingDiagramServices &hooks = BuildingDiagramHooks();
    if (!hooks.PaintPage)
        return false;
    hooks.PaintPage(*this, page, rect);
    return true;
}

bool Building::WriteDiagramRTF(TPrintfStringStream &stream)
{
    const BuildingDiagramServices &hooks = BuildingDiagramHooks();
    if (!hooks.WriteRTF)
        return false;
    hooks.WriteRTF(*this, stream);
    return true;
}
