/*
 * Checks reading numbers from edits, combo boxes and labels, and where the focus goes when a text
 * is refused. Each test starts with the focus on a field that is never read, so a change of focus
 * shows that the reading moved it.
 */
#include "core/HungarianLocale.h"
#include "core/Exception.h"
#include "widgets/ReadControlValue.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class ReadControlValueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        langs.Add("Magyar", true, true, {{"IDS_EXPRESSIONERROR", "Hibás kifejezés: "}, {"IDS_WRONGVALUE", "Hibás érték:"}});
        langs.Install();
        auto *layout = new QVBoxLayout(&dialog);
        other = new QLineEdit(&dialog);
        other->setObjectName("OtherEdit");
        edit = new QLineEdit(&dialog);
        edit->setObjectName("AreaEdit");
        combo = new QComboBox(&dialog);
        combo->setObjectName("HeightCombo");
        combo->setEditable(true);
        label = new QLabel(&dialog);
        label->setObjectName("SumLabel");
        for (QWidget *w : {static_cast<QWidget *>(other), static_cast<QWidget *>(edit),
                           static_cast<QWidget *>(combo), static_cast<QWidget *>(label)})
            layout->addWidget(w);
        dialog.show();
        other->setFocus();
    }

    TestLanguages langs;
    // Declared after langs, so the dialog and its child widgets are destroyed before the languages
    // are.
    QDialog dialog;
    QLineEdit *other = nullptr;
    QLineEdit *edit = nullptr;
    QComboBox *combo = nullptr;
    QLabel *label = nullptr;
};

} // namespace

TEST_F(ReadControlValueTest, ReadsNumbersAndExpressions)
{
    // Decimal commas are read under this locale, and the "2.5" below shows that a point is
    // accepted too.
    HungarianLocale hu;
    edit->setText("2,4*3,6");
    EXPECT_EQ(ReadEditValue(edit, PV_POSITIVE), 2.4f * 3.6f);
    combo->setEditText("2.5");
    EXPECT_EQ(ReadComboValue(combo, PV_ANY), 2.5f);
    label->setText("-1,5");
    EXPECT_EQ(ReadLabelValue(label, PV_NEGATIVE), -1.5f);
    // Successful reads leave the focus alone.
    EXPECT_EQ(dialog.focusWidget(), other);
}

TEST_F(ReadControlValueTest, BadEntryMovesTheFocusToItsField)
{
    // A sign right after an operator is not accepted. PV_ANY allows every value, so the error can
    // only come from the expression.
    edit->setText("2*-3");
    try {
        ReadEditValue(edit, PV_ANY);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Hibás kifejezés: 2*-3"));
    }
    EXPECT_EQ(dialog.focusWidget(), edit);

    other->setFocus();
    // "0" is a valid number, but PV_POSITIVE excludes zero.
    combo->setEditText("0");
    EXPECT_THROW(ReadComboValue(combo, PV_POSITIVE), Exception);
    EXPECT_EQ(dialog.focusWidget(), combo);
}

TEST_F(ReadControlValueTest, EmptyFieldIsNotAllowedAndLabelsKeepTheFocus)
{
    edit->clear();
    EXPECT_THROW(ReadEditValue(edit, PV_POSITIVE), Exception); // the empty text reads as 0
    EXPECT_EQ(ReadEditValue(edit, PV_ANY), 0.0f);

    // The refused edit above has taken the focus, so it is set back before the label is tried.
    other->setFocus();
    label->setText("x");
    EXPECT_THROW(ReadLabelValue(label, PV_ANY), Exception);
    EXPECT_EQ(dialog.focusWidget(), other);
}
