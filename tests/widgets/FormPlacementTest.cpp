#include "widgets/DialogFit.h"
#include "widgets/FormPlacement.h"
#include "widgets/Help.h"
#include "platform/Registry.h"

#include <QDialog>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

class FormPlacementTest : public ::testing::Test {
protected:
    FormPlacementTest() { TRegistry::SetBaseFolder(m_dir.path()); }
    ~FormPlacementTest() override { TRegistry::SetBaseFolder(QString()); }

    static std::unique_ptr<QDialog> Dialog(const char *name)
    {
        auto d = std::make_unique<QDialog>();
        d->setObjectName(QString::fromLatin1(name));
        d->resize(300, 200);
        d->move(10, 10);
        return d;
    }
    static void StorePosition(const QString &name, const QString &text)
    {
        TRegistry reg;
        ASSERT_TRUE(OpenProductRegistryKey(reg));
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("FormPosition"), true));
        reg.WriteString(name, text);
    }

    QTemporaryDir m_dir;
};

TEST_F(FormPlacementTest, ADialogReappearsWhereItWasLeft)
{
    {
        auto d = Dialog("TProjektDataForm");
        d->move(40, 50);
        d->resize(420, 310);
        ASSERT_TRUE(WriteFormPlacement(d.get()));
    }
    TRegistry reg;
    ASSERT_TRUE(OpenProductRegistryKey(reg));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("FormPosition"), false));
    EXPECT_EQ(reg.ReadString(QStringLiteral("TProjektDataForm")), QStringLiteral("40,50,420,310"));
    ASSERT_TRUE(OpenProductRegistryKey(reg));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("FormMaximalization"), false));
    EXPECT_EQ(reg.ReadBool(QStringLiteral("TProjektDataForm")), false);

    auto again = Dialog("TProjektDataForm");
    ReadFormPlacement(again.get());
    EXPECT_EQ(again->pos(), QPoint(40, 50));
    EXPECT_EQ(again->size(), QSize(420, 310));
    EXPECT_FALSE(again->windowState() & Qt::WindowMaximized);

    auto other = Dialog("TOtherForm");
    ReadFormPlacement(other.get());
    EXPECT_EQ(other->pos(), QPoint(10, 10));
}

TEST_F(FormPlacementTest, MaximisedStateIsStoredWithoutAPosition)
{
    {
        auto d = Dialog("TBigForm");
        d->setWindowState(Qt::WindowMaximized);
        ASSERT_TRUE(WriteFormPlacement(d.get()));
    }
    TRegistry reg;
    ASSERT_TRUE(OpenProductRegistryKey(reg));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("FormPosition")));
    auto again = Dialog("TBigForm");
    ReadFormPlacement(again.get());
    EXPECT_TRUE(again->windowState() & Qt::WindowMaximized);
}

TEST_F(FormPlacementTest, UnusablePositionsLeaveTheFormWhereItsLayoutPutIt)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (const QString &text : {QStringLiteral("%1,%2,300,200").arg(screen.right() + 100).arg(screen.bottom() + 100),
                                QStringLiteral("40,50,300"), QStringLiteral("40,x,300,200"), QString()}) {
        StorePosition(QStringLiteral("TForm"), text);
        auto d = Dialog("TForm");
        ReadFormPlacement(d.get());
        EXPECT_EQ(d->pos(), QPoint(10, 10)) << text.toStdString();
        EXPECT_EQ(d->size(), QSize(300, 200)) << text.toStdString();
    }
}

TEST_F(FormPlacementTest, AFixedSizeDialogTakesOnlyItsPosition)
{
    StorePosition(QStringLiteral("TFixedForm"), QStringLiteral("30,40,500,400"));
    auto d = Dialog("TFixedForm");
    d->setFixedSize(250, 150);
    ReadFormPlacement(d.get());
    EXPECT_EQ(d->pos(), QPoint(30, 40));
    EXPECT_EQ(d->size(), QSize(250, 150));
}

TEST_F(FormPlacementTest, AReopenedDialogsFrameStandsWhereItStood)
{
    // The main window is shown; its frame is what the platform draws round
    // every window.
    QWidget main;
    main.setGeometry(200, 200, 400, 300);
    main.show();
    const QMargins decoration = WindowDecoration(&main);
    if (decoration.isNull())
        GTEST_SKIP() << "this platform draws no window frame";

    StorePosition(QStringLiteral("TFramedForm"), QStringLiteral("40,50,300,200"));
    auto d = Dialog("TFramedForm");
    // Not shown yet, so its own frame is unknown: the inner window goes
    // inside the stored frame corner rather than on it.
    EXPECT_EQ(WindowDecoration(d.get()), decoration);
    ReadFormPlacement(d.get());
    EXPECT_EQ(d->geometry().topLeft(), QPoint(40 + decoration.left(), 50 + decoration.top()));

    for (int round = 0; round < 2; ++round) {
        d->show();
        EXPECT_EQ(d->frameGeometry().topLeft(), QPoint(40, 50)) << round;
        d->hide();
        ASSERT_TRUE(WriteFormPlacement(d.get()));
        d = Dialog("TFramedForm");
        ReadFormPlacement(d.get());
    }
    TRegistry reg;
    ASSERT_TRUE(OpenProductRegistryKey(reg));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("FormPosition"), false));
    EXPECT_EQ(reg.ReadString(QStringLiteral("TFramedForm")), QStringLiteral("40,50,300,200"));
}

// A dialog left at the right of a larger screen, or grown by a choice below
// the bottom, comes back whole inside the work area; a narrow one is shown
// as wide as its title needs.
TEST_F(FormPlacementTest, ADialogStaysWholeOnTheScreenAndShowsItsTitle)
{
    InstallDialogFit();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    StorePosition(QStringLiteral("TLeftOnALargerScreen"),
                  QStringLiteral("%1,%2,300,200").arg(area.right() - 250).arg(area.top() + 20));
    auto d = Dialog("TLeftOnALargerScreen");
    ReadFormPlacement(d.get());
    d->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(area.contains(d->frameGeometry())) << d->frameGeometry().right() << " > " << area.right();
    // A type chosen: the dialog grows downwards past the bottom.
    d->move(area.left() + 20, area.bottom() - 250);
    d->resize(300, 240);
    QCoreApplication::processEvents();
    EXPECT_TRUE(area.contains(d->frameGeometry())) << d->frameGeometry().bottom() << " > " << area.bottom();
    d->hide();

    auto narrow = Dialog("TNarrowForm");
    narrow->resize(120, 80);
    narrow->setWindowTitle(QStringLiteral("Adatmegadási mód kiválasztása"));
    narrow->show();
    QCoreApplication::processEvents();
    EXPECT_GE(narrow->width(), TitleBarWidth(*narrow));
    EXPECT_GT(TitleBarWidth(*narrow), 120 + QFontMetrics(narrow->font()).horizontalAdvance(QStringLiteral("Adatmegadási")));
}

// A choice that shows more of a dialog grows it about its middle: one placed
// in the middle of a 1366 x 720 work area stays inside it, whatever the
// screen says its free area is; a dialog the user drags larger stays put.
TEST_F(FormPlacementTest, ADialogItsLayoutGrowsGrowsAboutItsMiddle)
{
    InstallDialogFit();
    auto d = Dialog("TGrowingForm");
    d->resize(300, 300);
    d->show();
    QCoreApplication::processEvents();
    // In the middle of the work area's height.
    const QRect workArea(0, 0, 1366, 720);
    d->move(d->pos() + QPoint(0, workArea.center().y() - d->frameGeometry().center().y()));
    const QRect before = d->frameGeometry();
    // A type chosen: the layout's minimum grows past the dialog's height.
    d->setMinimumSize(300, 600);
    QCoreApplication::processEvents();
    const QRect grown = d->frameGeometry();
    EXPECT_EQ(grown.size(), before.size() + QSize(0, 300));
    EXPECT_LE(std::abs(grown.center().y() - before.center().y()), 1) << grown.top() << " .. " << grown.bottom();
    EXPECT_EQ(grown.left(), before.left());
    EXPECT_TRUE(workArea.contains(grown)) << grown.bottom() << " > " << workArea.bottom();

    // Dragged larger than its minimum: its corner stays.
    d->resize(320, 650);
    QCoreApplication::processEvents();
    EXPECT_EQ(d->frameGeometry().topLeft(), grown.topLeft());
}

// A dialog that takes its size while it is being shown (a message box does)
// stands where it was placed: only what grows it afterwards grows it about
// its middle.
TEST_F(FormPlacementTest, ADialogSizedInItsShowingStandsWhereItWasPlaced)
{
    InstallDialogFit();
    class SizedInItsShowing : public QDialog {
    protected:
        void showEvent(QShowEvent *event) override
        {
            QDialog::showEvent(event);
            setMinimumSize(400, 300);
        }
    } d;
    d.resize(200, 100);
    d.move(120, 140);
    d.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(d.size(), QSize(400, 300));
    EXPECT_EQ(d.pos(), QPoint(120, 140));
}

TEST(Help, RequestsFollowTheHelpFile)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/Kalvend.chm");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    THelpRequest start = HelpRequestFor(0, file);
    EXPECT_EQ(start.Action, THelpRequest::OpenFile);
    EXPECT_EQ(start.File, file);

    THelpRequest context = HelpRequestFor(120, file);
    EXPECT_EQ(context.Action, THelpRequest::ShowContext);
    EXPECT_EQ(context.Program, QStringLiteral("HH.exe"));
    EXPECT_EQ(context.Arguments,
              (QStringList{QStringLiteral("-mapid"), QStringLiteral("120"), QStringLiteral("ms-its:") + file}));

    const QString missing = dir.path() + QStringLiteral("/Missing.chm");
    for (qint32 n : {0, 120}) {
        THelpRequest old = HelpRequestFor(n, missing);
        EXPECT_EQ(old.Action, THelpRequest::OldHelp);
        EXPECT_EQ(old.File, dir.path() + QStringLiteral("/Missing.hlp"));
        EXPECT_EQ(old.Context, n);
    }

    QList<THelpRequest> launched;
    const HelpLauncher previous = SetHelpLauncher([&](const THelpRequest &r) { launched.append(r); });
    SetHelpFile(file);
    ShowHelp(0);
    SetHelpFile(missing); // read again at every call
    ShowHelp(7);
    SetHelpLauncher(previous);
    SetHelpFile(QString());
    ASSERT_EQ(launched.size(), 2);
    EXPECT_EQ(launched[0].Action, THelpRequest::OpenFile);
    EXPECT_EQ(launched[1].Action, THelpRequest::OldHelp);
    EXPECT_EQ(launched[1].Context, 7);
}

} // namespace
