#pragma once

#include "KVDialog.h"

#include <QByteArray>
#include <QDate>
#include <QList>

#include <optional>
#include <QString>

#include <memory>

class QLabel;
class TProgramOptions;
class QPushButton;
namespace Ui {
class TAboutForm;
}

// The program's version: major and minor of the build, and the date of the
// program file.
struct TProgramVersion {
    int Major = 0;
    int Minor = 0;
    QDate FileDate;
};
// The running program's version; a missing program file leaves the date
// invalid.
TProgramVersion CurrentProgramVersion();
// "9.19 (2024. 3. 5.)": the minor with at least two digits, the date's
// numbers without leading zeros; without a date only "9.19".
QString ProgramVersionText(const TProgramVersion &version);
QString ProgramVersionShort(const TProgramVersion &version);
QString GetProgramVersionText();
QString GetProgramVersionShort();

// What the About box shows besides the program's own texts.
struct TAboutInfo {
    QString MaterialDatabase; // full paths
    QString PanelDatabase;
    QString DeviceDatabase; // the name the store was opened with
    QString WebAddress;
    QString MailAddress;
    // The six cells (0 to 8, row by row over the picture's 3 x 3 grid) of
    // the click sequence that switches the service mode on. It is a
    // setting (ServiceModeSequenceSetting); an empty list cannot be matched.
    QList<int> ServiceSequence;
};

// The click sequence of the "ServiceModeSequence" setting: its comma-separated
// cells; without the setting the program's own sequence (the two diagonals:
// top left, centre, bottom right, top right, centre, bottom left). A setting
// that does not name six cells 0 to 8 switches the service mode off for good.
QList<int> ServiceModeSequenceSetting(const std::optional<QString> &setting);

// The program-wide service mode, off at start; nothing switches it off.
bool &ServiceMode();

class TAboutForm : public TKVDialog {
    Q_OBJECT
public:
    TAboutForm(QWidget *owner, const TAboutInfo &info);
    ~TAboutForm() override;

    // The RTF paragraph that names the program in report headers.
    QString ProgramLineRTF(const QString &prefix) const;
    // The program's signature block of report footers: the program line,
    // then a paragraph with the user's name and address when the options
    // hold a name. tab is the tab text in front of both.
    QString UserBlockRTF(const QString &tab, const TProgramOptions *options) const;

    // Loads the picture beside the program, named as the program with
    // ".jpg"; an error leaves the image as it was.
    void FormShow();
    void LoadPicture(const QString &fileName);
    void ProgramIconMouseDown(int x, int y);
    void mailClick();
    void wwwClick();

    QLabel *ProgramIcon = nullptr;
    QLabel *ProductName = nullptr;
    QLabel *Version = nullptr;
    QLabel *Copyright = nullptr;
    QLabel *www = nullptr;
    QLabel *mail = nullptr;
    QLabel *DBNames = nullptr;
    QPushButton *OKButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TAboutForm> m_ui;
    QList<int> m_sequence;
    int m_clickPosition = 0;
};

// The main window's About command: the box over the owner, placed as stored.
void RunAboutForm(QWidget *owner, const TAboutInfo &info);
