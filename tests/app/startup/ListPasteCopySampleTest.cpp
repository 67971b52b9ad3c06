// Pasting and copying items as a user does it in the sample's list windows,
// with the program's own dialogs and calculations: a pasted room gets a name
// of its own and is one undo step named by it (its building's recalculation
// included), and Lemásol followed by Elvet in the copy's dialog leaves the
// list's container exactly as it was.

#include "SampleWindowTest.h"

#include "app/catalogue/ChildWinForm.h"
#include "app/dialogs/ModalRunner.h"
#include "app/dialogs/NewGroupForm.h"
#include "core/ClipboardFormats.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "support/ContainerEntries.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

class ListPasteCopySampleTest : public SampleWindowTest {
protected:
    static void SelectRow(TChildWinForm &w, const QString &name)
    {
        for (int i = 0; i < w.ItemsView->topLevelItemCount(); ++i)
            if (TChildWinForm::RowName(w.ItemsView->topLevelItem(i)) == name) {
                w.ItemsView->setCurrentItem(w.ItemsView->topLevelItem(i));
                w.ItemsView->topLevelItem(i)->setSelected(true);
                return;
            }
        ADD_FAILURE() << "no row " << name.toStdString();
    }

    MemoryClipboard m_clipboard;
    ScopedClipboardSink m_clipboardSink{&m_clipboard};
};

// The walk's case: the rooms list opens on its root with every group's rooms;
// Nappali, copied and pasted there, is "Nappali (2)", and the first Ctrl+Z
// takes the whole paste back.
TEST_F(ListPasteCopySampleTest, APastedRoomHasANameOfItsOwnAndOneUndoTakesItBack)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());
    TDataModuleForm *project = Program().Project;
    m_form->Action(QStringLiteral("ListRoom"))->trigger();
    TChildWinForm *rooms = ListOf(FactoryType::Room, project);
    ASSERT_NE(rooms, nullptr);
    ASSERT_TRUE(Rows(*rooms).contains(QStringLiteral("Nappali")));
    SelectRow(*rooms, QStringLiteral("Nappali"));
    rooms->Action(QStringLiteral("EditCopy"))->trigger();
    const QStringList entries = ContainerEntries(*project);
    const qsizetype steps = project->UndoList().size();

    rooms->Action(QStringLiteral("EditPaste"))->trigger();
    EXPECT_TRUE(Rows(*rooms).contains(QStringLiteral("Nappali (2)"))) << Rows(*rooms).join(u',').toStdString();
    EXPECT_EQ(Rows(*rooms).count(QStringLiteral("Nappali")), 1) << "the copied name stays the original's";
    ASSERT_EQ(project->UndoList().size(), steps + 1) << "one undo step per paste";
    EXPECT_EQ(project->UndoList().first().Name,
              Languages().TextOrKey(QStringLiteral("IDS_SSPASTEITEM")) + QStringLiteral("Nappali (2)"));
    rooms->PrepareMenu();
    EXPECT_EQ(rooms->Action(QStringLiteral("UndoAction"))->text(),
              Languages().TextOrKey(QStringLiteral("IDS_UNDOCAPTION")) +
                  Languages().TextOrKey(QStringLiteral("IDS_SSPASTEITEM")) + QStringLiteral("Nappali (2)"));

    rooms->Action(QStringLiteral("UndoAction"))->trigger();
    EXPECT_EQ(ContainerEntries(*project), entries) << "the first undo takes the whole paste back";
    EXPECT_EQ(project->UndoList().size(), steps);
}

// Lemásol, the name offered taken with OK, then Esc in the copy's dialog:
// in the sample's lists of structures, rooms and buildings, no entry, no
// undo step, no row.
TEST_F(ListPasteCopySampleTest, LemasolThenElvetLeavesEveryListsContainerAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());
    QStringList offered;
    QStringList cancelled;
    // Dialogs that run their own event loop get Esc from a timer.
    QTimer escaper;
    escaper.setInterval(0);
    QObject::connect(&escaper, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            cancelled << dialog->metaObject()->className();
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(dialog, &escape);
        }
    });
    escaper.start();
    const ScopedModalRunner runner([&](QDialog &dialog) -> int {
        if (auto *prompt = qobject_cast<TNewGroupForm *>(&dialog)) {
            offered << prompt->Name->text();
            EXPECT_TRUE(prompt->OK->isEnabled()) << "the name offered is free";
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
        {"ListPanel", FactoryType::Panel, project},
        {"ListRoom", FactoryType::Room, project},
        {"ListBuilding", FactoryType::Building, project},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Command);
        ASSERT_NE(c.Container, nullptr);
        m_form->Action(QString::fromLatin1(c.Command))->trigger();
        TChildWinForm *list = ListOf(c.Kind, c.Container);
        ASSERT_NE(list, nullptr);
        // Every item of the list in view, the top level's first.
        list->SelectRoot();
        list->SetShowSubgroupItems(true);
        list->RefreshList();
        const QStringList rows = Rows(*list);
        ASSERT_FALSE(rows.isEmpty());
        SelectRow(*list, rows.first());
        const QStringList entries = ContainerEntries(*c.Container);
        const bool modified = c.Container->IsModified();
        const qsizetype steps = c.Container->UndoList().size();
        const qsizetype dialogs = cancelled.size();

        list->Action(QStringLiteral("CopyItem"))->trigger();

        ASSERT_FALSE(offered.isEmpty());
        // A name of its own, " (2)" on the name cut to keep to 32 characters.
        QString stem = rows.first().left(32 - 4);
        while (stem.endsWith(u' '))
            stem.chop(1);
        EXPECT_EQ(offered.last(), stem + QStringLiteral(" (2)"));
        EXPECT_GT(cancelled.size(), dialogs) << "the copy's dialog opened";
        EXPECT_EQ(ContainerEntries(*c.Container), entries);
        EXPECT_EQ(c.Container->IsModified(), modified);
        EXPECT_EQ(c.Container->UndoList().size(), steps);
        EXPECT_FALSE(c.Container->SessionOpen());
        EXPECT_EQ(Rows(*list), rows);
        list->RefreshList();
        EXPECT_EQ(Rows(*list).size(), rows.size()) << "the item count is unchanged";
    }
    EXPECT_FALSE(project->IsModified()) << "the sample has nothing to save";
}

} // namespace
