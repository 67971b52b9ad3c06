#include "QtPromptService.h"

#include "core/DebugFlags.h"
#include "core/Languages.h"
#include "widgets/DialogFit.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace {

QPointer<QWidget> g_defaultOwner;

// A word longer than a line of the box (a working copy's path) would make
// the box as wide as the word, its buttons beyond the screen: it may break
// after its separators.
QString BreakableText(const QString &text)
{
    constexpr qsizetype LongWord = 40;
    static const QString separators = QStringLiteral("/\\_-.,;:");
    QString broken;
    broken.reserve(text.size() + text.size() / 8);
    qsizetype run = 0;
    for (const QChar c : text) {
        broken += c;
        run = c.isSpace() ? 0 : run + 1;
        if (run >= LongWord / 4 && separators.contains(c)) {
            broken += QChar(0x200B);
            run = 0;
        }
    }
    return broken;
}

// A box taller than the screen would put its buttons out of reach: a text
// of many lines keeps as many of its first lines as the screen holds. The
// text's height is taken at the width a message box wraps its text to (half
// the screen, at most 500 pixels), with room for the window's frame and
// title, the box's margins and buttons.
void FitTextToScreen(QMessageBox &box, QWidget *parent)
{
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const int width = qMin(screen->availableGeometry().width() / 2, 500);
    const QLabel *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    const QString fitted = TextFittingScreen(box.text(), label ? label->font() : box.font(), screen, width, 200);
    if (fitted != box.text())
        box.setText(fitted);
}

} // namespace

void QtPromptService::SetDefaultOwner(QWidget *owner)
{
    g_defaultOwner = owner;
}

QtPromptService::Prepared QtPromptService::Prepare(QObject *owner, const QString &text, int flags,
                                                   const QString &caption)
{
    QWidget *named = qobject_cast<QWidget *>(owner);
    // The box is a child of the window it speaks for (a control's dialog),
    // so that it stands over that window and an assistive technology finds
    // it as that window's.
    QWidget *parent = named ? named->window() : nullptr;
    if (!parent)
        parent = QApplication::activeModalWidget();
    if (!parent)
        parent = g_defaultOwner;
    if (!parent)
        parent = QApplication::activeWindow();
    QWidget *titleSource = named ? named : (g_defaultOwner ? g_defaultOwner.data() : parent);
    QString title = caption;
    if (title.isEmpty())
        title = titleSource ? titleSource->window()->windowTitle() : QApplication::applicationName();
    // The unsaved mark belongs to the main window's own title.
    title.remove(QStringLiteral("[*]"));

    Prepared p;
    p.Flags = flags;
    p.Box = std::make_unique<QMessageBox>(parent);
    QMessageBox &box = *p.Box;
    box.setWindowTitle(title);
    box.setText(BreakableText(text));
    switch (flags & 0xF0) {
    case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    switch (flags & 0x0F) {
    case MB_OKCANCEL: p.Buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE:
        p.Buttons = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
        break;
    case MB_YESNOCANCEL:
        p.Buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO: p.Buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_RETRYCANCEL: p.Buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    default: p.Buttons = {{QMessageBox::Ok, IDOK}}; break;
    }
    QMessageBox::StandardButtons set;
    for (const auto &b : p.Buttons)
        set |= b.first;
    box.setStandardButtons(set);
    const int defaultIndex = (flags & MB_DEFBUTTON2) && p.Buttons.size() > 1 ? 1 : 0;
    box.setDefaultButton(p.Buttons[defaultIndex].first);
    FitTextToScreen(box, parent);
    return p;
}

int QtPromptService::Prepared::AnswerOf(int result) const
{
    for (const auto &b : Buttons)
        if (b.first == result)
            return b.second;
    // Closing the box with Escape or the window's close button.
    return Buttons.size() == 1 ? IDOK : ((Flags & 0x0F) == MB_YESNO ? IDNO : IDCANCEL);
}

bool QtPromptService::HasDisplay()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal") &&
           platform != QLatin1String("minimalegl");
}

int QtPromptService::MessageBox(QObject *owner, const QString &text, int flags, const QString &caption)
{
    // Without a display nobody can see the box, let alone answer it: the
    // text goes to the log and the answer is the headless one.
    if (!HasDisplay()) {
        WriteDebugLog(QStringLiteral("Message: ") + text, QStringLiteral("Start"));
        return HeadlessPromptService().MessageBox(owner, text, flags, caption);
    }
    return Show(owner, text, flags, caption);
}

int QtPromptService::Show(QObject *owner, const QString &text, int flags, const QString &caption)
{
    Prepared p = Prepare(owner, text, flags, caption);
    return p.AnswerOf(p.Box->exec());
}
