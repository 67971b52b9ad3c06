/*
 * Runs a modeless search and replace dialog that checks its two patterns and passes requests to
 * its owner through one callback. StringChange decides which buttons can be pressed, the click
 * handlers refuse forbidden text with a warning, and Options adds the check boxes as bits to the
 * request. The owner then calls SearchAndReplaceNames for its names, which reads the patterns back
 * from the dialog's fields.
 */
#include "SearchAndReplaceForm.h"
#include "ui_SearchAndReplaceForm.h"

#include "core/SearchPattern.h"

#include "core/Languages.h"
#include "core/Messages.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "widgets/LabelRoom.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

TSearchAndReplaceForm::TSearchAndReplaceForm(QWidget *owner, Callback callback)
    : QDialog(owner), SearchCallback(std::move(callback)), m_ui(new Ui::TSearchAndReplaceForm)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);
    setModal(false);
    SetFormHelpContext(this, HelpContext);
    m_ui->setupUi(this);
    // The note wraps: it keeps the height its lines take at larger text.
    KeepWrappedLines(*m_ui->Label3);
    // The public pointers are copies of the generated form's, so they can be used only after
    // setupUi has made the widgets.
    Label1 = m_ui->Label1;
    SearchString = m_ui->SearchString;
    Label2 = m_ui->Label2;
    ReplaceString = m_ui->ReplaceString;
    Label3 = m_ui->Label3;
    CaseSensitiv = m_ui->CaseSensitiv;
    FromBegining = m_ui->FromBegining;
    OnlySelectedGroup = m_ui->OnlySelectedGroup;
    Search = m_ui->Search;
    Replace = m_ui->Replace;
    ReplaceAll = m_ui->ReplaceAll;
    Close = m_ui->Close;

    TranslateForm(Languages(), this);
    // Both fields have to be filled for the replace buttons and the first one for Search;
    // StringChange enables them from the first edit on.
    Search->setEnabled(false);
    Replace->setEnabled(false);
    ReplaceAll->setEnabled(false);
    OwnerReference = nullptr;

    connect(SearchString, &QLineEdit::textChanged, this, &TSearchAndReplaceForm::StringChange);
    connect(ReplaceString, &QLineEdit::textChanged, this, &TSearchAndReplaceForm::StringChange);
    connect(Search, &QPushButton::clicked, this, &TSearchAndReplaceForm::SearchClick);
    connect(Replace, &QPushButton::clicked, this, &TSearchAndReplaceForm::ReplaceClick);
    connect(ReplaceAll, &QPushButton::clicked, this, &TSearchAndReplaceForm::ReplaceAllClick);
    connect(Close, &QPushButton::clicked, this, &TSearchAndReplaceForm::CloseClick);
}

TSearchAndReplaceForm::~TSearchAndReplaceForm()
{
    // The variable is cleared only if it still holds this dialog, so a newer dialog stored there
    // is kept.
    if (OwnerReference && *OwnerReference == this)
        *OwnerReference = nullptr;
}

bool TSearchAndReplaceForm::SearchTextValid() const
{
    return !SearchString->text().contains(QLatin1String("**"));
}

bool TSearchAndReplaceForm::ReplaceTextValid() const
{
    return !ReplaceString->text().contains(QLatin1Char('\\'));
}

int TSearchAndReplaceForm::Options() const
{
    // The flags lie above the request bits, so they combine without overlap: a search with both
    // boxes ticked sends 1 | 16 | 32 = 49.
    return (FromBegining->isChecked() ? FromBeginningFlag : 0)
           | (OnlySelectedGroup->isChecked() ? OnlySelectedGroupFlag : 0);
}

void TSearchAndReplaceForm::Warn(const char *key)
{
    ShowMessageBox(this, Languages().TextOrKey(QString::fromLatin1(key)), MB_ICONEXCLAMATION | MB_OK);
}

void TSearchAndReplaceForm::SearchClick()
{
    if (!SearchTextValid()) {
        Warn("IDS_SEARCHDOUBLESTARPROHIBITED");
        return;
    }
    if (SearchCallback)
        SearchCallback(SearchRequest | Options());
}

void TSearchAndReplaceForm::SendReplace(int request)
{
    // The search pattern is checked before the replacement, so with both wrong the user sees just
    // the first warning.
    if (!SearchTextValid()) {
        Warn("IDS_SEARCHDOUBLESTARPROHIBITED");
        return;
    }
    if (!ReplaceTextValid()) {
        Warn("IDS_NAMEPROHIBITEDCHARS");
        return;
    }
    if (SearchCallback)
        SearchCallback(request | Options());
}

void TSearchAndReplaceForm::ReplaceClick()
{
    SendReplace(ReplaceRequest);
}

void TSearchAndReplaceForm::ReplaceAllClick()
{
    SendReplace(ReplaceAllRequest);
}

void TSearchAndReplaceForm::CloseClick()
{
    // With a callback set the dialog does not hide itself; closing is then up to the receiver of
    // CloseRequest, which comes without option bits.
    if (SearchCallback)
        SearchCallback(CloseRequest);
    else
        hide();
}

void TSearchAndReplaceForm::reject()
{
    // QDialog::reject is not called, so Escape cannot hide the dialog without the owner learning
    // of it.
    CloseClick();
}

void TSearchAndReplaceForm::StringChange()
{
    Search->setEnabled(!SearchString->text().isEmpty());
    // An empty replacement keeps both replace buttons disabled, so a name part cannot be replaced
    // by nothing from here.
    const bool replace = !SearchString->text().isEmpty() && !ReplaceString->text().isEmpty();
    Replace->setEnabled(replace);
    ReplaceAll->setEnabled(replace);
}

bool SearchAndReplaceNames(TSearchAndReplaceForm &dialog, const QString &name, const QString &kept,
                           QString *replaced)
{
    // Options has already put the box's state into the request by the time the callback runs, so
    // clearing it here does not affect the request in progress.
    dialog.FromBegining->setChecked(false);
    TSearchParts search = SplitSearchPattern(dialog.SearchString->text());
    const TSearchParts replacement = SplitSearchPattern(dialog.ReplaceString->text());
    return MatchNameKeeping(name, kept, search, replacement, replaced, dialog.CaseSensitiv->isChecked(), &dialog);
}
