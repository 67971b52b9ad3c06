// The direction and tilt lists of the boundary dialogs and the pick on the
// compass picture.

#include "BoundaryDialogsTestSupport.h"

#include "ui/structures/boundaries/BoundaryFormSupport.h"

#include "ui/fabric/FabricFormSupport.h"

#include "core/ClipboardFormats.h"
#include "core/Exception.h"

#include <QComboBox>

namespace {

class BoundaryFormSupportTest : public BoundaryDialogsTest {
protected:
    static QStringList Entries(const QComboBox &combo)
    {
        QStringList texts;
        for (int i = 0; i < combo.count(); ++i)
            texts << combo.itemText(i);
        return texts;
    }
};

TEST_F(BoundaryFormSupportTest, TheDirectionsStartNearestNorthOfTheRoomsOffset)
{
    QComboBox combo;
    combo.setEditable(true);
    FillCompassCombo(&combo, 30, 30);
    EXPECT_EQ(Entries(combo), (QStringList{"-15° (É)", "30° (ÉK)", "75° (K)", "120° (DK)", "165° (D)", "210° (DNy)",
                                           "255° (Ny)", "300° (ÉNy)"}));
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(ReadCompassCombo(&combo), 30);
    FillCompassCombo(&combo, 12, 10);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("10° (É)"));
    EXPECT_EQ(combo.itemText(7), QStringLiteral("325° (ÉNy)"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("12°"));
    EXPECT_EQ(ReadCompassCombo(&combo), 12);
    FillCompassCombo(&combo, 0, -400);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("5° (É)"));
    combo.setEditText(QStringLiteral("xyz"));
    EXPECT_THROW(ReadCompassCombo(&combo), Exception);
}

TEST_F(BoundaryFormSupportTest, TheTiltSteps)
{
    QComboBox combo;
    combo.setEditable(true);
    FillGradientCombo(&combo, 45);
    EXPECT_EQ(combo.count(), 7);
    EXPECT_EQ(combo.currentIndex(), 3);
    EXPECT_EQ(ReadGradientCombo(&combo), 45);
    combo.setCurrentIndex(6);
    EXPECT_EQ(ReadGradientCombo(&combo), 0);
    for (const auto &[typed, tilt] : {std::pair{"37,6", 38}, {"-5", 0}, {"120", 90}, {"abc", 0}}) {
        combo.setEditText(QString::fromUtf8(typed));
        EXPECT_EQ(ReadGradientCombo(&combo), tilt) << typed;
    }
    // The list shows another tilt as its number with "°"; read back it is
    // that tilt again.
    FillGradientCombo(&combo, 37);
    EXPECT_EQ(combo.currentText(), QStringLiteral("37°"));
    EXPECT_EQ(ReadGradientCombo(&combo), 37);
}

TEST_F(BoundaryFormSupportTest, AClickOnTheCompassPictureNeverStoresAFullTurnMore)
{
    QComboBox combo;
    combo.setEditable(true);
    FillCompassCombo(&combo, 0, 0);
    qint16 compass = -1;
    // Just left of straight up: 359 degrees, the first entry.
    EXPECT_EQ(CompassPick(&combo, 31, 0, 64, 64, compass), 0);
    EXPECT_EQ(compass, 0) << "the first entry's direction, not 360";
    // Right: east.
    EXPECT_EQ(CompassPick(&combo, 63, 32, 64, 64, compass), 2);
    EXPECT_EQ(compass, 90);
    // From a base of -15 a click at 350 degrees is the first entry again.
    FillCompassCombo(&combo, 30, 30);
    EXPECT_EQ(CompassPick(&combo, 26, 0, 64, 64, compass), 0);
    EXPECT_EQ(compass, -15);
    // A list whose first entry has no number: ignored.
    QComboBox words;
    words.addItem(QStringLiteral("észak"));
    EXPECT_EQ(CompassPick(&words, 32, 0, 64, 64, compass), -1);
}

TEST_F(BoundaryFormSupportTest, ThePlainTextOfTheClipboard)
{
    MemoryClipboard clipboard;
    ScopedClipboardSink scope(&clipboard);
    EXPECT_TRUE(ClipboardPlainText().isEmpty());
    const QString text = QStringLiteral("Név\tx\r\nA1\t1.2\r\n");
    QByteArray wide(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    wide.append(2, '\0');
    ClipboardData data;
    data.Put(ClipboardFormatName(CF_UNICODETEXT), wide);
    clipboard.Put(data);
    EXPECT_EQ(ClipboardPlainText(), text);
}

} // namespace
