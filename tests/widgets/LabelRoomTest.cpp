#include "widgets/LabelRoom.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Where the accents of capitals stand in a label's own coordinates, as its
// paint draws its first line: below 0 they are cut.
int AccentTop(const QLabel &label)
{
    const QFontMetrics metrics = label.fontMetrics();
    int flags = int(label.alignment());
    if (label.wordWrap())
        flags |= Qt::TextWordWrap;
    const QRect block = metrics.boundingRect(label.contentsRect(), flags, label.text());
    return block.top() + metrics.ascent() + metrics.tightBoundingRect(QString::fromUtf16(AccentedCapitals)).top();
}

QFont Scaled(double factor)
{
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

class LabelRoomTest : public ::testing::TestWithParam<double> {
protected:
    LabelRoomTest() { InstallAccentRoomForLabels(); }
};

// A label one line tall in a layout, at the desktop's text size and a
// quarter larger, shows the accents of "Összesen" whole; one whose height
// the form fixed is left as it is.
TEST_P(LabelRoomTest, LaidOutLabelShowsTheAccents)
{
    QWidget form;
    form.setFont(Scaled(GetParam()));
    auto *layout = new QVBoxLayout(&form);
    auto *total = new QLabel(QStringLiteral("Összesen"));
    auto *fixed = new QLabel(QStringLiteral("Üveg"));
    fixed->setFixedHeight(14);
    layout->addWidget(total);
    layout->addWidget(fixed);
    form.show();
    QCoreApplication::sendPostedEvents();
    EXPECT_GE(AccentTop(*total), 0) << total->height() << " px tall";
    EXPECT_EQ(fixed->contentsMargins().top(), 0);
}

// A label the form places itself, 16 px tall, grows about its middle to
// the height its line and accents take.
TEST_P(LabelRoomTest, PlacedLabelGrowsAboutItsMiddle)
{
    QWidget form;
    form.setFont(Scaled(GetParam()));
    auto *label = new QLabel(QStringLiteral("Óránként beszállított mennyiség:"), &form);
    label->setGeometry(8, 100, 215, 16);
    const int middle = label->geometry().center().y();
    form.show();
    QCoreApplication::sendPostedEvents();
    EXPECT_GE(AccentTop(*label), 0) << label->height() << " px tall";
    EXPECT_GE(label->height(), label->fontMetrics().height());
    EXPECT_LE(std::abs(label->geometry().center().y() - middle), 1);
}

// The room follows the font: a label made larger later keeps its accents.
TEST_P(LabelRoomTest, FontChangeKeepsTheRoom)
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *label = new QLabel(QStringLiteral("Összteljesítmény:"));
    layout->addWidget(label);
    form.show();
    QCoreApplication::sendPostedEvents();
    label->setFont(Scaled(GetParam() * 1.5));
    QCoreApplication::sendPostedEvents();
    EXPECT_GE(AccentTop(*label), 0) << label->height() << " px tall";
    EXPECT_EQ(label->contentsMargins().top(), AccentRoom(label->fontMetrics()));
}

// A wrapped note that spans two columns of a grid gets the height of all
// its lines, not one line's.
TEST_P(LabelRoomTest, WrappedNoteKeepsItsLines)
{
    QWidget form;
    form.setFont(Scaled(GetParam()));
    auto *grid = new QGridLayout(&form);
    grid->addWidget(new QLabel(QStringLiteral("Táblázat alapján")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Felhasználó által megadva")), 0, 1);
    auto *note = new QLabel(QStringLiteral("Az alábbi sorok táblázata hiányzik a nyilvános forrásokból: Ű 1. sor; Ő 2. sor; "
                                           "Á 3. sor; Ö 4. sor; Ü 5. sor, ezért a veszteséget kézzel kell megadni."));
    note->setWordWrap(true);
    KeepWrappedLines(*note);
    grid->addWidget(note, 1, 0, 1, 2);
    form.resize(260, 60);
    form.show();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_GE(note->height(), note->heightForWidth(note->width()));
    EXPECT_GE(AccentTop(*note), 0);
}

INSTANTIATE_TEST_SUITE_P(TextSizes, LabelRoomTest, ::testing::Values(1.0, 1.25));

} // namespace
