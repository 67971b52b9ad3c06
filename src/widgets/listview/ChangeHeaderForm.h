#pragma once

#include "core/ListHeaderFormat.h"

#include <QDialog>
#include <QList>

#include <memory>

class QButtonGroup;
class QFont;

namespace Ui {
class TChangeHeaderForm;
}

// The column settings dialog: the order, visibility, width, alignments,
// number form, unit and the user's own title of each column of a layout. It
// edits the layout it is given; Cancel puts back the copy taken when it
// opened, OK stores the layout under Headers\<registryName> when a name is
// given.
class TChangeHeaderForm : public QDialog {
public:
    static constexpr int HelpContext = 111;

    TChangeHeaderForm(TListHeaderFormat &format, QWidget *owner, const QFont &font, const QString &registryName,
                      const QString &productKey);
    ~TChangeHeaderForm() override;

    TListHeaderFormat &Format;
    TListHeaderFormat Backup;
    QString ProductKey;
    QString RegistryName;
    // The display position the controls show; -1 before the first choice.
    int Current = -1;
    qint16 LineHeight = 0;
    QList<qint16> UnitIndices;

    Ui::TChangeHeaderForm &Controls() { return *m_ui; }

    void ClickEvent();
    void MoveUpButtonClick() { MoveColumn(-1); }
    void MoveDownButtonClick() { MoveColumn(+1); }
    void UserDefinedClick() { UpdateUserDefinedControls(); }
    void UnitsChange();
    void OKClick();
    void CancelClick();
    void HelpClick();

    // Escape and the window frame cancel as the Cancel button does.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowColumn();
    // Raises Exception when a number field holds no number.
    void StoreColumn();
    void UpdateMoveButtons();
    void UpdateUserDefinedControls();
    void MoveColumn(int step);
    void ViewPanelPaint();
    QString JoinedTitles(int position) const;
    // Runs a handler; an error is shown in a message box and ends it.
    template <class F>
    bool Guarded(F f);

    std::unique_ptr<Ui::TChangeHeaderForm> m_ui;
    QButtonGroup *m_titleAlignment;
    QButtonGroup *m_dataAlignment;
    QButtonGroup *m_floatFormat;
    bool m_filling = false;
};
