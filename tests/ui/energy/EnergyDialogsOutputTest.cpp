// The heating, hot-water, cooling and ventilation dialogs driven through the
// same steps as a user takes them (generators typed and chosen, a value that
// does not read, loss rows, ducts, the rule sets, OK), each step's controls
// as they stand afterwards (text, check, choice, rows, visibility, place)
// and the record OK stores, held against the copies under
// tests/data/energydialogs: the dialogs share their form logic and must
// keep what each of them shows and stores.

#include "EnergyDialogsTesting.h"

#include "support/StoredOutput.h"

#include "core/Stream.h"
#include "energy/systems/AiringEnergyItem.h"
#include "energy/systems/CoolingEnergyItem.h"
#include "energy/systems/HeatingEnergyItem.h"
#include "energy/systems/WaterHeatingEnergyItem.h"
#include "ui/energy/AiringEnergyForm.h"
#include "ui/energy/CoolingEnergyForm.h"
#include "ui/energy/HeatingEnergyForm.h"
#include "ui/energy/WaterHeatingEnergyForm.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <functional>

namespace {

// One line a named control: its kind, place, visibility (hidden itself, or
// unseen on a page that is not shown), whether it is enabled, and what it
// holds.
QStringList ControlLines(QWidget &form)
{
    // The title comes first and on its own, since the form is not among its own child widgets; a
    // step that renames the system then shows up as a changed title line.
    QStringList lines{QStringLiteral("title: ") + form.windowTitle()};
    for (QWidget *w : form.findChildren<QWidget *>()) {
        const QString name = w->objectName();
        // Unnamed widgets and Qt's inner parts, whose names begin with qt_, are left out: their
        // names say nothing to a reader of the stored copy. The search goes through the whole tree
        // in one flat list, so a named control inside a skipped widget still gets its line.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        // The place is relative to the parent widget, so moving a panel changes the panel's own
        // line and not those of the controls on it.
        const QRect g = w->geometry();
        // Run does not show the dialog, so isVisible would be false for every control. isHidden
        // reads the control's own flag, and isVisibleTo asks whether it would be seen if the form
        // were shown; a control on a page that is not current therefore reads "unseen" and not
        // "hidden". isEnabled also counts the parents, so disabling a panel marks the controls on
        // it as disabled too.
        QString line = name + QLatin1Char(' ') + QString::fromLatin1(w->metaObject()->className()) +
                       QStringLiteral(" [%1,%2 %3x%4]").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()) +
                       (w->isHidden() ? QStringLiteral(" hidden")
                                      : w->isVisibleTo(&form) ? QString() : QStringLiteral(" unseen")) +
                       (w->isEnabled() ? QString() : QStringLiteral(" disabled"));
        // Entries, rows and tabs are gathered apart, because the control's own line is still being
        // put together while they are found.
        QStringList below;
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            // The quotes keep an empty text visible as "" and show spaces at its ends.
            line += QStringLiteral(" \"") + e->text() + QLatin1Char('"') +
                    (e->isReadOnly() ? QStringLiteral(" read-only") : QString()) +
                    (e->hasFrame() ? QString() : QStringLiteral(" frameless"));
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            line += QStringLiteral(" \"") + l->text() + QLatin1Char('"');
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            // Only a checkable button gets a state, so a plain push button such as OK is not
            // reported as unchecked.
            line += QStringLiteral(" \"") + b->text() + QLatin1Char('"') +
                    (b->isCheckable() ? (b->isChecked() ? QStringLiteral(" checked") : QStringLiteral(" unchecked"))
                                      : QString());
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            // An index of -1 stands for no choice. The text is filled in last, so a percent sign
            // followed by a digit inside an entry is not taken for a placeholder.
            line += QStringLiteral(" %1 of %2 \"%3\"").arg(c->currentIndex()).arg(c->count()).arg(c->currentText());
            for (int i = 0; i < c->count(); ++i)
                below << QStringLiteral("  entry ") + c->itemText(i);
        } else if (auto *p = qobject_cast<QPlainTextEdit *>(w)) {
            // A text of several lines stays one element of the list, so a change anywhere in it
            // reports the whole text again.
            line += QStringLiteral(" \"") + p->toPlainText() + QLatin1Char('"');
        } else if (auto *t = qobject_cast<QTreeWidget *>(w)) {
            // The count covers the top-level rows alone; nested ones appear only in the lines
            // below.
            line += QStringLiteral(" %1 rows").arg(t->topLevelItemCount());
            // The type is written out as std::function because the lambda calls itself for the
            // child rows, which an auto variable could not do here.
            const std::function<void(QTreeWidgetItem *, int)> row = [&](QTreeWidgetItem *item, int depth) {
                QStringList cells;
                for (int c = 0; c < item->columnCount(); ++c)
                    cells << item->text(c);
                // The indent is two spaces at the top level and two more for each level below, so
                // a grandchild has six. Selected and current are written separately, since Qt
                // keeps them apart and a row can be one without the other.
                below << QString(2 + 2 * depth, QLatin1Char(' ')) + QStringLiteral("row ") + cells.join(QStringLiteral(" | ")) +
                             (item->isSelected() ? QStringLiteral(" selected") : QString()) +
                             (t->currentItem() == item ? QStringLiteral(" current") : QString()) +
                             (item->isHidden() ? QStringLiteral(" hidden") : QString()) +
                             (item->isExpanded() ? QStringLiteral(" open") : QString());
                for (int i = 0; i < item->childCount(); ++i)
                    row(item->child(i), depth + 1);
            };
            for (int i = 0; i < t->topLevelItemCount(); ++i)
                row(t->topLevelItem(i), 0);
        } else if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            line += QStringLiteral(" current %1").arg(tabs->currentIndex());
            // A hidden tab stays in the list with its mark, so the positions of the others do not
            // shift when the rule set hides a page.
            for (int i = 0; i < tabs->count(); ++i)
                below << QStringLiteral("  tab ") + tabs->tabText(i) +
                             (tabs->isTabVisible(i) ? QString() : QStringLiteral(" hidden"));
        } else if (auto *list = qobject_cast<QListWidget *>(w)) {
            // Only checked entries are marked; one without a check box reads the same as an
            // unchecked one.
            for (int i = 0; i < list->count(); ++i)
                below << QStringLiteral("  entry ") + list->item(i)->text() +
                             (list->item(i)->checkState() == Qt::Checked ? QStringLiteral(" checked") : QString());
        }
        lines << line;
        // The control's name is repeated on each line below it because Changes compares single
        // lines without their surroundings. Without it, equal entries of two combo boxes could not
        // be told apart.
        for (const QString &b : below)
            lines << name + b;
    }
    return lines;
}

// The lines that changed since the last step: removed ones with "-", new
// ones with "+", in the order of the controls.
QString Changes(const QStringList &before, const QStringList &after)
{
    QString out;
    // The sets only answer whether a line occurs at all. Two equal rows of one list count as one
    // here, so adding a second equal row shows only in the list's own line, as "1 rows" turning
    // into "2 rows".
    const QSet<QString> was(before.begin(), before.end());
    const QSet<QString> now(after.begin(), after.end());
    // The lists are walked and not the sets, whose order is not fixed; the output has to be the
    // same on every run to be compared with a stored copy.
    for (const QString &line : before)
        if (!now.contains(line))
            out += QStringLiteral("- ") + line + QLatin1Char('\n');
    for (const QString &line : after)
        if (!was.contains(line))
            out += QStringLiteral("+ ") + line + QLatin1Char('\n');
    // A step that changes nothing gives an empty text and leaves only its heading in the output.
    return out;
}

// Each test makes an item and its dialog, hands both to Run with a list of titled steps, and
// compares the text that comes back with its own stored file. The static helpers stand in for the
// mouse and set off the signals that a plain setter would not.
class EnergyDialogsOutputTest : public EnergyDialogsTest {
protected:
    // The ventilation's building: 320 m3, 4300 h of heating season, 21 °C.
    EnergyDialogsOutputTest()
    {
        // Set in the constructor, because the tests pass the building to the dialogs when they
        // create them.
        building.Volume = 320;
        building.SeasonHours = 4300;
        building.RoomTemperature = 21;
    }

    // The steps on the dialog: the opening state whole, then what each
    // step changed, the messages it showed and, at the end, the dialog's
    // result and the record of the item.
    QString Run(QDialog &form, const TEnergyItem &item,
                const std::vector<std::pair<const char *, std::function<void()>>> &steps)
    {
        QStringList state = ControlLines(form);
        QString out = QStringLiteral("== opened\n") + state.join(QLatin1Char('\n')) + QLatin1Char('\n');
        // Each step starts from what the step before it left, so inserting, removing or reordering
        // one can change the records of all later steps.
        for (const auto &[title, step] : steps) {
            // Cleared before the step, so that a message is listed under the step that caused it.
            prompts.Messages.clear();
            step();
            const QStringList now = ControlLines(form);
            // The titles are read as Latin-1, so they must stay plain ASCII; an accented letter in
            // this UTF-8 source would come out garbled.
            out += QStringLiteral("== ") + QString::fromLatin1(title) + QLatin1Char('\n') + Changes(state, now);
            for (const ScriptedPrompts::Shown &m : prompts.Messages)
                out += QStringLiteral("message: ") + m.Text + QLatin1Char('\n');
            // The next step is compared with this state and not with the opening one. A share
            // changed from 1 to x and back thus appears in both steps.
            state = now;
        }
        // The result is 0 as long as the dialog has not been accepted, so a refused final OK shows
        // here as well as in the messages.
        out += QStringLiteral("== result %1\n").arg(form.result());
        MyMemoryStream stream;
        // The item is the same object the dialog works on, written after the last step and
        // whatever the result was, so the bytes show what the dialog really left in it.
        item.WriteStream(stream);
        const QByteArray bytes = stream.Data();
        // Short lines let a comparison point near the byte that changed. A record of 70 bytes
        // gives lines of 32, 32 and 6, and an empty one gives none.
        for (qsizetype at = 0; at < bytes.size(); at += 32)
            out += QString::fromLatin1(bytes.mid(at, 32).toHex(' ')) + QLatin1Char('\n');
        return out;
    }
    // KV_TEST_DATA has to be a string literal, since it is joined with the folder name at compile
    // time.
    static QString Stored(const char *name) { return QStringLiteral(KV_TEST_DATA "/energydialogs/") + QString::fromLatin1(name); }

    static void Choose(QWidget &form, const char *combo, int entry)
    {
        QComboBox *c = Control<QComboBox>(form, combo);
        c->setCurrentIndex(entry);
        // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user,
        // so it is sent by hand. Steps that call setCurrentIndex alone reach only what listens to
        // the index change.
        emit c->activated(entry);
    }
    static void DoubleClickRow(QWidget &form, const char *list, int row)
    {
        QTreeWidget *t = Control<QTreeWidget>(form, list);
        // The signal is sent directly, without a mouse event, so nothing here makes the row
        // current first. The row must exist, as topLevelItem gives null past the end.
        emit t->itemDoubleClicked(t->topLevelItem(row), 0);
    }
    static void SelectRow(QWidget &form, const char *list, int row)
    {
        QTreeWidget *t = Control<QTreeWidget>(form, list);
        t->setCurrentItem(t->topLevelItem(row));
        // Whether the current row also becomes selected depends on the list's selection mode, so
        // it is selected explicitly. A row that does not exist would be a null pointer here.
        t->topLevelItem(row)->setSelected(true);
    }
};

} // namespace

TEST_F(EnergyDialogsOutputTest, TheHeatingDialogShowsAndStoresAsBefore)
{
    // The item is declared before the form, so it is destroyed after it and outlives the dialog
    // that edits it.
    THeatingEnergyItem item(Context());
    THeatingEnergyForm form(nullptr, building, 100, 80, item, -1, Context());
    // The steps capture this reference and run inside Run, while the form is still alive.
    QWidget &f = form;
    const QString out = Run(form, item, {
        {"a generator typed by the user", [&] { AddUserBoiler(f, "1.1"); }},
        {"a share that does not read", [&] { Type(f, "alfak", QStringLiteral("x")); }},
        {"the share again", [&] { Type(f, "alfak", QStringLiteral("1")); }},
        {"a distribution typed that does not read", [&] {
             // The switch to the user's own value comes before the typing, in the order a user has
             // to follow.
             Click(f, "qfvFromUser");
             Type(f, "qfv", QStringLiteral("abc"));
         }},
        {"the distribution typed", [&] { Type(f, "qfv", QStringLiteral("4")); }},
        {"the losses from the tables", [&] {
             // The distribution is missing from these rows because the steps before typed it; the
             // run so mixes a typed loss with losses from tables.
             ChooseRow(f, "qfhTreeView", 1);
             ChooseRow(f, "qftTreeView", 2);
             ChooseRow(f, "EfszTreeView", 0);
         }},
        {"a second generator from the table", [&] {
             // This generator is added with a share of 0.5, and the first is brought to 0.5 two
             // steps later, so that together they cover 0.5 + 0.5 = 1 by the final OK.
             Click(f, "CkFromTable");
             ChooseRow(f, "CkTreeView", 2);
             Type(f, "alfak", QStringLiteral("0.5"));
             Click(f, "AddStoker");
         }},
        {"the first generator selected", [&] { SelectRow(f, "StokersList", 0); }},
        {"its share halved", [&] {
             // The row to modify is the one selected in the step before; the button writes the
             // editor's values into it.
             Type(f, "alfak", QStringLiteral("0.5"));
             Click(f, "ModifyStoker");
         }},
        {"the second loaded by double click", [&] { DoubleClickRow(f, "StokersList", 1); }},
        {"the 2023 rules", [&] { Control<QComboBox>(f, "CalcMode")->setCurrentIndex(1); }},
        {"a regulation type and its parts", [&] {
             // The type is set before the row is chosen, so the row is looked up in the tree as
             // the chosen type leaves it.
             Control<QComboBox>(f, "SystemType")->setCurrentIndex(2);
             ChooseRow(f, "Reg0TreeView", 1);
         }},
        {"no name", [&] { Type(f, "SystemName", QString()); }},
        {"the name again", [&] { Type(f, "SystemName", QStringLiteral("Kazán")); }},
        {"OK", [&] { Click(f, "OKButton"); }},
    });
    ExpectStoredOutput(out, Stored("heating.txt"));
}

// The heater is deleted halfway and AddStoker is not clicked afterwards, so the final OK has to
// work with the values still standing in the editor.
TEST_F(EnergyDialogsOutputTest, TheHotWaterDialogShowsAndStoresAsBefore)
{
    TWaterHeatingEnergyItem item(Context());
    TWaterHeatingEnergyForm form(nullptr, building, 100, 30, item, -1, Context());
    QWidget &f = form;
    const QString out = Run(form, item, {
        {"a heater typed by the user", [&] { AddUserBoiler(f, "1.2"); }},
        {"a share that does not read", [&] { Type(f, "alfak", QStringLiteral("x")); }},
        {"the share again", [&] { Type(f, "alfak", QStringLiteral("1")); }},
        {"no auxiliary energy", [&] { Click(f, "Notqkv"); }},
        {"the losses from the tables", [&] {
             ChooseRow(f, "qfvTreeView", 1);
             ChooseRow(f, "qftTreeView", 1);
         }},
        {"a storage typed that does not read", [&] {
             // The storage already has a row from its table, so this step also covers the change
             // from a table value to a typed one, first with a text that is no number.
             Click(f, "qftFromUser");
             Type(f, "qft", QStringLiteral("abc"));
         }},
        {"the storage typed", [&] { Type(f, "qft", QStringLiteral("2")); }},
        {"the simple collector", [&] { Choose(f, "CollCalcMode", 1); }},
        {"the first heater selected", [&] { SelectRow(f, "StokersList", 0); }},
        {"the heater deleted", [&] { Click(f, "DeleteStoker"); }},
        {"the 2023 rules", [&] { Control<QComboBox>(f, "CalcMode")->setCurrentIndex(1); }},
        {"another building with a consumption item", [&] {
             // The three fields are filled before the Add button is clicked, as it takes the new
             // item from them.
             Choose(f, "HMVBuildingCategory", 2);
             Type(f, "ConsumptionItemName", QStringLiteral("Iroda"));
             Type(f, "ConsumptionItemDailyValue", QStringLiteral("0.4"));
             Type(f, "ConsumptionItemDailyQuantity", QStringLiteral("10"));
             Click(f, "AddHMVConsumptionItemButton");
         }},
        {"the circulation row", [&] { ChooseRow(f, "EcTreeView", 1); }},
        {"OK takes the heater in the editor", [&] { Click(f, "OKButton"); }},
    });
    ExpectStoredOutput(out, Stored("hotwater.txt"));
}

TEST_F(EnergyDialogsOutputTest, TheCoolingDialogShowsAndStoresAsBefore)
{
    // A rectangular duct of 250 x 150 mm, 9 m, air at 14 °C among 30 °C.
    TCoolingEnergyItem item(Context());
    TAirCanal duct;
    duct.Type = 1;
    duct.A = 250;
    duct.B = 150;
    duct.Length = 9;
    duct.AirTempSummer = 14;
    duct.OutsideTempSummer = 30;
    // The duct goes into the item before the dialog is made, so that it is already listed in the
    // opening state.
    item.AirCanals.append(duct);
    TCoolingEnergyForm form(nullptr, building, 100, 20, 3000, item, -1, Context());
    QWidget &f = form;
    const QString out = Run(form, item, {
        {"the need and hours", [&] {
             Type(f, "NettoEnergy", QStringLiteral("3000"));
             Type(f, "WorkingHours", QStringLiteral("600"));
         }},
        {"a cooler typed by the user", [&] { AddUserBoiler(f, "0.3"); }},
        {"a share that does not read", [&] { Type(f, "alfak", QStringLiteral("x")); }},
        {"the share again", [&] { Type(f, "alfak", QStringLiteral("1")); }},
        {"the matching row", [&] { ChooseRow(f, "fszTreeView", 1); }},
        {"a duct too warm", [&] {
             Type(f, "d", QStringLiteral("200"));
             Type(f, "Length", QStringLiteral("10"));
             Type(f, "AirTemp", QStringLiteral("26"));
             Click(f, "AddAirCanal");
         }},
        {"the duct added", [&] {
             // Only the temperature is retyped, from 26 to 16; the diameter of 200 and the length
             // of 10 stand from the step before.
             Type(f, "AirTemp", QStringLiteral("16"));
             Click(f, "AddAirCanal");
         }},
        {"a duct length that does not read", [&] { Type(f, "Length", QStringLiteral("x")); }},
        {"the first duct loaded", [&] { DoubleClickRow(f, "AirCanalsList", 0); }},
        {"a round duct", [&] {
             Click(f, "Circle");
             Type(f, "d", QStringLiteral("180"));
         }},
        {"the first duct modified", [&] {
             // This ends a chain of three steps: the double click loads the duct of 250 x 150, the
             // next step turns the editor to a round one of 180, and only this click writes it
             // back into the row.
             SelectRow(f, "AirCanalsList", 0);
             Click(f, "ModifyAirCanal");
         }},
        {"the second duct deleted", [&] {
             SelectRow(f, "AirCanalsList", 1);
             Click(f, "DeleteAirCanal");
         }},
        {"the building's estimate", [&] { form.CalculatedNettoEnergyDblClick(); }},
        {"a fan efficiency of 0", [&] { Type(f, "VentEfficiency", QStringLiteral("0")); }},
        {"OK refused", [&] { Click(f, "OKButton"); }},
        {"the efficiency", [&] { Type(f, "VentEfficiency", QStringLiteral("55")); }},
        {"the 2023 rules", [&] { Control<QComboBox>(f, "CalcMode")->setCurrentIndex(1); }},
        {"the rows of the 2023 rules", [&] {
             // These rows come after the change of CalcMode, since they belong to the 2023 rules,
             // while the matching row chosen earlier belongs to the older ones.
             ChooseRow(f, "eszabTreeView", 1);
             ChooseRow(f, "cHTreeView", 0);
         }},
        {"OK", [&] { Click(f, "OKButton"); }},
    });
    ExpectStoredOutput(out, Stored("cooling.txt"));
}

TEST_F(EnergyDialogsOutputTest, TheVentilationDialogShowsAndStoresAsBefore)
{
    TAiringEnergyItem item(Context());
    TAiringEnergyForm form(nullptr, building, 100, item, -1, Context());
    QWidget &f = form;
    const QString out = Run(form, item, {
        {"the name and the air change", [&] {
             Type(f, "SystemName", QStringLiteral("Szellőzés"));
             Type(f, "AirChangeFactLT", QStringLiteral("0.5"));
             Type(f, "dpVent", QStringLiteral("200"));
         }},
        {"air heating", [&] {
             Click(f, "HasAirHeating");
             Type(f, "AirHeatingUsingRate", QStringLiteral("0.8"));
         }},
        {"a heater typed by the user", [&] { AddUserBoiler(f, "1.1"); }},
        {"a share that does not read", [&] { Type(f, "alfak", QStringLiteral("x")); }},
        {"the share again", [&] { Type(f, "alfak", QStringLiteral("0.5")); }},
        {"a second heater", [&] { Click(f, "AddStoker"); }},
        {"the first heater selected and deleted", [&] {
             // The step before clicked Add again with the same editor, so a heater is left for the
             // later steps once this one is gone.
             SelectRow(f, "StokersList", 0);
             Click(f, "DeleteStoker");
         }},
        {"recovery of 100 %", [&] {
             // The recovery is switched on before its efficiency is typed; 100 tries the upper
             // end, and the next step replaces it by 80 so that the later OK does not depend on
             // it.
             Click(f, "HasRecupering");
             Type(f, "RecuperEfficiency", QStringLiteral("100"));
         }},
        {"recovery of 80 %", [&] { Type(f, "RecuperEfficiency", QStringLiteral("80")); }},
        {"a duct", [&] {
             Type(f, "d", QStringLiteral("160"));
             Type(f, "Length", QStringLiteral("12"));
             Type(f, "OutsideTempWinter", QStringLiteral("5"));
             Type(f, "OutsideTempSummer", QStringLiteral("28"));
             Click(f, "CalcHeatingPowerLoss");
             // Two clicks with the same fields, so that one duct remains after the next step
             // deletes the first. If both rows read alike, Changes shows the second only through
             // the row count.
             Click(f, "AddAirCanal");
             Click(f, "AddAirCanal");
         }},
        {"the first duct deleted", [&] {
             SelectRow(f, "AirCanalsList", 0);
             Click(f, "DeleteAirCanal");
         }},
        {"the matching row", [&] { ChooseRow(f, "fszTreeView", 1); }},
        {"the 2023 rules with cooling", [&] {
             // The rule set is changed first, because the cooling switch clicked next is the one
             // for the 2023 rules.
             Control<QComboBox>(f, "CalcMode")->setCurrentIndex(1);
             Click(f, "HasAirCooling2023");
         }},
        {"a cooler", [&] {
             // The cooler has its own set of fields beside the heater's, so it is typed field by
             // field here and not through AddUserBoiler.
             Click(f, "CoolerCkFromUser");
             Type(f, "CoolerCkDescription", QStringLiteral("Hűtő"));
             Type(f, "CoolerCk", QStringLiteral("0.3"));
             Type(f, "Coolerqkv", QStringLiteral("0.1"));
             // The position in the list is looked up from the source's numbers, so the step does
             // not depend on the order in which the combo box lists the sources.
             Control<QComboBox>(f, "CoolerEnergySourceType")->setCurrentIndex(EnergySourceListPosition(0, 0));
             Type(f, "Cooleralfak", QStringLiteral("1"));
             Click(f, "AddCooler");
         }},
        {"OK", [&] { Click(f, "OKButton"); }},
    });
    ExpectStoredOutput(out, Stored("ventilation.txt"));
}
