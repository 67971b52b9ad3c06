// Creating an item as a user does it in every list window of the sample, with
// the program's own dialogs: Elem -> Létrehoz..., a name, then Esc in the
// item's dialog. The project and the databases stay exactly as they were: no
// entry, no change mark, no undo step, no new row.

#include "SampleWindowTest.h"

#include "app/catalogue/ChildWinForm.h"
#include "app/dialogs/ModalRunner.h"
#include "app/dialogs/NewGroupForm.h"
#include "support/ContainerEntries.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTreeWidget>

namespace {

class ListCreateCancelSampleTest : public SampleWindowTest {};

TEST_F(ListCreateCancelSampleTest, EscInTheDialogOfANewItemLeavesEveryListsContainerAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());
    // The name prompt gets "Kamra" and OK; every other dialog (the item's,
    // and a chooser it opens first) gets Esc, whether the shell's runner
    // shows it or it runs its own event loop.
    QStringList cancelled;
    QTimer escaper;
    escaper.setInterval(0);
    QPointer<QDialog> pressed;
    int presses = 0;
    QObject::connect(&escaper, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (dialog != pressed) {
            pressed = dialog;
            presses = 0;
            cancelled << dialog->metaObject()->className();
        }
        if (++presses > 3) {
            ADD_FAILURE() << "Esc does not close " << dialog->metaObject()->className();
            dialog->done(QDialog::Rejected);
            return;
        }
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(dialog, &escape);
    });
    escaper.start();
    const ScopedModalRunner runner([&](QDialog &dialog) -> int {
        if (auto *prompt = qobject_cast<TNewGroupForm *>(&dialog)) {
            prompt->Name->setText(QStringLiteral("Kamra"));
            prompt->OK->click();
            return prompt->result();
        }
        cancelled << dialog.metaObject()->className();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &escape);
        return IDCANCEL;
    });
    struct Case {
        const char *Command;
        int Kind;
        TDataModuleForm *Container;
    };
    TDataModuleForm *project = Program().Project;
    const Case cases[] = {
        {"ListMaterial", FactoryType::Material, Program().MaterialDatabase.get()},
        {"ListCommonPanel", FactoryType::Panel, Program().PanelDatabase.get()},
        {"ListPanel", FactoryType::Panel, project},
        {"ListRoom", FactoryType::Room, project},
        {"ListBuilding", FactoryType::Building, project},
        {"ListOneTube", FactoryType::OneTubeRound, project},
        {"ListFloorHeatRound", FactoryType::FloorHeatingRound, project},
        {"ListConsumer", FactoryType::Consumer, project},
        {"ListHeatChanger", FactoryType::HeatChanger, project},
        {"ListSection", FactoryType::NormalSection, project},
        {"ListPoint", FactoryType::NormalPoint, project},
        {"ListPressureLimiter", FactoryType::PressureLimiter, project},
        {"ListPressureDifference", FactoryType::PressureDifference, project},
    };
    const QString title = m_form->windowTitle();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Command);
        ASSERT_NE(c.Container, nullptr);
        m_form->Action(QString::fromLatin1(c.Command))->trigger();
        TChildWinForm *list = ListOf(c.Kind, c.Container);
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->SelectedNode(), nullptr) << "the list opens on a group";
        const QStringList entries = ContainerEntries(*c.Container);
        const bool modified = c.Container->IsModified();
        const qsizetype steps = c.Container->UndoList().size();
        const QStringList rows = Rows(*list);
        const qsizetype dialogs = cancelled.size();

        list->Action(QStringLiteral("CreateItem"))->trigger();

        EXPECT_GT(cancelled.size(), dialogs) << "the item's dialog opened";
        EXPECT_EQ(ContainerEntries(*c.Container), entries);
        EXPECT_EQ(c.Container->IsModified(), modified);
        EXPECT_EQ(c.Container->UndoList().size(), steps);
        EXPECT_FALSE(c.Container->SessionOpen());
        EXPECT_EQ(Rows(*list), rows);
        list->RefreshList();
        EXPECT_FALSE(Rows(*list).contains(QStringLiteral("Kamra")));
        EXPECT_EQ(m_form->windowTitle(), title);
    }
    EXPECT_FALSE(project->IsModified()) << "the sample has nothing to save";
}

} // namespace
