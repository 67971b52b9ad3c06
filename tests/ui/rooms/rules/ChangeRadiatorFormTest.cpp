// The radiator change by rules, driven through its dialog and its preview:
// rules added, saved and loaded, radiators changed in one undo step, the
// preview's choice and a run that stops on an error.

#include "RuleFormsFixture.h"

#include "hydraulics/emitters/ChangeRulesFile.h"
#include "platform/CodePage.h"
#include "ui/rooms/rules/ChangeRadiatorForm.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class ChangeRadiatorFormTest : public RuleFormsTest {
protected:
    // The type chooser answers 11/600 for the old side and 22/300 for the
    // new one.
    static bool Chooser(QWidget *, bool search, QString &family, QString &mainType)
    {
        family = PanelFamily;
        mainType = search ? QStringLiteral("11/600") : QStringLiteral("22/300");
        return true;
    }
    static void AddPanelRule(TChangeRadiatorForm &form)
    {
        form.ChooseType = Chooser;
        EXPECT_FALSE(form.AddButton->isEnabled());
        form.SearchSelect->click();
        form.ReplaceSelect->click();
        ASSERT_TRUE(form.AddButton->isEnabled());
        form.AddButton->click();
    }

    // The preview as the user answers it: its rows as room/radiator/new
    // type/sizes, then OK with the given rows selected (all when none), or
    // cancel. Before answering, before() may change the project.
    struct Preview {
        QStringList Rows;
        int Calls = 0;
    };
    ScopedModalRunner PreviewRunner(Preview &preview, QList<int> selected = {}, bool ok = true,
                                    std::function<void()> before = {})
    {
        return ScopedModalRunner([&preview, selected, ok, before](QDialog &dialog) {
            auto *list = dynamic_cast<TChangeRadiatorListForm *>(&dialog);
            EXPECT_NE(list, nullptr) << "only the preview is shown";
            if (!list)
                return int(IDCANCEL);
            ++preview.Calls;
            for (int i = 0; i < list->RadiatorsList->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *row = list->RadiatorsList->topLevelItem(i);
                preview.Rows << row->text(0) + QLatin1Char('/') + row->text(1) + QLatin1Char('/') + row->text(3)
                                    + QLatin1Char('/') + row->text(5);
            }
            for (int row : selected)
                list->RadiatorsList->topLevelItem(row)->setSelected(true);
            if (before)
                before();
            (ok ? list->OK : list->Cancel)->click();
            return list->result();
        });
    }
};

} // namespace

TEST_F(ChangeRadiatorFormTest, ARuleChangesTheTickedRoomsRadiatorsInOneUndoStep)
{
    AddRadiatorRooms();
    const qsizetype undoBefore = project.UndoList().size();
    project.BeginSession(QStringLiteral("Radiátorok"));
    TChangeRadiatorForm form(nullptr);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Change two-pipe radiators"));
    AddPanelRule(form);
    ASSERT_EQ(form.RulesList->topLevelItemCount(), 1);
    EXPECT_EQ(form.RulesList->topLevelItem(0)->text(3), QStringLiteral("22/300"));
    DoubleClick(form, QStringLiteral("Földszint"), true);
    form.ForwardTemperature->setText(QStringLiteral("60"));
    form.FixTemperatureDiff->setChecked(true);
    Preview preview;
    {
        const ScopedModalRunner runner = PreviewRunner(preview);
        form.OK->click();
    }
    project.EndSession();

    // The ground floor's 11/600 radiators; the 22/300 one matches no rule.
    ASSERT_EQ(preview.Rows.size(), 2);
    EXPECT_TRUE(preview.Rows[0].startsWith(QStringLiteral("Iroda 1/1/") + PanelFamily + QStringLiteral(" 22/300/")))
        << qPrintable(preview.Rows[0]);
    EXPECT_TRUE(preview.Rows[1].startsWith(QStringLiteral("Iroda 2/1/"))) << qPrintable(preview.Rows[1]);
    // Sizes before and after: 1000 long and 600 high before.
    EXPECT_TRUE(preview.Rows[0].contains(QStringLiteral("1000x600x")) && preview.Rows[0].contains(QStringLiteral(" -> ")))
        << qPrintable(preview.Rows[0]);
    EXPECT_EQ(form.result(), IDOK);
    for (const char *name : {"Iroda 1", "Iroda 2"}) {
        const Radiator r = RadiatorOf(ground, QString::fromUtf8(name));
        EXPECT_TRUE(r.Type.startsWith(QStringLiteral("22/300/"))) << name << " " << qPrintable(r.Type);
        EXPECT_FLOAT_EQ(Forward(r), 60) << name;
        // The difference of 15 K is kept.
        EXPECT_FLOAT_EQ(Backward(r), 45) << name;
        EXPECT_EQ(r.Height, 300) << name;
    }
    EXPECT_EQ(RadiatorOf(ground, QStringLiteral("Iroda 1"), 1).Type, QStringLiteral("22/300/1000"));
    EXPECT_FLOAT_EQ(Forward(RadiatorOf(ground, QStringLiteral("Iroda 1"), 1)), 70);
    EXPECT_EQ(RadiatorOf(upper, QStringLiteral("Szoba 1")).Type, QStringLiteral("11/600/600"));

    ASSERT_EQ(project.UndoList().size(), undoBefore + 1);
    ASSERT_TRUE(project.Undo());
    for (const char *name : {"Iroda 1", "Iroda 2"}) {
        const Radiator r = RadiatorOf(ground, QString::fromUtf8(name));
        EXPECT_TRUE(r.Type.startsWith(QStringLiteral("11/600/"))) << name;
        EXPECT_FLOAT_EQ(Forward(r), 70) << name;
    }
}

TEST_F(ChangeRadiatorFormTest, TheRulesAreSavedAndLoadedAndADamagedFileAddsNoRow)
{
    TChangeRadiatorForm form(nullptr);
    const QString name = dir.filePath(QStringLiteral("r.krr"));
    form.ChooseFile = [&name](QWidget *, bool) { return std::optional<QString>(name); };
    EXPECT_FALSE(form.SaveButton->isEnabled());
    AddPanelRule(form);
    // The same old type again replaces the row.
    form.ChooseType = [](QWidget *, bool search, QString &family, QString &mainType) {
        family = PanelFamily;
        mainType = search ? QStringLiteral("11/600") : QStringLiteral("12/300");
        return true;
    };
    form.ReplaceSelect->click();
    form.AddButton->click();
    ASSERT_EQ(form.RulesList->topLevelItemCount(), 1);
    ASSERT_TRUE(form.SaveButton->isEnabled());
    form.SaveButton->click();
    QFile saved(name);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), CodePage::Encode(CodePage::Ansi, QStringLiteral("Kalvend_Change_Rules\r\n1#") + PanelFamily
                                                                  + QStringLiteral("#11/600#") + PanelFamily
                                                                  + QStringLiteral("#12/300\r\n")));
    saved.close();

    // Loading takes the radiator rules only.
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("4#Cs\xF5#DN20#Cs\xF5#DN25\r\n1#Radi#A#Radi#B\r\n");
    }
    TChangeRadiatorForm other(nullptr);
    other.ChooseFile = form.ChooseFile;
    other.LoadButton->click();
    ASSERT_EQ(other.RulesList->topLevelItemCount(), 2);
    EXPECT_EQ(other.RulesList->topLevelItem(0)->text(3), QStringLiteral("12/300"));
    EXPECT_EQ(other.RulesList->topLevelItem(1)->text(0), QStringLiteral("Radi"));
    EXPECT_TRUE(prompts.Messages.isEmpty());

    // A damaged line refuses the file: no row of it is added, and the box
    // names the line.
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("1#Mas#A#Mas#B\r\nrossz#sor#x#y#z\r\n");
    }
    TChangeRadiatorForm third(nullptr);
    third.ChooseFile = form.ChooseFile;
    third.LoadButton->click();
    EXPECT_EQ(third.RulesList->topLevelItemCount(), 0);
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QStringLiteral("rossz#sor#x#y#z")))
        << qPrintable(prompts.Messages[0].Text);
    EXPECT_TRUE(prompts.Messages[0].Text.contains(name));
}

TEST_F(ChangeRadiatorFormTest, ThePreviewLeavesOutUnselectedAndFailingRadiators)
{
    AddRadiatorRooms();
    const struct {
        const char *Name;
        const char *Forward;
        QList<int> Selected;
        QStringList Changed;
    } cases[] = {
        // Only Iroda 2's row chosen (the upstairs room comes first): Iroda 1
        // is not written at all.
        {"selected rows", "60", {3}, {QStringLiteral("Iroda 2")}},
        // 40 °C forward is below the 55 °C return: every trial fails, the
        // preview says so and nothing is changed.
        {"failing trial", "40", {}, {}},
    };
    for (const auto &c : cases) {
        // The cases run one after the other on the same rooms.
        const float before[] = {Forward(RadiatorOf(ground, QStringLiteral("Iroda 1"))),
                                Forward(RadiatorOf(ground, QStringLiteral("Iroda 2")))};
        project.BeginSession(QStringLiteral("Radiátorok"));
        TChangeRadiatorForm form(nullptr);
        form.ForwardTemperature->setText(QString::fromLatin1(c.Forward));
        Preview preview;
        {
            // No rule: every radiator of every room is listed.
            const ScopedModalRunner runner = PreviewRunner(preview, c.Selected);
            form.OK->click();
        }
        project.EndSession();
        EXPECT_EQ(preview.Rows.size(), 4) << c.Name;
        EXPECT_EQ(form.LastResult.ChangedRooms, c.Changed) << c.Name;
        if (c.Changed.isEmpty()) {
            EXPECT_TRUE(preview.Rows[0].endsWith(Tr(QStringLiteral("IDS_DTLOGERROR")))) << qPrintable(preview.Rows[0]);
        }
        for (int i = 0; i < 2; ++i) {
            const char *room = i == 0 ? "Iroda 1" : "Iroda 2";
            const bool changed = c.Changed.contains(QString::fromUtf8(room));
            EXPECT_FLOAT_EQ(Forward(RadiatorOf(ground, QString::fromUtf8(room))), changed ? 60 : before[i])
                << c.Name << room;
            if (changed) { // no rule and no new size: the type stays
                EXPECT_EQ(RadiatorOf(ground, QString::fromUtf8(room)).Type, QStringLiteral("11/600/800"));
            }
        }
    }
}

TEST_F(ChangeRadiatorFormTest, AKeptDifferenceNeedsExactlyOneTemperature)
{
    AddRadiatorRooms();
    TChangeRadiatorForm form(nullptr);
    form.FixTemperatureDiff->setChecked(true);
    for (const auto &[forward, backward] : {std::pair{"", ""}, std::pair{"60", "45"}}) {
        form.ForwardTemperature->setText(QString::fromLatin1(forward));
        form.BackwardTemperature->setText(QString::fromLatin1(backward));
        Preview preview;
        {
            const ScopedModalRunner runner = PreviewRunner(preview);
            form.OK->click();
        }
        EXPECT_EQ(preview.Calls, 0) << forward;
        EXPECT_EQ(form.StatusBar->text(), Tr(QStringLiteral("IDS_FIXDTERROR"))) << forward;
    }
}

TEST_F(ChangeRadiatorFormTest, ARunThatStopsOnAnErrorListsWhatItChangedAndWhatNot)
{
    AddRadiatorRooms();
    options.EnabledMultiChange = false;
    project.BeginSession(QStringLiteral("Radiátorok"));
    TChangeRadiatorForm form(nullptr);
    DoubleClick(form, QStringLiteral("Földszint"), true);
    form.ForwardTemperature->setText(QStringLiteral("60"));
    Preview preview;
    {
        // While the preview is open, Iroda 2's radiator gets a return
        // temperature above the new forward one: its change fails.
        const ScopedModalRunner runner = PreviewRunner(preview, {}, true, [this] {
            Room two = LoadRoom(ground, QStringLiteral("Iroda 2"));
            two.Radiators[0].GetHydraulic().Modes[0].Medium.BackwardTemperature = 65;
            two.SaveToDB(project);
        });
        form.OK->click();
    }
    project.EndSession();
    EXPECT_EQ(form.LastResult.ChangedRooms, QStringList{QStringLiteral("Iroda 1")});
    EXPECT_EQ(form.LastResult.NotReached, QStringList{QStringLiteral("Iroda 2")});
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, RoomBulkReport(form.LastResult));
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QStringLiteral("Iroda 1")));
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QStringLiteral("Iroda 2")));
    EXPECT_FALSE(form.StatusBar->text().isEmpty());
    EXPECT_NE(form.result(), IDOK) << "a stopped run stays open";
    EXPECT_FLOAT_EQ(Forward(RadiatorOf(ground, QStringLiteral("Iroda 1"))), 60);
    EXPECT_FLOAT_EQ(Backward(RadiatorOf(ground, QStringLiteral("Iroda 2"))), 65);
}
