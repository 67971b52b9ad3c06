/*
 * Asks before a dialog is left with changed fields. AskBeforeDiscardingChanges attaches one
 * watcher to the dialog and stores a text snapshot of its fields; on a plain Esc or a close from
 * the window system the watcher takes a new snapshot and compares the two. If they differ and the
 * dialog's property asks for it, the user is questioned, and Yes runs the dialog's own reject.
 * Without the property the watcher lets everything through, so a dialog needs both calls.
 */
#include "DiscardQuestion.h"

#include "core/Languages.h"
#include "core/Messages.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

const char *const DiscardQuestionProperty = "kvDiscardQuestion";
const char *const WatcherName = "kvDiscardQuestionWatcher";

// Watches one dialog: what its fields held when it was run, and Esc and the
// close button while they hold something else.
class DiscardQuestion : public QObject {
public:
    explicit DiscardQuestion(QDialog &dialog) : QObject(&dialog), m_dialog(&dialog)
    {
        setObjectName(QString::fromLatin1(WatcherName));
        // The watcher is the dialog's child and goes with it, so the filter needs no removal.
        dialog.installEventFilter(this);
    }

    void TakeOpeningState() { m_opening = FormFieldsSnapshot(*m_dialog); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_dialog || !m_dialog)
            return false;
        const bool escape = event->type() == QEvent::KeyPress &&
                            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
                            static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier;
        // Only a close that comes from the window system counts; one the program makes by calling
        // close() passes without a question.
        const bool close = event->type() == QEvent::Close && event->spontaneous();
        // The snapshot reads every field, so it is taken last, after the cheap tests have let the
        // event through.
        if (!(escape || close) || !AsksBeforeDiscarding(*m_dialog) || FormFieldsSnapshot(*m_dialog) == m_opening)
            return false;
        // The second button, No, is the default: a hasty Enter keeps the changes.
        const int answer = ShowMessageBox(m_dialog, Languages().TextOrKey(QStringLiteral("IDS_FORMCLOSEQUESTION")),
                                          MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2);
        if (answer == IDYES) {
            // The dialog's own cancel runs now, its own question once asked.
            const ConfirmedDiscardScope confirmed;
            m_dialog->reject();
        }
        // The event is consumed, so its accepted flag alone decides whether the window closes.
        // After No it must stay open; after Yes, reject has already dealt with the dialog.
        if (close)
            event->ignore();
        return true;
    }

private:
    QPointer<QDialog> m_dialog;
    QString m_opening;
};

// An edit that belongs to a combo box, a spin box or a view's in-place
// editor is read through its owner.
bool OwnedEdit(const QLineEdit &edit)
{
    // The nearest matching ancestor decides: an edit inside a combo box, spin box or item view is
    // owned, while reaching the dialog first makes it a field of its own.
    for (const QObject *p = edit.parent(); p; p = p->parent()) {
        if (qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p))
            return true;
        if (qobject_cast<const QAbstractItemView *>(p))
            return true;
        if (qobject_cast<const QDialog *>(p))
            return false;
    }
    return false;
}

QString ItemTexts(const QTreeWidgetItem &item)
{
    QStringList cells;
    // Text and check state of each cell count, so ticking a box is a change too: a checked "North"
    // beside a plain "12" gives "North/2|12/0".
    for (int c = 0; c < item.columnCount(); ++c)
        cells << item.text(c) + QLatin1Char('/') + QString::number(item.checkState(c));
    return cells.join(QLatin1Char('|'));
}

} // namespace

void AskBeforeDiscardingChanges(QDialog &dialog)
{
    // A dialog that is run again reuses its watcher and only renews the opening state; a second
    // watcher would ask the question twice.
    auto *question = dynamic_cast<DiscardQuestion *>(
        dialog.findChild<QObject *>(QString::fromLatin1(WatcherName), Qt::FindDirectChildrenOnly));
    if (!question)
        question = new DiscardQuestion(dialog);
    question->TakeOpeningState();
}

void SetAsksBeforeDiscarding(QWidget &dialog, bool ask)
{
    dialog.setProperty(DiscardQuestionProperty, ask);
}

bool AsksBeforeDiscarding(const QWidget &dialog)
{
    // A dialog on which the property was never set reads as false and is not asked about.
    return dialog.property(DiscardQuestionProperty).toBool();
}

QString FormFieldsSnapshot(const QWidget &form)
{
    QStringList lines;
    const auto line = [&](const QWidget *w, const QString &value) {
        lines << w->objectName() + QLatin1Char('=') + value;
    };
    for (const QLineEdit *edit : form.findChildren<QLineEdit *>())
        if (!edit->isReadOnly() && !OwnedEdit(*edit))
            line(edit, edit->text());
    for (const QAbstractSpinBox *spin : form.findChildren<QAbstractSpinBox *>())
        line(spin, spin->text());
    // A fixed list is compared by index, which tells apart two items with the same text; an
    // editable one by its text, since typing need not change the index.
    for (const QComboBox *combo : form.findChildren<QComboBox *>())
        line(combo, combo->isEditable() ? combo->currentText() : QString::number(combo->currentIndex()));
    for (const QAbstractButton *button : form.findChildren<QAbstractButton *>())
        if (button->isCheckable())
            line(button, QString::number(button->isChecked()));
    for (const QPlainTextEdit *text : form.findChildren<QPlainTextEdit *>())
        if (!text->isReadOnly())
            line(text, text->toPlainText());
    for (const QTextEdit *text : form.findChildren<QTextEdit *>())
        if (!text->isReadOnly())
            line(text, text->toPlainText());
    for (const QTreeWidget *tree : form.findChildren<QTreeWidget *>()) {
        QStringList rows;
        // The iterator takes only a non-const tree; nothing is changed through it.
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it)
            rows << ItemTexts(**it);
        line(tree, rows.join(QLatin1Char('\n')));
    }
    for (const QListWidget *list : form.findChildren<QListWidget *>()) {
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text() + QLatin1Char('/') + QString::number(list->item(i)->checkState());
        line(list, rows.join(QLatin1Char('\n')));
    }
    for (const QTableWidget *table : form.findChildren<QTableWidget *>()) {
        QStringList cells;
        for (int r = 0; r < table->rowCount(); ++r)
            for (int c = 0; c < table->columnCount(); ++c)
                if (const QTableWidgetItem *item = table->item(r, c))
                    cells << item->text() + QLatin1Char('/') + QString::number(item->checkState());
        line(table, cells.join(QLatin1Char('|')));
    }
    // The order of the children changes as pages are shown: by name.
    lines.sort();
    return lines.join(QLatin1Char('\n'));
}
