// Project > Project data: the dialog's OK stores the data in the project,
// Cancel reloads them, and the structure report prints what the dialog took
// in its head.

#include "ShellTestSupport.h"

#include "app/dialogs/ModalRunner.h"
#include "app/startup/MainForm.h"
#include "main/ProgramHooks.h"
#include "app/startup/ProjectObjects.h"
#include "core/ItemKinds.h"
#include "model/fabric/Panel.h"
#include "ui/printing/PrintingForm.h"
#include "storage/ProjektData.h"
#include "ui/projekt/ProjektDataForm.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>

namespace {

// Triggers the Project data command of a real main window and lets a scripted runner fill in the
// dialog and press one of its buttons. The same test goes through Cancel, then OK, then a
// structure report exported to a file, so each stage builds on the project left by the one before.
// The typed texts are looked for in the current project data, in a fresh load from the container
// and in the exported report.
class ProjektDataCommandTest : public ShellTest {
protected:
    ~ProjektDataCommandTest() override { m_form.reset(); }

    // Runs the command with the dialog filled by fill and closed by the
    // button named.
    void RunProjektData(const std::function<void(TProjektDataForm &)> &fill, const char *button)
    {
        int shown = 0;
        ScopedModalRunner runner([&](QDialog &dialog) {
            auto *form = dynamic_cast<TProjektDataForm *>(&dialog);
            // Another kind of dialog is cancelled without being counted, so the count stays 0 and
            // the expectation at the end fails.
            if (!form)
                return int(IDCANCEL);
            ++shown;
            fill(*form);
            // Clicking the button sends the dialog through its own OK or Cancel handling, and
            // result() then returns what that handling set.
            form->findChild<QPushButton *>(QString::fromLatin1(button))->click();
            return form->result();
        });
        m_form->Action(QStringLiteral("ProjektData"))->trigger();
        EXPECT_EQ(shown, 1);
    }

    std::unique_ptr<TMainForm> m_form;
};

TEST_F(ProjektDataCommandTest, TheDialogFillsTheHeadOfTheStructureReport)
{
    InstallProgramHooks();
    PrepareDatabases();
    m_form = std::make_unique<TMainForm>();
    ASSERT_TRUE(m_form->FormCreate({}));
    m_form->OpenProjectFile(MakeProject(QStringLiteral("Fejlec.kxp")), false);
    ASSERT_NE(Program().Project, nullptr);
    ASSERT_NE(CurrentProjektData(), nullptr);

    const auto type = [](const char *name, const QString &text) {
        // The text is captured by value because the returned function runs later, inside the
        // dialog. The name is a bare pointer, which holds as long as callers pass string literals.
        return [name, text](TProjektDataForm &f) { f.findChild<QLineEdit *>(QString::fromLatin1(name))->setText(text); };
    };
    // Cancel: the project keeps what it had.
    RunProjektData(type("OrderName", QStringLiteral("Elvetett Név")), "Cancel");
    EXPECT_TRUE(CurrentProjektData()->OrderName.isEmpty());

    RunProjektData(
        [&](TProjektDataForm &f) {
            // Each call to type() makes a function for one field, which is applied at once. All
            // three fields are thus filled in a single showing of the dialog.
            type("OrderName", QStringLiteral("Kovács Éva"))(f);
            type("OrderCity", QStringLiteral("Szeged"))(f);
            type("ConstructionName", QStringLiteral("Társasház"))(f);
        },
        "OK");
    EXPECT_EQ(CurrentProjektData()->OrderName, QStringLiteral("Kovács Éva"));
    // Stored: a fresh load from the container reads the same.
    TProjektData reloaded;
    // The current data could be right in memory without having been stored, so a second object
    // reads them from the container.
    reloaded.LoadFromProject(*Program().Project);
    EXPECT_EQ(reloaded.OrderName, QStringLiteral("Kovács Éva"));

    Panel wall;
    wall.SetName(QStringLiteral("Fejléces fal"));
    wall.SetType(0);
    Layer layer;
    layer.Type = mtThick;
    layer.SetName(QStringLiteral("Beton"));
    layer.Thickness = 20;
    layer.ThermalCond = 1.5f;
    wall.Layers = {layer};
    Program().Project->CreateItem(ItemCode::Panel, 0, wall.GetName());
    ASSERT_TRUE(wall.SaveToDB(*Program().Project));
    m_form->Action(QStringLiteral("ListPanel"))->trigger();
    ASSERT_FALSE(m_form->MDIClient->subWindowList().isEmpty());

    const QString file = DataPath(QStringLiteral("fal.rtf"));
    // The timer is set before the print command is triggered, because the modal dialog holds up
    // the trigger() call. The timer fires inside the dialog's own event loop, where the dialog is
    // the active modal widget.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TPrintingForm *>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no print dialog";
            return;
        }
        // Replaces the choice of a file name: a PDF request gets an empty name, any other request
        // the RTF path.
        dialog->ChooseFileName = [&](QWidget *, bool pdf) { return pdf ? QString() : file; };
        dialog->findChild<QPushButton *>(QStringLiteral("ExportToFileButton"))->click();
        // Closing the dialog ends its event loop, which lets the waiting trigger() call return.
        dialog->reject();
    });
    m_form->Action(QStringLiteral("Printing"))->trigger();
    QFile rtf(file);
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly)) << Shown().join(QLatin1Char('\n')).toStdString();
    const QByteArray text = rtf.readAll();
    // The client's line: its label, then name, and the settlement on the next.
    EXPECT_TRUE(text.contains("Kov\\u225?cs \\u201?va")) << text.left(3000).toStdString();
    EXPECT_TRUE(text.contains("Szeged"));
    EXPECT_TRUE(text.contains("T\\u225?rsash\\u225?z"));
    // The name typed before Cancel must not reach the report either.
    EXPECT_FALSE(text.contains("Elvetett"));
}

} // namespace
