#include "ComplexMessageForm.h"

#include "ModalRunner.h"

#include "core/Languages.h"
#include "core/Messages.h"
#include "core/forms/FormPlacement.h"
#include "core/forms/FormTranslation.h"
#include "storage/ProgramOptions.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TComplexMessageForm::TComplexMessageForm(QWidget *owner, const QString &text, qint16 kind) : QDialog(owner)
{
    setObjectName(QStringLiteral("TComplexMessageForm"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(516, 157);

    Message = new QLabel(this);
    Message->setObjectName(QStringLiteral("Message"));
    Message->setAlignment(Qt::AlignCenter);
    Message->setWordWrap(true);
    Message->setMinimumSize(481, 57);

    YesButton = new QPushButton(QStringLiteral("Igen"), this);
    YesButton->setObjectName(QStringLiteral("YesButton"));
    OkButton = new QPushButton(QStringLiteral("Ok"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    NoButton = new QPushButton(QStringLiteral("Nem"), this);
    NoButton->setObjectName(QStringLiteral("NoButton"));
    TurnOff = new QCheckBox(QStringLiteral("Ennek az üzenetnek a kikapcsolása a továbbiakban"), this);
    TurnOff->setObjectName(QStringLiteral("TurnOff"));
    auto *hint = new QLabel(QStringLiteral("(A programbeállítások viselkedés lapján lehet újra bekapcsolni)"), this);
    hint->setObjectName(QStringLiteral("Label1"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(YesButton);
    buttons->addWidget(OkButton);
    buttons->addWidget(NoButton);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Message, 1);
    layout->addLayout(buttons);
    layout->addWidget(TurnOff);
    layout->addWidget(hint);

    connect(YesButton, &QPushButton::clicked, this, [this] { done(IDYES); });
    connect(OkButton, &QPushButton::clicked, this, [this] { done(IDOK); });
    connect(NoButton, &QPushButton::clicked, this, [this] { done(IDNO); });

    TranslateForm(Languages(), this);
    setWindowTitle(MainWindowCaption(owner));
    Message->setText(text);

    OkButton->setDefault(true);
    if (kind == 0) {
        YesButton->hide();
        NoButton->hide();
    } else if (kind == 1) {
        OkButton->hide();
        OkButton->setDefault(false);
        YesButton->setDefault(true);
    }
}

void TComplexMessageForm::reject()
{
    done(IDCANCEL);
}

void InstallComplexMessageForm(QWidget *mainWindow)
{
    QPointer<QWidget> owner(mainWindow);
    SetComplexMessageDialog([owner](const QString &text, int buttonsKind) {
        TComplexMessageForm form(owner.data(), text, qint16(buttonsKind));
        ReadFormPlacement(&form);
        TComplexMessageAnswer answer;
        answer.ModalResult = RunModal(form);
        WriteFormPlacement(&form);
        answer.TurnOff = form.TurnOff->isChecked();
        return answer;
    });
}
