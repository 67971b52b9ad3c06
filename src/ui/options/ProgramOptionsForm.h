#pragma once

#include "app/dialogs/KVDialog.h"
#include "storage/ListFontAttributes.h"

#include <QRect>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidgetItem;
class TProgramOptions;

namespace Ui {
class TProgramOptionsForm;
}

// The program options dialog. It edits the options it is given (the caller
// hands it a working copy and takes the copy over on OK): OK checks every
// field first and changes nothing while one is wrong; the error stands in
// the status line and the field has the focus. The theme, header and window
// position buttons act on the stored settings at once.
class TProgramOptionsForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 100;

    TProgramOptionsForm(QWidget *owner, TProgramOptions &options);
    ~TProgramOptionsForm() override;

    void OKClick();
    void CancelClick();
    void ChangeListFontClick();
    void ChangeReportFontClick();
    void LoadFirmaLogoButtonClick();
    void LoadSignoButtonClick();
    void ChooseEstimateProgramButtonClick();
    void PDFMergeProgramButtonClick();
    void ProjektOptionsButtonClick();
    void MakroLoadButtonClick();
    void LoadThemeClick();
    void DeleteThemeClick();
    void DeletePositionsButtonClick();
    void HeadersLoadClick();
    void HeadersSaveClick();
    void DeleteHeadersButtonClick();
    void UpdateProxyControls();
    void UpdateNormControls();

    // The image fitted into its remembered box, keeping the picture's
    // proportions, centred on the box's centre.
    static QRect FitImage(QSize picture, QRect box);

    // The page shown first in this run: the one the dialog was last closed on.
    static int RememberedOptionsPage();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowOptions();
    void FillCheckList();
    bool LoadPicture(QLabel *image, const QRect &box, const QString &fileName);
    void RememberPage();
    void ShowStatus(const QString &text);

    std::unique_ptr<Ui::TProgramOptionsForm> m_ui;
    TProgramOptions &m_options;
    ListFontAttributes m_listFont;
    ListFontAttributes m_reportFont;
    QRect m_logoBox;
    QRect m_signoBox;
};

// Runs the dialog on a copy of the options, which replaces them on OK; true
// on OK. What the dialog stored at once (the window style) is kept either way.
bool RunProgramOptionsDialog(QWidget *owner, TProgramOptions &options);
