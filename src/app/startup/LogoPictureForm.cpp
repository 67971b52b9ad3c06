/*
 * Shows a start-up splash window and holds the start-up until it is done. The constructor puts up
 * the program's picture or its title, gathers the slide files and starts a timer whose ticks step
 * through them. The timer and mouse handlers only set Finished; WaitForSplash polls that flag,
 * then closes and deletes the window. Both sides meet through a QPointer kept in the program's
 * state, so a window that is not stored there is not waited for.
 */
#include "LogoPictureForm.h"

#include "core/ProductConstants.h"
#include "StartupPaths.h"

#include "core/ProgramState.h"
#include "platform/Registry.h"

#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

struct LogoPictureSlot {
    QPointer<TLogoPictureForm> Value;
};

// Used only with the title text; a loaded picture gives the window its own size.
constexpr int DesignWidth = 565;
constexpr int DesignHeight = 335;

} // namespace

QString TLogoPictureForm::PictureFileName()
{
    return ProgramSiblingFile(QStringLiteral("jpg"));
}

TLogoPictureForm::TLogoPictureForm(QWidget *owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TLogoPictureForm"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image1);

    // Without its picture the splash still shows, with the product's name.
    if (!ShowPicture(PictureFileName())) {
        Image1->setText(ProductTitle());
        QFont font = Image1->font();
        font.setPointSize(28);
        font.setBold(true);
        Image1->setFont(font);
        setFixedSize(DesignWidth, DesignHeight);
    }

    TRegistry reg;
    if (OpenProductRegistryKey(reg) && reg.OpenKey(QStringLiteral("ProgramOptions"), true)) {
        if (const std::optional<QString> dir = reg.ReadString(QStringLiteral("SlideShowDir"))) {
            const QString folder = ProgramFolder() + *dir + QLatin1Char('/');
            const QStringList files = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files);
            for (const QString &file : files)
                Slides.append(folder + file);
        }
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
    connect(Timer1, &QTimer::timeout, this, &TLogoPictureForm::TimerBeep);
    Timer1->start();
    CentreOnScreen();
}

bool TLogoPictureForm::ShowPicture(const QString &fileName)
{
    // A failed load returns before the label is touched, so the previous picture or text stays.
    const QPixmap picture(fileName);
    if (picture.isNull())
        return false;
    Image1->setText(QString());
    Image1->setPixmap(picture);
    setFixedSize(picture.size());
    return true;
}

void TLogoPictureForm::CentreOnScreen()
{
    // On a 1920x1080 screen at the origin, a 565x335 window goes to (959,539) - (282,167) =
    // (677,372).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TLogoPictureForm::TimerBeep()
{
    if (Slides.isEmpty())
        return;
    // The end is noticed one tick late, which gives the last slide its full interval: two slides
    // show at 3 s and 6 s, and the tick at 9 s finds index 2.
    if (SlideIndex >= Slides.size()) {
        SlideIndex = 0;
        TRegistry reg;
        const bool cycle = OpenProductRegistryKey(reg) && reg.OpenKey(QStringLiteral("ProgramOptions"), true)
                           && reg.ValueExists(QStringLiteral("SlideShowCicle"));
        if (!cycle)
            Finished = true;
    }
    const QSize before = size();
    if (ShowPicture(Slides.at(SlideIndex)) && size() != before)
        CentreOnScreen();
    // Advances even after a failed load, so an unreadable file costs one interval and does not
    // stall the show.
    ++SlideIndex;
}

void TLogoPictureForm::mousePressEvent(QMouseEvent *event)
{
    Finished = true;
    QWidget::mousePressEvent(event);
}

QPointer<TLogoPictureForm> &LogoPictureForm()
{
    return Program().Slot<LogoPictureSlot>().Value;
}

void WaitForSplash(const QDateTime &startTime)
{
    if (!LogoPictureForm())
        return;
    while (LogoPictureForm() && !LogoPictureForm()->Finished) {
        if (!LogoPictureForm()->HasSlides() && startTime.msecsTo(QDateTime::currentDateTime()) >= 3000)
            break;
        QEventLoop wait;
        QTimer::singleShot(100, &wait, &QEventLoop::quit);
        // Slide ticks, painting and clicks are processed here; without it Finished could not
        // change. These events may also destroy the window, hence the repeated pointer tests.
        wait.exec();
    }
    if (LogoPictureForm()) {
        LogoPictureForm()->close();
        delete LogoPictureForm().data();
    }
}
