#pragma once

#include "model/buildings/RenoPassport.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace Ui {
class TRenoPassportForm;
}

// Edits a building's renovation passport: three memos with a shared
// character count, and the exchange of the texts with a file.
class TRenoPassportForm : public QDialog {
    Q_OBJECT
public:

    TRenoPassportForm(QWidget *owner, TRenoPassport &passport);
    ~TRenoPassportForm() override;

    QPlainTextEdit *SequenceOfModernisationMeasures;
    QPlainTextEdit *OtherBenefitsOfModernisation;
    QPlainTextEdit *AvoidingRisks;
    QLabel *NumOfChars;
    QPushButton *OkButton;
    QPushButton *CancelButton;
    QPushButton *HelpButton;
    QPushButton *ExportButton;
    QPushButton *ImportButton;

    // The memos' texts as a passport.
    TRenoPassport MemoTexts() const;
    // The count of the three texts, red above the limit.
    void SequenceOfModernisationMeasuresChange();
    // Writes the passport into the memos and closes with OK.
    void OkButtonClick();
    // The memos' texts into a file whose root is Kalvend32Project; false,
    // after saying why, when the name is a project file's or the file cannot
    // be written.
    bool ExportToFile(const QString &fileName);
    // The last RenoPassport of such a file into the memos; a file that does
    // not read, or holds none, changes nothing. The passport itself changes
    // only on OK.
    bool ImportFromFile(const QString &fileName);

private:
    void ShowTexts(const TRenoPassport &passport);

    std::unique_ptr<Ui::TRenoPassportForm> m_ui;
    TRenoPassport &m_passport;
};
