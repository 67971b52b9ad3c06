/*
 * Checks that a form opens at its designed size times the program's scaling factor, and that its
 * width is divided by that factor again before it is stored. The fixture points the registry at a
 * temporary folder, so stored positions are written there. The factor and the sizeable-dialog
 * switch are static and outlive a test, so the fixture's destructor puts them back.
 */
#include "widgets/listview/FormScaling.h"

#include "core/ProgramState.h"
#include "platform/Registry.h"
#include "storage/ProgramOptions.h"

#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class FormScalingTest : public ::testing::Test {
protected:
    FormScalingTest() { TRegistry::SetBaseFolder(m_settings.path()); }
    ~FormScalingTest() override
    {
        ListHeaderDisplay::FScaling = 1.0f;
        ListHeaderDisplay::FSizeableDialogs = false;
        TRegistry::SetBaseFolder(QString());
    }
    static QString Stored(const QString &name)
    {
        TRegistry registry;
        if (!OpenProgramRegKey(registry, ProductKeyName()) || !registry.OpenKey("FormPosition", true))
            return {};
        return registry.ReadString(name).value_or(QString());
    }

    ScopedProgramState m_programState;
    // Members exist before the constructor's body runs and are destroyed after the destructor's
    // body, so the registry has left this folder before the folder is removed.
    QTemporaryDir m_settings;
};

} // namespace

TEST_F(FormScalingTest, FormsAreScaledAndStoredUnscaled)
{
    struct Case {
        int percent;
        QSize designed, opened;
        int storedWidth;
    };
    // At 115 percent the width 100 gives 114.99, cut to 114, and the height 50 gives 57; storing
    // divides 114 by 1.15 and cuts 99.13 to 99.
    const Case cases[] = {
        {115, {100, 50}, {114, 57}, 99}, // 1.149999976: products and quotients truncate
        {125, {400, 200}, {500, 250}, 400},
        {100, {300, 200}, {300, 200}, 300},
    };
    for (const Case &c : cases) {
        ListHeaderDisplay::FScaling = float(c.percent) / 100.0f;
        QWidget form;
        // The stored entry goes by object name, so a name per percentage keeps a case from reading
        // what an earlier one wrote.
        form.setObjectName(QStringLiteral("Scaled%1").arg(c.percent));
        QFont font = form.font();
        font.setPointSize(10);
        form.setFont(font);
        form.resize(c.designed);
        ReadScaledPlacement(&form, ProductKeyName());
        EXPECT_EQ(form.size(), c.opened) << c.percent;
        // Font sizes are cut as well: 10 points become 11.5 and then 11, or 12.5 and then 12.
        EXPECT_EQ(form.font().pointSize(), c.percent == 115 ? 11 : c.percent == 125 ? 12 : 10) << c.percent;
        ASSERT_TRUE(WriteScaledPlacement(&form, ProductKeyName()));
        EXPECT_EQ(Stored(form.objectName()).section(',', 2, 2).toInt(), c.storedWidth) << c.percent;
    }
}

TEST_F(FormScalingTest, SizeableDialogsTurnFixedFormsSizeable)
{
    ListHeaderDisplay::FSizeableDialogs = true;
    QWidget form;
    form.setObjectName("Fixed");
    form.setFixedSize(200, 100);
    {
        TRegistry registry;
        ASSERT_TRUE(OpenProgramRegKey(registry, ProductKeyName()) && registry.OpenKey("FormPosition", true));
        registry.WriteString("Fixed", "10,20,300,150");
        registry.CloseKey();
    }
    ReadScaledPlacement(&form, ProductKeyName());
    // A fixed size means equal minimum and maximum; the stored 300 by 150 can only be reached once
    // those limits are lifted.
    EXPECT_NE(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.size(), QSize(300, 150));
}
