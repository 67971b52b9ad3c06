#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <memory>

class QImage;
namespace Ui {
class InstallerPage;
}

// The state of the loaded page: one per library, used from the installer's
// one thread.
struct InstallerPageState {
    QString DatabaseFolder;
    QString SamplesFolder;
    QString Caption;
    // 0 the user's data folder, 1 the common data folder, 2 a typed folder;
    // a value read from "Options.ini" stays as read.
    int32_t DatabaseChoice = 0;
    // What the page returns: 1 next, 2 back. Closing the window keeps the
    // answer of the call before.
    int32_t Result = 1;
};

// The desktop's folders in the places of the installer's: the user's and the
// common data folders (where the program looks for its databases), the
// user's documents and the common documents folder.
QString UserDataRoot();
QString CommonDataRoot();
QString UserDocumentsRoot();
QString CommonDocumentsRoot();

// Cuts a text to the bytes a buffer of the installer's held (one for the
// end), at a character's start.
QString CutToBuffer(const QString &text, int bufferSize);

// The page itself, in one of its three languages (1 English, 1048 Romanian,
// anything else Hungarian).
class InstallerPage : public QDialog {
    Q_OBJECT
public:
    InstallerPage(InstallerPageState &state, int32_t language, const QImage *picture, QWidget *parent);
    ~InstallerPage() override;

    // Escape does nothing on this page.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Next();
    void Back();
    QString FolderText(const char *name) const;

    InstallerPageState &m_state;
    std::unique_ptr<Ui::InstallerPage> m_ui;
};
