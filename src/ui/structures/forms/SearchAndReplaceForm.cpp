/*
 * Builds a small dialog that stays above the program while names in a list are searched or
 * replaced, and leaves the searching to a callback. A button press is checked against the typed
 * texts and then reaches the callback as one number, the request code joined with the option
 * flags. Closing goes through the callback too, so its owner decides what happens to the dialog.
 * SearchAndReplaceNames is the other half: it tests one name at a time with the patterns and the
 * case option read from the dialog's fields.
 */
#include "SearchAndReplaceForm.h"

#include "ui/structures/SearchPattern.h"

#include "core/Languages.h"
#include "core/Messages.h"
#include "core/forms/FormTranslation.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TSearchAndReplaceForm::TSearchAndReplaceForm(QWidget *owner, Callback callback)
    : QDialog(owner), SearchCallback(std::move(callback))
{
    setObjectName(QStringLiteral("TSearchAndReplaceForm"));
    setWindowTitle(QStringLiteral("Keresés, csere"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);
    // Not modal, and kept on top by the flags above, so the list behind it stays usable between
    // two searches.
    setModal(false);

    const auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    const auto check = [this](const char *name, const QString &text) {
        auto *c = new QCheckBox(text, this);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    const auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // With autoDefault on, a focused button would take over the Enter key; with it off, Enter
        // presses Search even when Close has the focus.
        b->setAutoDefault(false);
        return b;
    };
    Label1 = label("Label1", QStringLiteral("A keresendő szöveg:"));
    SearchString = new QLineEdit(this);
    SearchString->setObjectName(QStringLiteral("SearchString"));
    Label1->setBuddy(SearchString);
    Label2 = label("Label2", QStringLiteral("Mire cseréli:"));
    ReplaceString = new QLineEdit(this);
    ReplaceString->setObjectName(QStringLiteral("ReplaceString"));
    Label2->setBuddy(ReplaceString);
    Label3 = label("Label3", QStringLiteral("A keresendő és a csere szöveg tartalmazhat joker karaktert is. A ? helyett "
                                            "bármilyen betű szerepelhet, a * karakter nulla vagy több karaktert "
                                            "helyettesít."));
    Label3->setWordWrap(true);
    CaseSensitiv = check("CaseSensitiv", QStringLiteral("Kis- és nagybetűk, ékezetes karakterek megkülönböztetése"));
    CaseSensitiv->setChecked(true);
    FromBegining = check("FromBegining", QStringLiteral("A keresés a lista elejétől indul"));
    OnlySelectedGroup = check("OnlySelectedGroup", QStringLiteral("Keresés csak az aktuális csoporton belül"));
    Search = button("Search", QStringLiteral("Keresés"));
    Search->setDefault(true);
    Replace = button("Replace", QStringLiteral("Csere"));
    ReplaceAll = button("ReplaceAll", QStringLiteral("Csere mindre"));
    Close = button("Close", QStringLiteral("Bezár"));

    auto *fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(SearchString, 0, 1);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(ReplaceString, 1, 1);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {Search, Replace, ReplaceAll, Close})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addWidget(Label3);
    left->addWidget(CaseSensitiv);
    left->addWidget(FromBegining);
    left->addWidget(OnlySelectedGroup);
    left->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    resize(520, 210);

    TranslateForm(Languages(), this);
    // Both fields start empty, the state in which StringChange disables all three buttons, but its
    // signals are connected only below and have not fired yet.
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
    // The owner's pointer is cleared only while it still points to this dialog; if it has since
    // been set to another one, that one must not be lost.
    if (OwnerReference && *OwnerReference == this)
        *OwnerReference = nullptr;
}

bool TSearchAndReplaceForm::SearchTextValid() const
{
    // A single star or several separated ones pass, as in "a*b*"; two in a row, as in "a**b", are
    // refused.
    return !SearchString->text().contains(QLatin1String("**"));
}

bool TSearchAndReplaceForm::ReplaceTextValid() const
{
    return !ReplaceString->text().contains(QLatin1Char('\\'));
}

int TSearchAndReplaceForm::Options() const
{
    // The callback receives these flags joined with the request code by bitwise or, so a flag must
    // not share a bit with a request code.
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
    // With a callback the dialog does not hide itself; the receiver of CloseRequest has to do it.
    // The request carries no option flags.
    if (SearchCallback)
        SearchCallback(CloseRequest);
    else
        hide();
}

void TSearchAndReplaceForm::reject()
{
    // QDialog sends Escape and the title bar's close box here. The base method is not called, so
    // they behave exactly like the Close button.
    CloseClick();
}

void TSearchAndReplaceForm::StringChange()
{
    Search->setEnabled(!SearchString->text().isEmpty());
    // An empty replacement keeps both replace buttons disabled, so a found text cannot be replaced
    // by nothing. Searching needs only the first field.
    const bool replace = !SearchString->text().isEmpty() && !ReplaceString->text().isEmpty();
    Replace->setEnabled(replace);
    ReplaceAll->setEnabled(replace);
}

bool SearchAndReplaceNames(TSearchAndReplaceForm &dialog, const QString &name, const QString &kept,
                           QString *replaced)
{
    // Starting from the top counts for one search: once a name has been tested, the next Options
    // call no longer carries FromBeginningFlag, unless the user ticks the box again.
    dialog.FromBegining->setChecked(false);
    TSearchParts search = SplitSearchPattern(dialog.SearchString->text());
    const TSearchParts replacement = SplitSearchPattern(dialog.ReplaceString->text());
    return MatchNameKeeping(name, kept, search, replacement, replaced, dialog.CaseSensitiv->isChecked(), &dialog);
}
