#include "ModalRunner.h"

#include "core/Messages.h"
#include "core/ProductConstants.h"
#include "core/ProgramState.h"
#include "widgets/DiscardQuestion.h"
#include "widgets/FormPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QWidget>

namespace {

struct ModalRunnerSlot {
    ModalRunner Value;
};

ModalRunner &Runner()
{
    return Program().Slot<ModalRunnerSlot>().Value;
}

} // namespace

ModalRunner SetModalRunner(ModalRunner runner)
{
    ModalRunner previous = std::move(Runner());
    Runner() = std::move(runner);
    return previous;
}

int RunModal(QDialog &dialog)
{
    // As it is shown: what its fields hold now is what Esc would throw away.
    if (AsksBeforeDiscarding(dialog))
        AskBeforeDiscardingChanges(dialog);
    if (Runner())
        return Runner()(dialog);
    return dialog.exec();
}

QWidget *MainWindowOf(QWidget *owner)
{
    // A dialog's owner may itself be a dialog; the main window is the top.
    QWidget *top = owner ? owner->window() : nullptr;
    while (top && top->parentWidget())
        top = top->parentWidget()->window();
    if (qobject_cast<QMainWindow *>(top))
        return top;
    // A dialog without owner stands for the program's main window.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w))
            return w;
    return top;
}

QString MainWindowCaption(QWidget *owner)
{
    QWidget *main = MainWindowOf(owner);
    return main ? main->windowTitle() : ProductTitle();
}

void ShowExclamation(QWidget *owner, const QString &text)
{
    ShowMessageBox(MainWindowOf(owner), text, MB_OK | MB_ICONEXCLAMATION, QString());
}

int RunModalPlaced(QDialog &dialog)
{
    ReadFormPlacement(&dialog);
    const int result = RunModal(dialog);
    WriteFormPlacement(&dialog);
    return result;
}
