// The choosers of a new result window: the network itself first, then its
// secondary networks; the index and side they answer.

#include "core/Messages.h"
#include "core/ProgramState.h"
#include "hydraulics/network/Network.h"
#include "ui/network/forms/NetworkChoosers.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Builds a network with a chosen number of secondaries, on which the two chooser dialogs are
// opened and driven through their named controls. A dialog's answer is a row number: 0 stands for
// the network itself and row k for secondary k - 1. ChosenNetwork turns that number back into a
// pointer into the same network, so the network has to outlive the use of the answer.
TNetwork NetworkWithSecondaries(int count)
{
    TNetwork n;
    n.Name = QStringLiteral("Primer");
    for (int i = 0; i < count; ++i) {
        TNetwork s;
        s.Name = QStringLiteral("Szekunder %1").arg(i + 1);
        s.HeatChangerName = QStringLiteral("HC%1").arg(i + 1);
        n.AddSubNetwork(std::move(s));
    }
    return n;
}

} // namespace

TEST(NetworkChoosersTest, TheListHoldsTheNetworkThenItsSecondariesAndOkAnswersTheRowAndSide)
{
    ScopedProgramState state;
    TNetwork alone = NetworkWithSecondaries(0);
    {
        TNewNetworkGrafForm form(nullptr, &alone);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Új hálózat gráf ablak létrehozása"));
        auto *names = form.findChild<QComboBox *>(QStringLiteral("NetworkName"));
        ASSERT_EQ(names->count(), 1);
        // OK is pressed with nothing touched, so this checks the defaults: row 0 and the forward
        // side.
        form.findChild<QPushButton *>(QStringLiteral("OK"))->click();
        EXPECT_EQ(form.result(), IDOK);
        EXPECT_EQ(form.NetworkIndex, 0);
        EXPECT_TRUE(form.Forward);
    }
    TNetwork network = NetworkWithSecondaries(2);
    {
        TNewNetworkGrafForm form(nullptr, &network);
        auto *names = form.findChild<QComboBox *>(QStringLiteral("NetworkName"));
        ASSERT_EQ(names->count(), 3);
        EXPECT_EQ(names->itemText(2), QStringLiteral("Szekunder 2"));
        names->setCurrentIndex(2);
        form.findChild<QRadioButton *>(QStringLiteral("BackwardButton"))->setChecked(true);
        form.findChild<QPushButton *>(QStringLiteral("OK"))->click();
        EXPECT_EQ(form.NetworkIndex, 2);
        EXPECT_FALSE(form.Forward);
        // Row 2 is the second secondary, at index 1, because the network itself takes row 0.
        // Comparing addresses proves that the original object is returned and not a copy.
        EXPECT_EQ(ChosenNetwork(network, form.NetworkIndex), &network.GetSubNetwork(1));
    }
    {
        TNewNetworkTableForm form(nullptr, &network);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Új táblázat ablak létrehozása"));
        // Row 1 is picked so that an index still at 0 after Cancel shows the selection was not
        // taken over.
        form.findChild<QComboBox *>(QStringLiteral("NetworkName"))->setCurrentIndex(1);
        form.findChild<QPushButton *>(QStringLiteral("Button2"))->click();
        EXPECT_EQ(form.result(), IDCANCEL);
        EXPECT_EQ(form.NetworkIndex, 0) << "cancel leaves the result unset";
    }
    EXPECT_EQ(ChosenNetwork(network, 0), &network);
    // Two secondaries give rows 0 to 2, so 3 is the first row past the end and yields null.
    EXPECT_EQ(ChosenNetwork(network, 3), nullptr);
}
