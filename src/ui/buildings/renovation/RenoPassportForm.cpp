/*
 * Carries three texts between the caller's passport, three memos and an XML file. ShowTexts fills
 * the memos and MemoTexts reads them back, and the two convert the line ends in opposite
 * directions, so the count, the export and OK all work on the same stored form. An import goes no
 * further than the memos. The caller's passport is written in OkButtonClick alone, so Cancel
 * leaves it as it was.
 */
#include "RenoPassportForm.h"
#include "platform/FileFilter.h"
#include "ui_RenoPassportForm.h"

#include "core/Languages.h"
#include "core/Messages.h"
#include "core/TextHelpers.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "platform/Xml.h"

#include <QFileDialog>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>

TRenoPassportForm::TRenoPassportForm(QWidget *owner, TRenoPassport &passport)
    : QDialog(owner), m_ui(new Ui::TRenoPassportForm), m_passport(passport)
{
    m_ui->setupUi(this);
    SequenceOfModernisationMeasures = m_ui->SequenceOfModernisationMeasures;
    OtherBenefitsOfModernisation = m_ui->OtherBenefitsOfModernisation;
    AvoidingRisks = m_ui->AvoidingRisks;
    NumOfChars = m_ui->NumOfChars;
    OkButton = m_ui->OkButton;
    CancelButton = m_ui->CancelButton;
    HelpButton = m_ui->HelpButton;
    ExportButton = m_ui->ExportButton;
    ImportButton = m_ui->ImportButton;
    TranslateForm(Languages(), this);
    // All three memos share one handler because the count is taken over the three texts together.
    for (QPlainTextEdit *memo : {SequenceOfModernisationMeasures, OtherBenefitsOfModernisation, AvoidingRisks})
        connect(memo, &QPlainTextEdit::textChanged, this, [this] { SequenceOfModernisationMeasuresChange(); });
    connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The passport has no help page of its own: its button opens the contents.
    connect(HelpButton, &QPushButton::clicked, this, [] { ShowHelp(257); });
    connect(ExportButton, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getSaveFileName(this, QString(), QString(), QtFileFilter(Languages().TextOrKey(QStringLiteral("IDS_RENOPASSPORTFILTER"))));
        if (!file.isEmpty())
            ExportToFile(file);
    });
    connect(ImportButton, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QString(), QString(), QtFileFilter(Languages().TextOrKey(QStringLiteral("IDS_RENOPASSPORTFILTER"))));
        if (!file.isEmpty())
            ImportFromFile(file);
    });
    // The member pointers must be set by now, since ShowTexts writes through them and ends by
    // counting.
    ShowTexts(passport);
}

TRenoPassportForm::~TRenoPassportForm() = default;

TRenoPassport TRenoPassportForm::MemoTexts() const
{
    // The memos hold line feeds; the stored texts carry CR LF like every
    // other memo text of the program.
    auto text = [](const QPlainTextEdit *memo) {
        // "a\nb" with 3 characters becomes "a\r\nb" with 4, so a line break weighs two characters
        // wherever the result is measured.
        return memo->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    };
    // The values are matched to the passport's fields by position. All three are strings, so a
    // changed order would still compile and would swap the texts.
    return {text(SequenceOfModernisationMeasures), text(OtherBenefitsOfModernisation), text(AvoidingRisks)};
}

void TRenoPassportForm::ShowTexts(const TRenoPassport &passport)
{
    auto show = [](QPlainTextEdit *memo, const QString &text) {
        // The replacement works in place, so it is done on a copy and the passport stays
        // untouched.
        memo->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    };
    show(SequenceOfModernisationMeasures, passport.SequenceOfModernisationMeasures);
    show(OtherBenefitsOfModernisation, passport.OtherBenefitsOfModernisation);
    show(AvoidingRisks, passport.AvoidingRisks);
    // While the memos are filled one after another, a count may mix new and old texts; this one
    // sees all three final texts.
    SequenceOfModernisationMeasuresChange();
}

void TRenoPassportForm::SequenceOfModernisationMeasuresChange()
{
    const qsizetype count = MemoTexts().Length();
    NumOfChars->setText(QString::number(count));
    QPalette palette = NumOfChars->palette();
    // A count equal to MaxLength still has the normal colour. That colour comes from the dialog's
    // palette, because the label's own may still hold the red of an earlier count.
    palette.setColor(QPalette::WindowText,
                     count > TRenoPassport::MaxLength ? QColor(Qt::red) : this->palette().color(QPalette::WindowText));
    NumOfChars->setPalette(palette);
}

void TRenoPassportForm::OkButtonClick()
{
    m_passport = MemoTexts();
    accept();
}

bool TRenoPassportForm::ExportToFile(const QString &fileName)
{
    if (!CheckNotProjectFileName(fileName))
        return false;
    XmlDocument document;
    document.Create(QStringLiteral("Kalvend32Project"));
    MemoTexts().WriteXML(document.DocumentElement());
    const QByteArray bytes = document.Save("utf-8");
    QSaveFile file(fileName);
    // The steps run in order and stop at the first failure. QSaveFile replaces the target only in
    // commit(), so a failure leaves an earlier file of that name as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_FILECREATEERROR")) + fileName +
                                 QStringLiteral(": ") + file.errorString(),
                       MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    return true;
}

bool TRenoPassportForm::ImportFromFile(const QString &fileName)
{
    XmlDocument document;
    if (!document.LoadFile(fileName, nullptr))
        return false;
    const XmlNode root = document.DocumentElement();
    // The root must have the name that ExportToFile writes.
    if (root.IsNull() || root.Name() != QLatin1String("Kalvend32Project"))
        return false;
    bool found = false;
    TRenoPassport read;
    for (XmlNode c = root.FirstChildElement(); c; c = c.NextSiblingElement()) {
        if (c.Name() != QLatin1String("RenoPassport"))
            continue;
        // Each match starts from an empty passport, so nothing read from an earlier element can
        // remain in a later one.
        read = TRenoPassport();
        read.ReadXML(c);
        found = true;
    }
    // The memos are filled once, after the loop: with two matching elements only the texts of the
    // second are shown.
    if (found)
        ShowTexts(read);
    return found;
}
