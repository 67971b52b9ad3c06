#include "NewSectionItemForm.h"

#include "ui_NewSectionItemForm.h"

#include "app/dialogs/ModalRunner.h"
#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "hydraulics/network/ConnectionPoint.h"
#include "hydraulics/network/NetworkElement.h"
#include "storage/DataModuleForm.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"
#include "widgets/DiscardQuestion.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace {

struct SectionPrefixModeSlot {
    int Value = 0;
};

} // namespace

int &SectionNamePrefixMode()
{
    return Program().Slot<SectionPrefixModeSlot>().Value;
}

TNewSectionItemForm::TNewSectionItemForm(QWidget *owner, const QString &name, bool create, qint32 group,
                                         qint16 itemType, TDataModuleForm *container)
    : TKVDialog(owner, HelpContext), m_ui(std::make_unique<Ui::TNewSectionItemForm>()), m_container(container),
      m_group(group), m_itemType(itemType), m_create(create), m_initialName(name)
{
    m_ui->setupUi(this);
    Name1 = m_ui->Name1;
    Name2 = m_ui->Name2;
    Label4 = m_ui->Label4;
    Label264 = m_ui->Label264;
    Label265 = m_ui->Label265;
    NonePath = m_ui->NonePath;
    WithPath = m_ui->WithPath;
    WithPartialPath = m_ui->WithPartialPath;
    StatusBar = m_ui->StatusBar;
    OK = m_ui->OK;
    FinishForm();
    // The caption says what OK does: a name for a new element, or a new
    // name for the one given.
    if (!create && !name.isEmpty())
        setWindowTitle(Languages().TextOrKey(QStringLiteral("IDS_RENAMENETWORKELEMENT")) + QStringLiteral(" - ") +
                       name);
    // The names are never cut as they are typed or given: what does not fit
    // is said (NameChange) and OK waits.
    const QString limit =
        SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_SECTIONNAMELIMIT")), {qint64(MaxNameLength)});
    Name1->setToolTip(limit);
    Name2->setToolTip(limit);
    // A name prompt: Esc cancels it, whatever was typed.
    SetAsksBeforeDiscarding(*this, false);
    WithPath->setText(PathMacroText());
    WithPartialPath->setText(PartPathMacroText());
    // The identifiers are dragged out of the labels that explain them.
    Label264->setText(PathMacroText() + QLatin1Char('=') + Languages().TextOrKey(QStringLiteral("IDS_PATHMACRONAME")));
    Label265->setText(PartPathMacroText() + QLatin1Char('=') +
                      Languages().TextOrKey(QStringLiteral("IDS_PARTPATHMACRONAME")));

    int &mode = SectionNamePrefixMode();
    if (name.isEmpty()) {
        if (const TProjektOptions *options = CurrentProjectContext().ProjektOptions) {
            Name1->setText(options->NormalSection.Hydraulic.ConnectionName0);
            Name2->setText(options->NormalSection.Hydraulic.ConnectionName1);
        }
    } else {
        QString first, second;
        const qsizetype at = name.indexOf(SectionNameSeparator);
        if (at >= 0) {
            first = name.left(at);
            second = name.mid(at + 1);
        }
        const auto code = [this](const QString &text) {
            const QString head = text.left(2);
            if (head == WithPath->text())
                return 1;
            if (head == WithPartialPath->text())
                return 2;
            return 0;
        };
        const int code1 = code(first);
        const int code2 = code(second);
        if (code1 == code2) {
            mode = code1;
            if (code1 > 0) {
                first.remove(0, 2);
                second.remove(0, 2);
            }
        } else {
            for (QWidget *w : std::initializer_list<QWidget *>{Label4, NonePath, WithPath, WithPartialPath})
                w->setEnabled(false);
        }
        Name1->setText(first);
        Name2->setText(second);
    }
    (mode == 1 ? WithPath : mode == 2 ? WithPartialPath : NonePath)->setChecked(true);
    NameChange();

    for (QLineEdit *edit : {Name1, Name2}) {
        connect(edit, &QLineEdit::textChanged, this, [this] { NameChange(); });
        edit->installEventFilter(this);
    }
    // The identifiers chosen count in the finished name's length.
    for (QRadioButton *mode : {NonePath, WithPath, WithPartialPath})
        connect(mode, &QRadioButton::toggled, this, [this] { NameChange(); });
    Label264->installEventFilter(this);
    Label265->installEventFilter(this);
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(m_ui->Cancel, &QPushButton::clicked, this, [this] { reject(); });
}

TNewSectionItemForm::~TNewSectionItemForm() = default;

QString TNewSectionItemForm::JoinedName() const
{
    const int mode = NonePath->isChecked() ? 0 : WithPath->isChecked() ? 1 : 2;
    const QString prefix =
        WithPath->isEnabled() && mode != 0 ? (mode == 1 ? WithPath->text() : WithPartialPath->text()) : QString();
    return prefix + Name1->text().trimmed() + QString(SectionNameSeparator) + prefix + Name2->text().trimmed();
}

void TNewSectionItemForm::NameChange()
{
    const qsizetype length = JoinedName().size();
    const bool tooLong = length > MaxNameLength;
    OK->setEnabled(!Name1->text().trimmed().isEmpty() && !Name2->text().trimmed().isEmpty() && !tooLong);
    if (tooLong)
        StatusBar->setText(SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_SECTIONNAMETOOLONG")),
                                      {qint64(MaxNameLength), qint64(length)}));
    else if (m_tooLongShown)
        StatusBar->clear();
    m_tooLongShown = tooLong;
}

void TNewSectionItemForm::OKClick()
{
    StatusBar->clear();
    m_tooLongShown = false;
    const QString first = Name1->text().trimmed();
    const QString second = Name2->text().trimmed();
    const int mode = NonePath->isChecked() ? 0 : WithPath->isChecked() ? 1 : 2;
    SectionNamePrefixMode() = mode;
    if (first.isEmpty() || second.isEmpty())
        return;
    // A separator inside a node name would move the split of the finished
    // name: the element would join other nodes than the ones typed.
    if (first.contains(SectionNameSeparator) || second.contains(SectionNameSeparator)) {
        (first.contains(SectionNameSeparator) ? Name1 : Name2)->setFocus();
        StatusBar->setText(Languages().TextOrKey(QStringLiteral("IDS_NODENAMESEPARATOR")));
        return;
    }
    const QString name = JoinedName();
    // The project would keep only the start of a longer name.
    if (name.size() > MaxNameLength) {
        NameChange();
        return;
    }
    // The item names' rule: a backslash would split the name in a group path.
    if (name.contains(QLatin1Char('\\'))) {
        StatusBar->setText(Languages().TextOrKey(QStringLiteral("IDS_NAMEPROHIBITEDCHARS")));
        ShowExclamation(this, Languages().TextOrKey(QStringLiteral("IDS_NAMEPROHIBITEDCHARS")));
        return;
    }
    if (m_create && m_container && m_container->FindItem(m_itemType, m_group, name)) {
        ShowExclamation(this, Languages().TextOrKey(QStringLiteral("IDS_ITEMNAMEEXIST")));
        return;
    }
    if (!AcceptSamePoints(name))
        return;
    if (m_create && m_container) {
        try {
            CreatedID = m_container->CreateItem(m_itemType, m_group, name);
        } catch (const Exception &e) {
            // The container says why; the user may try another name.
            StatusBar->setText(e.Message());
            ShowExclamation(this, e.Message());
            return;
        }
    }
    FinishedName = name;
    done(IDOK);
}

bool TNewSectionItemForm::AcceptSamePoints(const QString &name)
{
    if (!m_container || (m_itemType != ItemCode::NormalSection && m_itemType != ItemCode::PressureDifference))
        return true;
    const bool fold = Program().ProgramOptions && Program().ProgramOptions->ConvertPointNames;
    const QList<Reference> others =
        ElementsBetweenSamePoints(*m_container, m_itemType, m_group, name, fold, m_create ? QString() : m_initialName);
    if (others.isEmpty())
        return true;
    QStringList names;
    for (const Reference &other : others)
        names << other.Name;
    const qsizetype at = name.indexOf(SectionNameSeparator);
    const QString text = SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_SAMEPOINTSQUESTION")),
                                    {name.left(at), name.mid(at + 1), names.join(QStringLiteral(", "))});
    return ShowMessageBox(this, text, MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

void TNewSectionItemForm::MakroIDOnMouseDown(QLabel *label)
{
    m_dragText.clear();
    const QString caption = label->text();
    const qsizetype at = caption.indexOf(QLatin1Char('='));
    if (at >= 1)
        m_dragText = caption.left(at);
}

bool TNewSectionItemForm::ConnectionNameRuleDragDrop(QLineEdit *target)
{
    if (m_dragText.isEmpty())
        return false;
    target->setText(target->text() + m_dragText);
    m_dragText.clear();
    return true;
}

bool TNewSectionItemForm::eventFilter(QObject *watched, QEvent *event)
{
    auto *label = qobject_cast<QLabel *>(watched);
    if (label && (label == Label264 || label == Label265)) {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            MakroIDOnMouseDown(label);
            return true;
        }
        if (event->type() == QEvent::MouseMove && !m_dragText.isEmpty() &&
            (static_cast<QMouseEvent *>(event)->buttons() & Qt::LeftButton)) {
            auto *drag = new QDrag(label);
            auto *data = new QMimeData;
            data->setData(QStringLiteral("application/x-kalvend-namemacro"), m_dragText.toUtf8());
            drag->setMimeData(data);
            drag->exec(Qt::CopyAction);
            return true;
        }
        return false;
    }
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && (edit == Name1 || edit == Name2)) {
        // Only our identifiers are dropped, at the end of the name rather
        // than at the caret.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (!m_dragText.isEmpty() && drag->mimeData()->hasFormat(QStringLiteral("application/x-kalvend-namemacro")))
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            if (ConnectionNameRuleDragDrop(edit))
                drop->acceptProposedAction();
            return true;
        }
    }
    return TKVDialog::eventFilter(watched, event);
}
