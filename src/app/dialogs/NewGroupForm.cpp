#include "NewGroupForm.h"
#include "ui_NewGroupForm.h"

#include "Hierarchy.h"
#include "ModalRunner.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/SafeFormat.h"
#include "storage/DataModuleForm.h"
#include "widgets/DiscardQuestion.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

TNewGroupForm::TNewGroupForm(QWidget *owner) : TKVDialog(owner, HelpContext), m_ui(new Ui::TNewGroupForm)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_ui->setupUi(this);
    Name = m_ui->Name;
    NameLimit = m_ui->NameLimit;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    FinishForm();
    // A name prompt: Esc cancels it, whatever was typed.
    SetAsksBeforeDiscarding(*this, false);
    // OK waits for a name (see CreateWithName for one given).
    OK->setEnabled(false);
    // The field stops at the container's limit and says so, rather than
    // taking letters it would drop.
    Name->setMaxLength(MaxNameLength);
    Name->setToolTip(SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_NAMELENGTHLIMIT")), {MaxNameLength}));
    ShowNameLimit();

    connect(Name, &QLineEdit::textChanged, this, &TNewGroupForm::ShowNameLimit);
    connect(Name, &QLineEdit::textChanged, this, &TNewGroupForm::NameChange);
    connect(OK, &QPushButton::clicked, this, &TNewGroupForm::OKClick);
    connect(Cancel, &QPushButton::clicked, this, &TNewGroupForm::reject);
}

TNewGroupForm::~TNewGroupForm() = default;

TNewGroupForm *TNewGroupForm::CreateWithName(QWidget *owner, const QString &initialName, bool groupFlag,
                                             qint32 group, qint16 type, TDataModuleForm *container)
{
    auto *form = new TNewGroupForm(owner);
    form->m_container = container;
    form->m_type = type;
    form->m_group = group;
    form->m_groupFlag = groupFlag;
    if (!groupFlag)
        form->setWindowTitle(Languages().TextOrKey(QStringLiteral("IDS_NEWITEMNAME")));
    if (!initialName.isEmpty()) {
        // The field holds at most 32 characters, as the container does.
        const QSignalBlocker quiet(form->Name);
        form->Name->setText(initialName);
        // A name offered that is free where it will stand (a copy's) can be
        // taken as it is; a taken one waits for the user's edit.
        QString offered = form->Name->text();
        while (offered.endsWith(QLatin1Char(' ')))
            offered.chop(1);
        form->OK->setEnabled(container && !offered.isEmpty() && !offered.contains(QLatin1Char('\\'))
                             && !container->FindItem(type, group, offered));
    }
    form->ShowNameLimit();
    return form;
}

TNewGroupForm *TNewGroupForm::CreateForTree(QWidget *owner, QTreeWidgetItem *parentNode, QTreeWidget *treeView)
{
    auto *form = new TNewGroupForm(owner);
    form->m_tree = treeView;
    form->m_parentNode = parentNode;
    form->m_groupFlag = true;
    return form;
}

void TNewGroupForm::ShowNameLimit()
{
    const bool reached = Name->text().size() >= MaxNameLength;
    NameLimit->setText(SafeFormat(Languages().TextOrKey(reached ? QStringLiteral("IDS_NAMELENGTHREACHED")
                                                                : QStringLiteral("IDS_NAMELENGTHLIMIT")),
                                  {MaxNameLength}));
    // At the limit the text stands out from the quiet hint it is otherwise.
    NameLimit->setForegroundRole(reached ? QPalette::Text : QPalette::PlaceholderText);
    QFont font = NameLimit->font();
    font.setBold(reached);
    NameLimit->setFont(font);
}

void TNewGroupForm::NameChange()
{
    if (!m_container && !m_tree)
        return;
    OK->setEnabled(!Name->text().isEmpty());
}

void TNewGroupForm::OKClick()
{
    QString name = Name->text();
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    if (name.isEmpty())
        return;
    if (name.contains(QLatin1Char('\\'))) {
        ShowExclamation(this, Languages().TextOrKey(QStringLiteral("IDS_NAMEPROHIBITEDCHARS")));
        return;
    }
    name = name.left(MaxNameLength);
    if (m_container) {
        if (m_container->FindItem(m_type, m_group, name)) {
            ShowExclamation(this, Languages().TextOrKey(m_groupFlag ? QStringLiteral("IDS_GROUPNAMEEXIST")
                                                                  : QStringLiteral("IDS_ITEMNAMEEXIST")));
            return;
        }
        try {
            CreatedItem = m_container->CreateItem(m_type, m_group, name);
        } catch (const Exception &e) {
            // The container has said what went wrong; the user may try again.
            ShowExclamation(this, e.Message());
            return;
        }
    } else if (m_tree) {
        if (m_parentNode) {
            for (int i = 0; i < m_parentNode->childCount(); ++i) {
                const QTreeWidgetItem *child = m_parentNode->child(i);
                if (THierarchy::IsGroupNode(child) && QString::localeAwareCompare(child->text(0), name) == 0) {
                    ShowExclamation(this, Languages().TextOrKey(QStringLiteral("IDS_GROUPNAMEEXIST")));
                    return;
                }
            }
        }
    } else {
        return;
    }
    NewName = name;
    done(IDOK);
}

void TNewGroupForm::reject()
{
    done(IDCANCEL);
}
