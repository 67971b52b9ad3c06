#include "OverWriteForm.h"

#include "ModalRunner.h"

#include "core/Languages.h"
#include "core/Messages.h"
#include "core/SafeFormat.h"
#include "core/forms/FormPlacement.h"
#include "core/forms/FormTranslation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace {

// The answers remembered for the rest of the run, by kind of question.
QSet<int> &YesForAllKinds()
{
    static QSet<int> kinds;
    return kinds;
}

QSet<int> &NoForAllKinds()
{
    static QSet<int> kinds;
    return kinds;
}

} // namespace

TOverWriteForm::TOverWriteForm(QWidget *owner, int kind, const QString &question) : QDialog(owner), Kind(kind)
{
    setObjectName(QStringLiteral("TOverWriteForm"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(396, 109);

    Label = new QLabel(this);
    Label->setObjectName(QStringLiteral("Label"));
    Label->setWordWrap(true);
    Yes = new QPushButton(QStringLiteral("Igen"), this);
    Yes->setObjectName(QStringLiteral("Yes"));
    Yes->setDefault(true);
    YesForAll = new QPushButton(QStringLiteral("Igen, mindre"), this);
    YesForAll->setObjectName(QStringLiteral("YesForAll"));
    No = new QPushButton(QStringLiteral("Nem"), this);
    No->setObjectName(QStringLiteral("No"));
    NoForAll = new QPushButton(QStringLiteral("Nem, mindre"), this);
    NoForAll->setObjectName(QStringLiteral("NoForAll"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Yes);
    buttons->addWidget(YesForAll);
    buttons->addWidget(No);
    buttons->addWidget(NoForAll);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label, 1);
    layout->addLayout(buttons);

    TranslateForm(Languages(), this);
    setWindowTitle(ProductTitleText());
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
    const int result = RunModalPlaced(form);
    return result == IDOK;
}

void ResetOverwriteAnswers()
{
    YesForAllKinds().clear();
    NoForAllKinds().clear();
}

void SetOverwriteAnswerForAll(int kind, bool yes)
{
    (yes ? NoForAllKinds() : YesForAllKinds()).remove(kind);
    (yes ? YesForAllKinds() : NoForAllKinds()).insert(kind);
}
