#include "FabricFormSupport.h"

#include "core/DBItem.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "core/forms/FormPlacement.h"
#include "storage/ProgramOptions.h"

#include <QDialog>
#include <QLabel>

QString FabricNumberText(float value, int digits)
{
    return FloatToStrF(value, ffGeneral, digits, 0);
}

void ShowFabricStatus(QLabel *status, const QString &text)
{
    if (!status)
        return;
    status->setStyleSheet(text.isEmpty() ? QString() : QStringLiteral("color: red"));
    status->setText(text);
}

QString FabricText(const QString &key)
{
    return Languages().TextOrKey(key);
}

QString FabricItemCaption(const DBItem &item)
{
    return item.GetPath().isEmpty() ? item.GetName() : item.GetPath() + QStringLiteral(" - ") + item.GetName();
}

bool ConfirmFabricCancel()
{
    TProgramOptions *options = Program().ProgramOptions;
    if (!options)
        return true;
    TCloseAction action = caHide;
    options->ConfirmFormClose(mrCancel, action);
    return action != caNone;
}

bool RunFabricDialog(QDialog &dialog)
{
    ReadFormPlacement(&dialog);
    const bool ok = dialog.exec() == QDialog::Accepted;
    WriteFormPlacement(&dialog);
    return ok;
}
