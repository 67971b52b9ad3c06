#include "HelpWindow.h"

#include "HelpPages.h"
#include "ui_HelpWindow.h"

#include "core/Languages.h"
#include "core/ProgramState.h"
#include "widgets/Help.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDebug>
#include <QFileInfo>
#include <QScreen>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>

namespace {

// The caption of a control from the language, keeping the form's own where
// the language lacks the key.
void SetCaptionFromLanguage(QWidget *widget, const char *key)
{
    const QString text = Tr(QString::fromLatin1(key));
    if (text.isEmpty())
        return;
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        button->setText(text);
    else
        widget->setWindowTitle(text);
}

QStringList ClassChain(const QObject *object)
{
    QStringList classes;
    for (const QMetaObject *meta = object ? object->metaObject() : nullptr; meta; meta = meta->superClass())
        classes << QString::fromLatin1(meta->className());
    return classes;
}

// The window help is asked from: the modal dialog when one runs, else the
// active window.
QWidget *HelpCaller()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

class THelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

struct HelpWindowSlot {
    QPointer<THelpWindow> Window;
    std::unique_ptr<THelpKeyFilter> KeyFilter;
    THelpMap Map;
    QString MapFolder; // the folder the map was read from
    ~HelpWindowSlot()
    {
        // A window parented to a dialog goes with the dialog; one of our own
        // goes here.
        if (Window && !Window->parentWidget())
            delete Window.data();
    }
};

HelpWindowSlot &HelpState()
{
    return Program().Slot<HelpWindowSlot>();
}

const THelpMap &MapOf(const QString &folder)
{
    HelpWindowSlot &state = HelpState();
    if (state.MapFolder != folder) {
        state.MapFolder = folder;
        QString error;
        if (!state.Map.Load(folder + QStringLiteral("/contexts.txt"), &error))
            qWarning().noquote() << "help map:" << error;
    }
    return state.Map;
}

// Moves the help window under another owner (or none), where it stays as it
// was shown, with its pages and history.
void MoveHelpWindow(THelpWindow *window, QWidget *owner)
{
    if (window->parentWidget() == owner)
        return;
    const QRect where = window->geometry();
    const bool wasShown = window->isVisible();
    window->setParent(owner, Qt::Window);
    if (wasShown) {
        window->setGeometry(where);
        window->show();
    }
}

// A window opened anew stands whole on the screen of its owner (or the
// primary one), in the middle, however small the screen is.
void PlaceOnScreen(QWidget *window)
{
    const QWidget *owner = window->parentWidget();
    QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Room for the window manager's frame and title bar.
    const QRect room = screen->availableGeometry().adjusted(16, 48, -16, -16);
    QRect frame(QPoint(), window->size().boundedTo(room.size()));
    frame.moveCenter(room.center());
    window->setGeometry(frame);
}

// The help window, made on first use; while a modal dialog runs it becomes
// that dialog's own window, else the dialog would block it.
THelpWindow *WindowFor(QWidget *caller)
{
    HelpWindowSlot &state = HelpState();
    QWidget *owner = QApplication::activeModalWidget() ? caller : nullptr;
    if (owner && owner->window() == state.Window.data())
        owner = state.Window->parentWidget();
    if (!state.Window)
        state.Window = new THelpWindow(owner);
    else
        MoveHelpWindow(state.Window, owner);
    return state.Window;
}

// What F1 opens for a widget: the nearest context up to its window, else the
// window's Súgó button, else the contents.
void HelpForWidget(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        qint32 context = 0;
        if (FormHelpContext(w, context)) {
            ShowHelp(context);
            return;
        }
        if (w->isWindow())
            break;
    }
    if (QWidget *window = widget ? widget->window() : nullptr) {
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
            const QString name = button->objectName();
            if ((name == QLatin1String("Help") || name == QLatin1String("HelpButton")) && button->window() == window
                && button->isVisibleTo(window) && button->isEnabled()) {
                button->click();
                return;
            }
        }
        if (window->inherits("QFileDialog")) {
            ShowHelp(FileDialogHelpContext);
            return;
        }
    }
    ShowHelp(0);
}

bool THelpKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide) {
        // The dialog that holds the help window closes: the window stays
        // open, under the modal dialog that opened that one, else on its own,
        // rather than go with the dialog.
        THelpWindow *window = CurrentHelpWindow();
        if (window && watched == window->parentWidget()) {
            QWidget *closing = window->parentWidget();
            QWidget *next = closing->parentWidget() ? closing->parentWidget()->window() : nullptr;
            if (next && !(next->isVisible() && next->isModal()))
                next = nullptr;
            MoveHelpWindow(window, next);
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    if (widget->window() != CurrentHelpWindow())
        HelpForWidget(widget);
    return true;
}

} // namespace

THelpWindow::THelpWindow(QWidget *parent) : QWidget(parent, Qt::Window), m_ui(std::make_unique<Ui::THelpWindow>())
{
    m_ui->setupUi(this);
    Browser = m_ui->Browser;
    BackButton = m_ui->BackButton;
    ForwardButton = m_ui->ForwardButton;
    ContentsButton = m_ui->ContentsButton;
    CloseButton = m_ui->CloseButton;
    SetCaptionFromLanguage(this, "IDS_HELPWINDOWCAPTION");
    SetCaptionFromLanguage(BackButton, "IDS_HELPBACK");
    SetCaptionFromLanguage(ForwardButton, "IDS_HELPFORWARD");
    SetCaptionFromLanguage(ContentsButton, "IDS_HELPCONTENTS");
    SetCaptionFromLanguage(CloseButton, "IDS_HELPCLOSE");
    BackButton->setEnabled(false);
    ForwardButton->setEnabled(false);
    connect(Browser, &QTextBrowser::backwardAvailable, BackButton, &QWidget::setEnabled);
    connect(Browser, &QTextBrowser::forwardAvailable, ForwardButton, &QWidget::setEnabled);
    connect(BackButton, &QPushButton::clicked, Browser, &QTextBrowser::backward);
    connect(ForwardButton, &QPushButton::clicked, Browser, &QTextBrowser::forward);
    connect(ContentsButton, &QPushButton::clicked, this, [this] {
        if (m_contents.isValid())
            Browser->setSource(m_contents);
    });
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
}

THelpWindow::~THelpWindow() = default;

void THelpWindow::ShowPage(const QString &file, const QString &contentsFile, const QString &section)
{
    m_contents = QUrl::fromLocalFile(contentsFile);
    ContentsButton->setEnabled(true);
    QUrl page = QUrl::fromLocalFile(file);
    if (!section.isEmpty())
        page.setFragment(section);
    Browser->setSource(page);
}

QString THelpWindow::CurrentSection() const
{
    return Browser->source().fragment();
}

void THelpWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void THelpWindow::ShowMissing(const QString &text)
{
    m_contents = QUrl();
    ContentsButton->setEnabled(false);
    Browser->clearHistory();
    Browser->setSource(QUrl());
    Browser->setPlainText(text);
}

QString THelpWindow::CurrentFile() const
{
    const QUrl source = Browser->source();
    return source.isLocalFile() ? QFileInfo(source.toLocalFile()).absoluteFilePath() : QString();
}

void ShowHelpPage(qint32 context, const QStringList &windowClasses)
{
    const QString folder = HelpFolder();
    const QString language = HelpLanguageCode(Languages().Current());
    const QString contents = HelpPageFile(folder, QString::fromLatin1(HelpContentsPage), language);
    QString file;
    QString section;
    if (context != 0 && !folder.isEmpty()) {
        const QString page = MapOf(folder).PageFor(context, windowClasses);
        file = HelpPageFile(folder, page, language);
        if (!file.isEmpty())
            section = HelpPageSection(page);
    }
    if (file.isEmpty())
        file = contents;

    THelpWindow *window = WindowFor(HelpCaller());
    if (file.isEmpty()) {
        QString text = Tr(QStringLiteral("IDS_HELPMISSING"));
        if (text.isEmpty())
            text = QStringLiteral("A súgó oldalai nem találhatók.");
        const QString searched = folder.isEmpty() ? HelpFolderCandidates().join(QStringLiteral(", ")) : folder;
        window->ShowMissing(text + QLatin1Char('\n') + searched);
        qWarning().noquote() << "help: no page for context" << context << "under" << searched;
    } else {
        window->ShowPage(file, contents, section);
    }
    if (!window->isVisible())
        PlaceOnScreen(window);
    window->show();
    window->raise();
    window->activateWindow();
}

THelpWindow *CurrentHelpWindow()
{
    return HelpState().Window;
}

void InstallHelpWindow()
{
    SetHelpLauncher([](const THelpRequest &request) { ShowHelpPage(request.Context, ClassChain(HelpCaller())); });
    HelpWindowSlot &state = HelpState();
    if (!state.KeyFilter && qApp) {
        state.KeyFilter = std::make_unique<THelpKeyFilter>();
        qApp->installEventFilter(state.KeyFilter.get());
    }
}
