/*
 * Drives the column settings dialog of a materials list and checks what reaches the list's format,
 * its header and the stored settings. The dialog edits the live format in place, so changes show
 * before OK and Cancel has to put the old layout back. One test goes through the header with a
 * scripted dialog runner and then builds a second list to read the settings again; the others
 * construct the dialog directly. Positions and column ids differ, and the checks keep them apart.
 */
#include "widgets/listview/ChangeHeaderForm.h"
#include "widgets/listview/ListHeader.h"

#include "reports/columns/CellFormat.h"
#include "reports/columns/ColumnFormat.h"

#include "core/HungarianLocale.h"
#include "core/ProgramState.h"
#include "platform/Registry.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Keeps the stored settings in a temporary folder and offers short ways to reach the dialog's
// controls by object name.
class ColumnDialogTest : public ::testing::Test {
protected:
    ColumnDialogTest()
    {
        TRegistry::SetBaseFolder(m_settings.path());
        SetModuleMask(ProgramModuleMask);
        QLocale::setDefault(QLocale::c());
    }
    ~ColumnDialogTest() override
    {
        // The runner is static and may hold references to a finished test's locals, so it is
        // dropped after every test.
        TListHeader::SetDialogRunner({});
        TRegistry::SetBaseFolder(QString());
    }

    // A materials list as a window makes it: layout, stored settings, columns.
    std::unique_ptr<TListViewWithHeader> MaterialList()
    {
        auto list = std::make_unique<TListViewWithHeader>();
        TListHeader *header = list->Header();
        // The built-in layout is chosen first, then the stored settings are loaded over it under
        // RegistryName.
        header->SetFormatName("MaterialItemsTitle");
        header->RegistryName = "MaterialList";
        header->LoadFromRegistry(ProductKeyName());
        return list;
    }
    // Lists the column ids in display order, hidden columns included, since GetColumn takes a
    // position and not an id.
    static QList<qint16> Ids(const TListHeaderFormat &format)
    {
        QList<qint16> ids;
        for (int p = 0; p < format.ColumnCount(); ++p)
            ids.append(format.GetColumn(p)->ID);
        return ids;
    }
    template <class T>
    static T *Control(QDialog &dialog, const char *name)
    {
        // A missing control throws its name, which fails the test with a readable reason instead
        // of a null dereference.
        T *control = dialog.findChild<T *>(QString::fromLatin1(name));
        if (!control)
            throw std::runtime_error(name);
        return control;
    }
    static void Radio(QDialog &dialog, const char *group, int index)
    {
        // The index becomes a single digit after the group name, so ("FloatFormat", 2) clicks
        // "FloatFormat2". This works for 0 to 9 only.
        Control<QRadioButton>(dialog, (std::string(group) + char('0' + index)).c_str())->click();
    }

    ScopedProgramState m_programState;
    ScriptedPrompts m_prompts;
    QTemporaryDir m_settings;
};

} // namespace

TEST_F(ColumnDialogTest, TheChoiceOfOrderVisibilityWidthUnitAndNumberFormSurvivesARestart)
{
    // Ids by position: position 2 holds id 7, for example. All 17 columns are visible at the
    // start.
    const QList<qint16> builtIn{0, 1, 7, 6, 2, 3, 4, 5, 10, 27, 8, 9, 11, 12, 13, 14, 28};
    {
        auto list = MaterialList();
        ASSERT_EQ(Ids(list->Header()->Format), builtIn);
        EXPECT_EQ(list->columnCount(), 17);
        // The runner stands in for showing the dialog: it works the controls and returns whether
        // the dialog was accepted. It is called from within ChangeColumnsPropertis.
        TListHeader::SetDialogRunner([&](QDialog &dialog) {
            auto *columns = Control<QListWidget>(dialog, "ColumnsList");
            // Thickness (position 1): 12 wide, in mm, fixed with one decimal,
            // zero shown, moved one down.
            columns->setCurrentRow(1);
            Control<QLineEdit>(dialog, "Width")->setText("12");
            auto *units = Control<QComboBox>(dialog, "Units");
            EXPECT_TRUE(units->isVisibleTo(&dialog));
            EXPECT_EQ(units->currentText(), "cm");
            units->setCurrentIndex(units->findText("mm"));
            Radio(dialog, "FloatFormat", 2);
            Control<QLineEdit>(dialog, "Precision")->setText("6");
            Control<QLineEdit>(dialog, "Digits")->setText("1");
            Control<QCheckBox>(dialog, "ShowZero")->setChecked(true);
            Radio(dialog, "DataAlignment", 2);
            // Swaps positions 1 and 2. The selection follows the moved column, and position 3 is
            // not touched.
            Control<QPushButton>(dialog, "MoveDownButton")->click();
            EXPECT_EQ(columns->currentRow(), 2);
            // The heat capacity (now at position 3) is hidden.
            columns->item(3)->setCheckState(Qt::Unchecked);
            // A text column offers no number form, and the name no unit.
            columns->setCurrentRow(0);
            EXPECT_FALSE(Control<QGroupBox>(dialog, "NumberPropertis")->isEnabled());
            EXPECT_FALSE(Control<QComboBox>(dialog, "Units")->isVisibleTo(&dialog));
            EXPECT_FALSE(Control<QPushButton>(dialog, "MoveUpButton")->isEnabled());
            // The first column can move neither way, so the name stays in front.
            EXPECT_FALSE(Control<QPushButton>(dialog, "MoveDownButton")->isEnabled());
            EXPECT_FALSE(Control<QGroupBox>(dialog, "TitleAlignment")->isEnabled());
            Control<QPushButton>(dialog, "OK")->click();
            return dialog.result() == QDialog::Accepted;
        });
        EXPECT_TRUE(list->Header()->ChangeColumnsPropertis());
        // The hidden column leaves the widget but keeps its place in the format.
        EXPECT_EQ(list->columnCount(), 16);
    }

    // The window made anew reads the choice back.
    auto list = MaterialList();
    const TListHeaderFormat &format = list->Header()->Format;
    // Only ids 1 and 7 have changed places. Id 6 is still listed at position 3 although it is
    // hidden.
    EXPECT_EQ(Ids(format), (QList<qint16>{0, 7, 1, 6, 2, 3, 4, 5, 10, 27, 8, 9, 11, 12, 13, 14, 28}));
    const TListHeaderFormatCol &thickness = *format.GetColumn(2);
    EXPECT_EQ(thickness.Width, 12);
    EXPECT_EQ(thickness.Lines[1].Text, "[mm]");
    EXPECT_EQ(thickness.FloatFormat, 2);
    EXPECT_EQ(thickness.Precision, 6);
    EXPECT_EQ(thickness.Digits, 1);
    EXPECT_TRUE(thickness.ShowZero);
    EXPECT_EQ(thickness.DataAlignment, 2);
    // The value is in centimetres, so 2.5 becomes 25 mm, shown with the one decimal chosen above.
    EXPECT_EQ(FormatValue(thickness, 2.5f), "25.0");
    EXPECT_FALSE(format.GetColumn(3)->Visible);
    EXPECT_EQ(list->columnCount(), 16);
    // The widget's column 2 matches position 2 only because the hidden column comes after it.
    EXPECT_EQ(list->headerItem()->text(2), "d");
    // Widths are stored in characters and become pixels through CharWidth.
    EXPECT_EQ(list->header()->sectionSize(2), 12 * list->Header()->CharWidth);
}

TEST_F(ColumnDialogTest, AUsersFactorAndOffsetShowTheUsersSeparatorAndReadBack)
{
    auto list = MaterialList();
    TListHeaderFormat &format = list->Header()->Format;
    TListHeaderFormatCol &thickness = *format.GetColumn(1);
    ASSERT_EQ(thickness.Kind, 2);
    thickness.UserDefined = true;
    thickness.Factor = 0.1f;
    thickness.Offset = -2.5f;
    // Set before the dialog is built, so that the edits are filled and read back with a decimal
    // comma.
    const HungarianLocale hungarian;
    TChangeHeaderForm dialog(format, list.get(), list->font(), "MaterialList", ProductKeyName());
    Control<QListWidget>(dialog, "ColumnsList")->setCurrentRow(1);
    EXPECT_EQ(Control<QLineEdit>(dialog, "Factor")->text(), "0,1");
    EXPECT_EQ(Control<QLineEdit>(dialog, "Offset")->text(), "-2,5");
    Control<QPushButton>(dialog, "OK")->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    // Compared as nearly equal, since 0.1 has no exact float value and has gone through text.
    EXPECT_FLOAT_EQ(format.GetColumn(1)->Factor, 0.1f);
    EXPECT_FLOAT_EQ(format.GetColumn(1)->Offset, -2.5f);
}

TEST_F(ColumnDialogTest, CancelRestoresTheLayoutAndNarrowWidthsBecomeThree)
{
    auto list = MaterialList();
    TListHeaderFormat &format = list->Header()->Format;
    TListHeaderFormat before;
    // A copy to compare with, because format is a reference to the layout the dialog changes.
    before.Assign(format);
    {
        TChangeHeaderForm dialog(format, list.get(), list->font(), "MaterialList", ProductKeyName());
        auto *columns = Control<QListWidget>(dialog, "ColumnsList");
        columns->setCurrentRow(2);
        Control<QLineEdit>(dialog, "Width")->setText("2");
        Control<QPushButton>(dialog, "MoveUpButton")->click();
        Control<QComboBox>(dialog, "Units")->setCurrentIndex(1);
        Control<QCheckBox>(dialog, "UserDefined")->click();
        EXPECT_TRUE(Control<QLineEdit>(dialog, "Factor")->isEnabled());
        // The column was moved up from position 2 to 1, and its typed width of 2 was raised to 3.
        // This is visible in the live format while the dialog is still open.
        EXPECT_EQ(format.GetColumn(1)->Width, 3);
        Control<QPushButton>(dialog, "Cancel")->click();
    }
    // Cancel undoes the width, unit and user-defined changes in Columns as well as the move in
    // Order.
    EXPECT_EQ(format.Columns, before.Columns);
    EXPECT_EQ(format.Order, before.Order);
    {
        // Escape (and the window frame) cancel the same way.
        TChangeHeaderForm dialog(format, list.get(), list->font(), "MaterialList", ProductKeyName());
        Control<QListWidget>(dialog, "ColumnsList")->setCurrentRow(2);
        Control<QPushButton>(dialog, "MoveUpButton")->click();
        dialog.reject();
    }
    EXPECT_EQ(format.Order, before.Order);

    // Unchecking the first column is answered and changes nothing.
    TChangeHeaderForm dialog(format, list.get(), list->font(), QString(), ProductKeyName());
    Control<QListWidget>(dialog, "ColumnsList")->item(0)->setCheckState(Qt::Unchecked);
    Control<QLineEdit>(dialog, "Width")->setText("x");
    Control<QPushButton>(dialog, "OK")->click();
    EXPECT_NE(dialog.result(), QDialog::Accepted) << "a width that is no integer keeps the dialog open";
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    Control<QLineEdit>(dialog, "Width")->setText("30");
    Control<QPushButton>(dialog, "OK")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The messages add up, so exactly one more has come since the refused OK.
    EXPECT_EQ(m_prompts.Messages.size(), 2);
    // Even an accepted dialog leaves the first column visible.
    EXPECT_TRUE(format.GetColumn(0)->Visible);
}
