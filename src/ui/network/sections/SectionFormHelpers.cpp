#include "SectionFormHelpers.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/forms/ReadControlValue.h"
#include "hydraulics/network/HydraulicCalc.h"
#include "hydraulics/network/ProgramHydraulicContext.h"
#include "storage/ProjectContext.h"

namespace sectionforms {

QString ErrorText(const std::exception &error)
{
    if (const auto *e = dynamic_cast<const Exception *>(&error))
        return e->Message();
    return QString::fromUtf8(error.what());
}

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

QString FieldName(const QString &caption)
{
    QString name = caption.trimmed();
    name.remove(QLatin1Char('&'));
    while (name.endsWith(QLatin1Char(':')) || name.endsWith(QLatin1Char('*')))
        name.chop(1);
    return name.trimmed();
}

} // namespace sectionforms
