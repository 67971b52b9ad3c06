#pragma once

#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QLabel;
class QTimer;

// The splash window: the picture named like the program, or the slides of
// the slide folder one after the other every three seconds.
class TLogoPictureForm : public QWidget {
    Q_OBJECT
public:
    explicit TLogoPictureForm(QWidget *owner = nullptr);

    bool HasSlides() const { return !Slides.isEmpty(); }
    // The picture file beside the program.
    static QString PictureFileName();

    bool Finished = false;
    QStringList Slides;
    int SlideIndex = 0;
    QLabel *Image1 = nullptr;
    QTimer *Timer1 = nullptr;

    void TimerBeep();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    // False when the file is missing or no picture.
    bool ShowPicture(const QString &fileName);
    void CentreOnScreen();
};

// The splash window while it is shown; null after the start-up's wait.
QPointer<TLogoPictureForm> &LogoPictureForm();

// The start-up's wait on the splash: until its slides have run (or a click
// ends it), without slides until three seconds after startTime; then the
// splash is closed and deleted. The event loop runs meanwhile, so a SIGTERM
// or SIGINT ends the program here as anywhere (ExitSignals).
void WaitForSplash(const QDateTime &startTime);
