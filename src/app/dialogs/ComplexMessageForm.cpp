#include "ComplexMessageForm.h"
#include "ui_ComplexMessageForm.h"

#include "ModalRunner.h"

#include "core/Messages.h"
#include "storage/ProgramOptions.h"
#include "widgets/DialogFit.h"
#include "widgets/DiscardQuestion.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

TComplexMessageForm::TComplexMessageForm(QWidget *owner, const QString &text, qint16 kind)
    : TKVDialog(owner, 109), m_ui(new Ui::TComplexMessageForm)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_ui->setupUi(this);
    Message = m_ui->Message;
    YesButton = m_ui->YesButton;
    OkButton = m_ui->OkButton;
    NoButton = m_ui->NoButton;
    TurnOff = m_ui->TurnOff;

    connect(YesButton, &QPushButton::clicked, this, [this] { done(IDYES); });
    connect(OkButton, &QPushButton::clicked, this, [this] { done(IDOK); });
    connect(NoButton, &QPushButton::clicked, this, [this] { done(IDNO); });

    FinishForm();
    // A question box: Esc answers it.
    SetAsksBeforeDiscarding(*this, false);
    setWindowTitle(MainWindowCaption(owner));
    // A warning may name many structures: the box grows to show its text
    // whole, and a text taller than the screen keeps the lines that fit.
    const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const int textWidth = Message->minimumWidth();
    const int reserved = height() - Message->minimumHeight() + 80;
    Message->setText(TextFittingScreen(text, Message->font(), screen, textWidth, reserved));
    if (QLayout *formLayout = layout(); formLayout && formLayout->hasHeightForWidth())
        resize(width(), qMax(height(), formLayout->totalHeightForWidth(width())));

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

TComplexMessageForm::~TComplexMessageForm() = default;

void TComplexMessageForm::reject()
{
    done(IDCANCEL);
}

void InstallComplexMessageForm(QWidget *mainWindow)
{
    QPointer<QWidget> owner(mainWindow);
    SetComplexMessageDialog([owner](QObject *speaksFor, const QString &text, int buttonsKind) {
        // The box is the child of the window it speaks for; a question
        // without one that a dialog asks (a structure's type changed in its
        // layer dialog) stands over that dialog, not behind it over the main
        // window.
        QWidget *parent = qobject_cast<QWidget *>(speaksFor);
        if (parent)
            parent = parent->window();
        if (!parent)
            parent = QApplication::activeModalWidget();
        if (!parent)
            parent = owner.data();
        TComplexMessageForm form(parent, text, qint16(buttonsKind));
        form.setWindowTitle(MainWindowCaption(owner.data()));
        TComplexMessageAnswer answer;
        answer.ModalResult = form.RunPlaced();
        answer.TurnOff = form.TurnOff->isChecked();
        return answer;
    });
}
