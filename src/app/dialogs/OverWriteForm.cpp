/*
 * Asks whether something may be overwritten and remembers blanket answers by kind of question.
 * AskOverwrite looks in two sets kept in the program state and builds the dialog only when neither
 * holds the kind; the "for all" buttons add to those sets before closing. The sets outlive the
 * dialog, so a preset answer has to come after ResetOverwriteAnswers, which empties both.
 */
#include "OverWriteForm.h"
#include "core/ProductConstants.h"
#include "ui_OverWriteForm.h"

#include "ModalRunner.h"

#include "core/Messages.h"
#include "core/SafeFormat.h"
#include "core/ProgramState.h"
#include "widgets/DiscardQuestion.h"

#include <QLabel>
#include <QPushButton>
#include <QSet>

namespace {

// The answers remembered for the rest of the run, by kind of question.
struct OverWriteAnswers {
    QSet<int> YesForAll;
    QSet<int> NoForAll;
};

QSet<int> &YesForAllKinds()
{
    return Program().Slot<OverWriteAnswers>().YesForAll;
}

QSet<int> &NoForAllKinds()
{
    return Program().Slot<OverWriteAnswers>().NoForAll;
}

} // namespace

TOverWriteForm::TOverWriteForm(QWidget *owner, int kind, const QString &question)
    : TKVDialog(owner, 110), Kind(kind), m_ui(new Ui::TOverWriteForm)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_ui->setupUi(this);
    Label = m_ui->Label;
    Yes = m_ui->Yes;
    YesForAll = m_ui->YesForAll;
    No = m_ui->No;
    NoForAll = m_ui->NoForAll;
    FinishForm();
    // A question box: Esc answers it.
    SetAsksBeforeDiscarding(*this, false);
    setWindowTitle(ProductTitle());
    Label->setText(question);

    connect(Yes, &QPushButton::clicked, this, [this] { done(IDOK); });
    connect(YesForAll, &QPushButton::clicked, this, [this] {
        YesForAllKinds().insert(Kind);
        done(IDOK);
    });
    connect(No, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    connect(NoForAll, &QPushButton::clicked, this, [this] {
        NoForAllKinds().insert(Kind);
        done(IDCANCEL);
    });
}

TOverWriteForm::~TOverWriteForm() = default;

// Qt sends Esc and the close box here; its own reject would end with QDialog::Rejected, which is
// 0, instead of IDCANCEL.
void TOverWriteForm::reject()
{
    done(IDCANCEL);
}

bool AskOverwrite(QWidget *owner, const QString &argument1, const QString &argument2, const QString &format,
                  int kind)
{
    if (YesForAllKinds().contains(kind))
        return true;
    if (NoForAllKinds().contains(kind))
        return false;
    TOverWriteForm form(owner, kind, SafeFormat(format, {argument1, argument2}));
    return form.RunPlaced() == IDOK;
}

void ResetOverwriteAnswers()
{
    YesForAllKinds().clear();
    NoForAllKinds().clear();
}

// The kind leaves the opposite set first: AskOverwrite looks at the yes set first, so a leftover
// yes would win over a new no.
void SetOverwriteAnswerForAll(int kind, bool yes)
{
    (yes ? NoForAllKinds() : YesForAllKinds()).remove(kind);
    (yes ? YesForAllKinds() : NoForAllKinds()).insert(kind);
}
