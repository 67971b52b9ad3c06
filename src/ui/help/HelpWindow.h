#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

#include <memory>

class QKeyEvent;
class QPushButton;
class QTextBrowser;

namespace Ui {
class THelpWindow;
}

// The program's help window: the pages of the help folder in a browser with
// back, forward and contents. There is one for the program (ShowHelpPage);
// it stays open beside the window it was called from.
class THelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit THelpWindow(QWidget *parent = nullptr);
    ~THelpWindow() override;

    // Shows a page file, at its section when one is given; its links open
    // inside the window. The contents button goes to contentsFile.
    void ShowPage(const QString &file, const QString &contentsFile, const QString &section = QString());
    // Shows a text where no page could be found.
    void ShowMissing(const QString &text);
    // The page file shown now (empty with a text shown instead).
    QString CurrentFile() const;
    // The section of the page shown now; empty for its top.
    QString CurrentSection() const;

    QTextBrowser *Browser = nullptr;
    QPushButton *BackButton = nullptr;
    QPushButton *ForwardButton = nullptr;
    QPushButton *ContentsButton = nullptr;
    QPushButton *CloseButton = nullptr;

protected:
    // Esc closes the window, as it closes a dialog.
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::unique_ptr<Ui::THelpWindow> m_ui;
    QUrl m_contents;
};

// Opens the help window at the page of a help context: the map's page in the
// current language, the contents where the context has none, a text naming
// the folder where there are no pages at all. The window classes pick among
// pages of a context that several windows share.
void ShowHelpPage(qint32 context, const QStringList &windowClasses = {});
// The program's help window, null until help was first shown.
THelpWindow *CurrentHelpWindow();

// The help contexts of the toolkit's own dialogs, which carry none: the file
// dialogs (open, save, choose a folder).
inline constexpr qint32 FileDialogHelpContext = 150;

// Installs the help: ShowHelp opens the help window, and F1 in any window
// opens the page of the nearest window or page up from the focus that
// carries a help context, else what its Súgó button opens, else for the
// toolkit's file dialogs their page, else the contents. Everything goes away
// with the program state.
void InstallHelpWindow();
