/*
 * Gives the section dialogs their shared error texts, captions and calculation context. The text
 * functions build on one another: ReadNamedValue and NamePageFieldInStatus both clean a caption
 * with FieldName, so a message names its field the same way from either route.
 */
#include "SectionFormHelpers.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "widgets/ReadControlValue.h"
#include "widgets/TagBinding.h"
#include "hydraulics/network/HydraulicCalc.h"
#include "hydraulics/network/ProgramHydraulicContext.h"
#include "storage/ProjectContext.h"

#include <QLabel>
#include <QLineEdit>

namespace sectionforms {

// The program's own Exception carries its text as a QString; for other classes what() is read as
// UTF-8.
QString ErrorText(const std::exception &error)
{
    if (const auto *e = dynamic_cast<const Exception *>(&error))
        return e->Message();
    return QString::fromUtf8(error.what());
}

// Only these three members are filled from the project and the program's context; the others keep
// the defaults of a new HydraulicCalcContext.
HydraulicCalcContext ElementCalcContext()
{
    HydraulicCalcContext context;
    context.Options = CurrentProjectContext().ProjektOptions;
    const HydraulicCalcContext &program = ProgramHydraulicContext();
    context.NetworkOpen = program.NetworkOpen;
    context.StreamIndex = program.StreamIndex;
    return context;
}

bool NetworkCalculationOpen()
{
    return ProgramHydraulicContext().NetworkOpen;
}

QString TextNaming(const char *key, const QString &name)
{
    QString text = Languages().TextOrKey(QString::fromLatin1(key));
    // "Pipe %s" with the name A-B gives "Pipe A-B". The early return keeps arg() away from such
    // texts, so a "%1" inside the name itself stays as typed.
    if (text.contains(QLatin1String("%s")))
        return text.replace(QLatin1String("%s"), name);
    return text.arg(name);
}

float ReadNamedValue(QLineEdit *edit, int mode, const QString &field)
{
    try {
        return ReadEditValue(edit, mode);
    } catch (const std::exception &e) {
        throw Exception(FieldName(field) + QStringLiteral(": ") + ErrorText(e));
    }
}

// "&Flow *:" becomes "Flow *:", then "Flow " once the loop has taken off both end marks, and the
// last trim leaves "Flow". The loop is needed because the marks can stand together in either
// order.
QString FieldName(const QString &caption)
{
    QString name = caption.trimmed();
    name.remove(QLatin1Char('&'));
    while (name.endsWith(QLatin1Char(':')) || name.endsWith(QLatin1Char('*')))
        name.chop(1);
    return name.trimmed();
}

void NamePageFieldInStatus(const QWidget *form, QLabel *status)
{
    // The page's number fields in its reading order: length (or added
    // length), available pressures and known throttlings of both modes.
    for (const int tag : {21, 23, 25, 26, 61, 62}) {
        auto *edit = qobject_cast<QLineEdit *>(ControlsByTag(form, tag, 1).front());
        if (!edit)
            continue;
        // A field that reads moves the loop on; the empty catch lets the first one that does not
        // fall through to the naming below.
        try {
            ParseValue(edit->text(), PV_ANY);
            continue;
        } catch (const std::exception &) {
        }
        // The label is found by object name: an edit named X belongs to XLabel. A cooling edit
        // CoolingX loses its first 7 characters and so shares the label of X, and the cooling text
        // around the caption tells the two apart. Renaming the controls in the form breaks this
        // link, and the bare object name is then shown.
        QString name = edit->objectName();
        const bool cooling = name.startsWith(QLatin1String("Cooling"));
        if (cooling)
            name.remove(0, 7);
        const auto *label = form->findChild<QLabel *>(name + QStringLiteral("Label"));
        QString caption = FieldName(label ? label->text() : name);
        if (cooling)
            caption = TextNaming("IDS_COOLINGFIELD", caption);
        // Keeps the caption from appearing twice when the status already begins with it.
        if (!status->text().startsWith(caption))
            status->setText(caption + QStringLiteral(": ") + status->text());
        return;
    }
}

} // namespace sectionforms
