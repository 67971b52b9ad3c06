#pragma once

#include <QString>

#include <functional>

class QDialog;
class QWidget;

// Every modal dialog of the shell is shown through RunModal. The program
// shows it with exec(); a test installs a runner that fills in and presses
// the dialog's controls and returns, so no test ever waits on a window.
// A dialog that edits an item (AsksBeforeDiscarding, widgets/DiscardQuestion.h)
// asks on Esc before throwing changed fields away, either way.
// The result is the dialog's modal result (IDOK, IDCANCEL, IDYES, IDNO).
using ModalRunner = std::function<int(QDialog &dialog)>;

// Installs a runner (empty restores exec) and returns the previous one.
ModalRunner SetModalRunner(ModalRunner runner);
int RunModal(QDialog &dialog);
// RunModal with the dialog's stored placement read before and written after.
int RunModalPlaced(QDialog &dialog);

// Installs a runner for the lifetime of the object.
class ScopedModalRunner {
public:
    explicit ScopedModalRunner(ModalRunner runner) : m_previous(SetModalRunner(std::move(runner))) {}
    ~ScopedModalRunner() { SetModalRunner(std::move(m_previous)); }
    ScopedModalRunner(const ScopedModalRunner &) = delete;
    ScopedModalRunner &operator=(const ScopedModalRunner &) = delete;

private:
    ModalRunner m_previous;
};

// The program's main window: the top window above the owner, or the
// application's main window when there is no owner. Null when there is none.
QWidget *MainWindowOf(QWidget *owner);
// Its caption, which message boxes and prompts show.
QString MainWindowCaption(QWidget *owner);


// An exclamation box with OK over the main window, with its caption.
void ShowExclamation(QWidget *owner, const QString &text);
