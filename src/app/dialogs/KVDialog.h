#pragma once

#include <QDialog>

class QPushButton;

// The base of the shell's dialogs. A dialog lays out its widgets (from its
// Qt Designer form with setupUi, or in code with CreateOkCancelHelpRow),
// then calls FinishForm once: the form is translated with the current
// language under its object name, and the button named "Help", when there is
// one, opens the dialog's help context. RunPlaced shows the dialog modally
// through the modal runner with its stored placement read before and
// written after. Esc on a dialog whose fields were changed asks before the
// changes go (widgets/DiscardQuestion.h); a prompt turns that off
// (SetAsksBeforeDiscarding).
class TKVDialog : public QDialog {
    Q_OBJECT
public:
    // A help context of 0 opens the help file's start page.
    explicit TKVDialog(QWidget *owner, qint32 helpContext = 0);

    // For a dialog whose help page depends on how it was opened.
    void SetHelpContext(qint32 context);
    void HelpClick();
    int RunPlaced();

protected:
    void FinishForm();

private:
    qint32 m_helpContext;
};
