// The entry-mode chooser of a new structure: Enter takes the layered mode
// checked at the start, the known-value button gives 1, and closing it any
// other way chooses nothing and keeps the structure as it was.

#include "FabricFormsTestSupport.h"

#include "ui/fabric/PanelTypeForm.h"

#include "model/fabric/Panel.h"

#include <QKeyEvent>
#include <QRadioButton>

namespace {

// Checks the chooser both as a form built directly, for its starting state, and through
// ChoosePanelEntryMode, which opens it for a given structure. DriveModal starts that call, hands
// the opened dialog to a script that clicks or presses a key, and returns the names of the dialogs
// met. Each pass then compares the returned answer and the structure's simple value with one row
// of a table.
class PanelTypeFormTest : public FabricFormsTest {};

TEST_F(PanelTypeFormTest, ChosenModes)
{
    TPanelTypeForm form(nullptr);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Adatmegadási mód kiválasztása"));
    EXPECT_TRUE(form.Laminated->isChecked());
    // Laminated is already checked, yet EntryMode is -1: the preset counts as a choice only once
    // it is confirmed.
    EXPECT_EQ(form.EntryMode, -1);
    form.Help->click();
    EXPECT_EQ(HelpContexts, QList<qint32>{TPanelTypeForm::HelpContext});

    const struct {
        const char *Action;
        qint16 Mode;
        bool Accepted;
    } cases[] = {{"Enter", 0, true}, {"Knowed", 1, true}, {"Cancel", -1, false}, {"Escape", -1, false}};
    for (const auto &c : cases) {
        Panel panel;
        // 7 is none of the modes in the table, so an untouched value can be told from a written
        // one: Enter must turn it into 0, Cancel must leave 7.
        panel.simple = 7;
        const QString action = QString::fromLatin1(c.Action);
        const QStringList met = DriveModal([&] { EXPECT_EQ(ChoosePanelEntryMode(panel, nullptr), c.Accepted) << c.Action; },
                                           {[&](QDialog &d) {
                                               if (action == QStringLiteral("Knowed")) {
                                                   Control<QRadioButton>(d, "Knowed")->setChecked(true);
                                                   Click(d, "OK");
                                               } else if (action == QStringLiteral("Cancel")) {
                                                   Click(d, "Cancel");
                                               } else {
                                                   QKeyEvent press(QEvent::KeyPress,
                                                                   action == QStringLiteral("Enter") ? Qt::Key_Return
                                                                                                     : Qt::Key_Escape,
                                                                   Qt::NoModifier);
                                                   // The key goes straight to the dialog, so the result
                                                   // does not depend on which control has the focus.
                                                   QApplication::sendEvent(&d, &press);
                                               }
                                           }});
        EXPECT_EQ(met, QStringList{QStringLiteral("TPanelTypeForm")}) << c.Action;
        EXPECT_EQ(panel.simple, c.Accepted ? c.Mode : 7) << c.Action;
    }

    Panel known;
    // No DriveModal wraps the call below, so a dialog opened here would have no script to close
    // it.
    known.Type.Set(0);
    known.simple = 1;
    EXPECT_TRUE(ChoosePanelEntryMode(known, nullptr)) << "a structure of a set kind is not asked";
    EXPECT_EQ(known.simple, 1);
}

} // namespace
