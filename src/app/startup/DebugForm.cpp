/*
 * Shows the debug log's lines and lets the user tick its flags. Flags come in through SetFlags as
 * one text, and a tick sends the whole list back to the log, which stores it. FlagsEditable keeps
 * the two directions apart during a refill. Closing the window only hides it and cuts the log's
 * DebugWindow pointer.
 */
#include "DebugForm.h"

#include "DebugLog.h"

#include "core/Languages.h"
#include "widgets/FormTranslation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TDebugForm::TDebugForm(QWidget *owner, TDebugLog &log) : QWidget(owner, Qt::Window), m_log(log)
{
    setObjectName(QStringLiteral("TDebugForm"));
    setWindowTitle(QStringLiteral("DebugForm"));
    // The form must survive its closing, since TDebugLog still holds it and deletes it at the end.
    setAttribute(Qt::WA_DeleteOnClose, false);

    Messages = new QPlainTextEdit(this);
    Messages->setObjectName(QStringLiteral("Messages"));
    Messages->setReadOnly(true);
    Messages->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    auto *label = new QLabel(QStringLiteral("Flags:"), panel);
    label->setObjectName(QStringLiteral("Label1"));
    Flags = new QListWidget(panel);
    Flags->setObjectName(QStringLiteral("Flags"));
    auto *side = new QVBoxLayout(panel);
    side->setContentsMargins(0, 0, 0, 0);
    side->addWidget(label);
    side->addWidget(Flags);
    panel->setFixedWidth(180);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(Messages, 1);
    layout->addWidget(panel);
    resize(640, 400);

    connect(Flags, &QListWidget::itemChanged, this, &TDebugForm::FlagsClickCheck);
    TranslateForm(Languages(), this);
}

void TDebugForm::SetFlags(const QString &text)
{
    // Setting an item's flags or check state emits itemChanged; without this guard FlagsClickCheck
    // would store a half-filled list.
    FlagsEditable = false;
    Flags->clear();
    TDebugLog::ForEachItem(text, [this](const QString &name, const QString &value) {
        // Two separators in a row, as in "Time=1;;Net=0", give an empty item.
        if (name.isEmpty())
            return;
        auto *item = new QListWidgetItem(name, Flags);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(value == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);
    });
    FlagsEditable = true;
}

void TDebugForm::AppendLine(const QString &line)
{
    Messages->appendPlainText(line);
}

void TDebugForm::FlagsClickCheck(QListWidgetItem *)
{
    if (!FlagsEditable)
        return;
    // The text is rebuilt from the whole list, for example "Time=1;Net=0;". A value other than "1"
    // was shown unticked and is written back as 0.
    QString text;
    for (int i = 0; i < Flags->count(); ++i) {
        const QListWidgetItem *item = Flags->item(i);
        text += item->text() + (item->checkState() == Qt::Checked ? QStringLiteral("=1;") : QStringLiteral("=0;"));
    }
    m_log.SetDebugFlags(text);
}

void TDebugForm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Minimising hides the window too; only closing ends the log.
    if (!isMinimized())
        FormHide();
}

void TDebugForm::FormHide()
{
    // From here on no line reaches the window or the file, because WriteDebugLog returns without a
    // window.
    m_log.DebugWindow = nullptr;
}
