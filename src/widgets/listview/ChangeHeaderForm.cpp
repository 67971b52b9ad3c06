/*
 * Edits a column layout in place: handlers write the controls' values straight into the caller's
 * Format, and a copy taken at construction undoes them on reject. One column is shown at a time;
 * Current is both its position and its list row. ShowColumn fills the controls from it and
 * StoreColumn takes them back, which has to happen before Current moves or columns are swapped.
 * m_filling is set while the code itself changes the controls, so that their signals are not taken
 * for the user's. Check marks stay in the list until OK carries them into the columns.
 */
#include "ChangeHeaderForm.h"

#include "ui_ChangeHeaderForm.h"

#include "reports/columns/CellFormat.h"
#include "reports/columns/ColumnFormat.h"
#include "reports/columns/Measurements.h"
#include "reports/columns/painting/TitlePainting.h"

#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "widgets/ReadControlValue.h"
#include "core/FloatFormat.h"

#include <QApplication>
#include <QButtonGroup>
#include <QStyledItemDelegate>
#include <QPainter>
#include <QPaintEvent>

namespace {

// Each button gets its list position as id, and that id is the value kept in the column, so the
// order of the buttons given here matters. The owner deletes the group.
QButtonGroup *RadioGroup(QWidget *owner, const QList<QAbstractButton *> &buttons)
{
    auto *group = new QButtonGroup(owner);
    for (int i = 0; i < buttons.size(); ++i)
        group->addButton(buttons[i], i);
    return group;
}

// An id without a button leaves the selection as it is.
void Select(QButtonGroup *group, int id)
{
    if (QAbstractButton *button = group->button(id))
        button->setChecked(true);
}

void EnableGroup(QButtonGroup *group, QWidget *box, bool enabled)
{
    box->setEnabled(enabled);
    for (QAbstractButton *button : group->buttons())
        button->setEnabled(enabled);
}

// A whole number from an edit; a text that is no integer raises.
qint16 IntegerOf(QLineEdit *edit)
{
    try {
        return qint16(StrToInt(edit->text(), -32768, 32767));
    } catch (const Exception &) {
        // The focus is set before the exception travels on to Guarded, so the user is back in the
        // wrong field once the message is closed.
        edit->setFocus();
        throw;
    }
}

// String resource 32000, "#ID_NEEDFIRSTCOLUMN#".
QString NeedFirstColumnText()
{
    const QString text = Languages().GetResourceText(32000);
    return text.isEmpty() ? Languages().TextOrKey(QStringLiteral("ID_NEEDFIRSTCOLUMN")) : text;
}

// The column list shows each column's full titles with their markup; the
// entry's data holds them, its text the plain short title.
class ColumnTitleDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        // With the text gone the style draws just the background, selection and check box; the
        // marked-up titles are then drawn into the place of the text.
        item.text.clear();
        const QStyle *style = item.widget ? item.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
        // The view uses one painter for its entries, so font and pen must not carry over to the
        // next one.
        painter->save();
        painter->setFont(item.font);
        painter->setPen(item.palette.color(item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        DrawMarkupText(*painter, index.data(Qt::UserRole).toString(), 0, false,
                       QRect(text.left(), text.top() + 2, text.width(), text.height()));
        painter->restore();
    }
    // One line of the list's font and a margin of 4.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QFontMetrics metrics(option.font);
        size.setHeight(metrics.height() + metrics.leading() + 4);
        return size;
    }
};

} // namespace

TChangeHeaderForm::TChangeHeaderForm(TListHeaderFormat &format, QWidget *owner, const QFont &font,
                                     const QString &registryName, const QString &productKey)
    : QDialog(owner), Format(format), ProductKey(productKey), RegistryName(registryName),
      m_ui(new Ui::TChangeHeaderForm)
{
    m_ui->setupUi(this);
    TranslateForm(Languages(), this);
    m_titleAlignment = RadioGroup(this, {m_ui->TitleAlignment0, m_ui->TitleAlignment1, m_ui->TitleAlignment2});
    m_dataAlignment = RadioGroup(this, {m_ui->DataAlignment0, m_ui->DataAlignment1, m_ui->DataAlignment2});
    m_floatFormat = RadioGroup(this, {m_ui->FloatFormat0, m_ui->FloatFormat1, m_ui->FloatFormat2});
    m_ui->ViewPanel->setFont(font);
    m_ui->ColumnsList->setFont(font);
    m_ui->ColumnsList->setItemDelegate(new ColumnTitleDelegate(m_ui->ColumnsList));
    const QFontMetrics metrics(font);
    LineHeight = qint16(metrics.height() + metrics.leading());
    // Room for two title lines and a margin of 8: a line height of 16 gives 40.
    m_ui->ViewPanel->setMinimumHeight(LineHeight * 2 + 8);
    // The preview panel has no class of its own; its paint events are caught in eventFilter.
    m_ui->ViewPanel->installEventFilter(this);
    // Taken before the handlers are connected, while the layout is still as the caller gave it.
    Backup.Assign(format);

    // Choosing, moving and OK can end in StoreColumn, which raises on a bad number. Guarded
    // catches that here, since Qt does not support exceptions leaving a slot.
    connect(m_ui->ColumnsList, &QListWidget::currentRowChanged, this, [this] { Guarded([this] { ClickEvent(); }); });
    connect(m_ui->MoveUpButton, &QPushButton::clicked, this, [this] { Guarded([this] { MoveUpButtonClick(); }); });
    connect(m_ui->MoveDownButton, &QPushButton::clicked, this, [this] { Guarded([this] { MoveDownButtonClick(); }); });
    connect(m_ui->UserDefined, &QCheckBox::clicked, this, [this] { UserDefinedClick(); });
    connect(m_ui->Units, &QComboBox::currentIndexChanged, this, [this] { UnitsChange(); });
    connect(m_ui->OK, &QPushButton::clicked, this, [this] { Guarded([this] { OKClick(); }); });
    connect(m_ui->Cancel, &QPushButton::clicked, this, [this] { CancelClick(); });
    connect(m_ui->Help, &QPushButton::clicked, this, [this] { HelpClick(); });

    // One entry per column in display order; the check mark is its visibility.
    m_filling = true;
    for (int p = 0; p < Format.ColumnCount(); ++p) {
        const TListHeaderFormatCol *column = Format.GetColumn(p);
        QString tagged;
        // A position without a column still gets an entry, as list rows are used as column
        // positions throughout.
        auto *entry = new QListWidgetItem(column ? GetTitleText(*column, 0, tagged) : QString(), m_ui->ColumnsList);
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        entry->setCheckState(column && column->Visible ? Qt::Checked : Qt::Unchecked);
        entry->setData(Qt::UserRole, JoinedTitles(p));
    }
    m_filling = false;
    if (Format.ColumnCount() > 0) {
        m_ui->ColumnsList->setCurrentRow(0);
        Current = 0;
        ShowColumn();
    } else {
        // An empty layout leaves Current at -1, which turns both move buttons off.
        UpdateMoveButtons();
    }
}

// Defined here, where the Ui class is complete; unique_ptr could not delete it from the header.
TChangeHeaderForm::~TChangeHeaderForm() = default;

template <class F>
bool TChangeHeaderForm::Guarded(F f)
{
    try {
        f();
        return true;
    } catch (const Exception &e) {
        ShowMessageBox(this, e.Text(), MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
}

// Takes at most two title rows, joined by the \p mark: the rows "Width" and "mm" give "Width\p
// mm".
QString TChangeHeaderForm::JoinedTitles(int position) const
{
    const TListHeaderFormatCol *column = Format.GetColumn(position);
    if (!column)
        return {};
    QStringList rows;
    for (int r = 0; r < Format.TitleRows && r < 2; ++r)
        rows << column->TitleText(r);
    return rows.join(QStringLiteral("\\p "));
}

void TChangeHeaderForm::ClickEvent()
{
    const int selected = m_ui->ColumnsList->currentRow();
    // A row equal to Current needs no work: its fields are already shown, and loading them again
    // would drop unsaved input.
    if (m_filling || selected < 0 || selected == Current)
        return;
    if (Current >= 0) {
        try {
            StoreColumn();
        } catch (...) {
            // The column keeps being shown until its fields hold numbers.
            m_filling = true;
            // Going from row 2 to row 4 with "abc" as width ends here: the list returns to row 2,
            // Current has not moved, and the exception goes on to the message box.
            m_ui->ColumnsList->setCurrentRow(Current);
            m_filling = false;
            throw;
        }
    }
    Current = selected;
    ShowColumn();
}

void TChangeHeaderForm::ShowColumn()
{
    const TListHeaderFormatCol *column = Format.GetColumn(Current);
    if (!column)
        return;
    // Emptying and filling the Units combo emits index changes; without the flag UnitsChange would
    // write them into the column.
    m_filling = true;
    m_ui->Width->setText(QString::number(column->Width));
    Select(m_titleAlignment, column->TitleAlignment);
    Select(m_dataAlignment, column->DataAlignment);
    // The alignments of the first column are shown but cannot be changed.
    EnableGroup(m_titleAlignment, m_ui->TitleAlignment, Current > 0);
    EnableGroup(m_dataAlignment, m_ui->DataAlignment, Current > 0);

    // Kinds 1 and 2 are treated as numbers; only kind 2 has a float format, precision and digits.
    const bool number = column->Kind == 1 || column->Kind == 2;
    const bool floating = column->Kind == 2;
    m_ui->NumberPropertis->setEnabled(number);
    m_ui->ShowZero->setEnabled(number);
    m_ui->ShowZero->setChecked(number && column->ShowZero);
    for (QWidget *w : {static_cast<QWidget *>(m_ui->FloatFormat), static_cast<QWidget *>(m_ui->Label6),
                       static_cast<QWidget *>(m_ui->Precision), static_cast<QWidget *>(m_ui->Label7),
                       static_cast<QWidget *>(m_ui->Digits)})
        w->setEnabled(floating);
    for (QAbstractButton *button : m_floatFormat->buttons())
        button->setEnabled(floating);
    if (floating) {
        Select(m_floatFormat, column->FloatFormat);
        m_ui->Precision->setText(QString::number(column->Precision));
        m_ui->Digits->setText(QString::number(column->Digits));
    } else {
        // The empty fields raise nothing later, because StoreColumn reads them for kind 2 alone.
        m_ui->Precision->clear();
        m_ui->Digits->clear();
    }

    m_ui->UserDefined->setChecked(column->UserDefined);
    // A plain column: the shown value is the value itself.
    m_ui->Factor->setText(DisplayNumber(1.0, 5));
    m_ui->Offset->setText(DisplayNumber(0.0, 5));
    // Factor and offset replace the 1 and 0 above only in a floating column. A user-defined column
    // of another kind keeps 1 and 0 in its disabled fields, and StoreColumn stores those.
    if (column->UserDefined) {
        m_ui->FirstLine->setText(column->FirstLine);
        m_ui->SecondLine->setText(column->SecondLine);
        if (floating) {
            m_ui->Factor->setText(UserFloatToStrF(double(column->Factor), ffGeneral, 5, 0));
            m_ui->Offset->setText(UserFloatToStrF(double(column->Offset), ffGeneral, 5, 0));
        }
    } else {
        m_ui->FirstLine->setText(column->Lines[0].Text);
        m_ui->SecondLine->setText(column->Lines[1].Text);
    }

    // A negative DefaultUnit means there is no unit to choose, so the combo is hidden and left
    // empty.
    const bool units = column->Lines[1].DefaultUnit >= 0;
    m_ui->Label10->setVisible(units);
    m_ui->Units->setVisible(units);
    m_ui->Units->clear();
    UnitIndices.clear();
    if (units) {
        const TUnitChoices choices = FillUnitCombo(column->Lines[1]);
        m_ui->Units->addItems(choices.Texts);
        // Maps combo rows to units for UnitsChange, so it must always be replaced together with
        // the combo's items.
        UnitIndices = choices.Indices;
        m_ui->Units->setCurrentIndex(choices.Selected);
    }
    m_filling = false;
    // The flag is down by now, so this writes the check mark back to the column; it was just set
    // from there and changes nothing.
    UpdateUserDefinedControls();
    m_ui->ViewPanel->update();
    UpdateMoveButtons();
}

// Writes field by field: if Digits raises, the width and precision before it are already in the
// column. The backup still undoes them on Cancel.
void TChangeHeaderForm::StoreColumn()
{
    TListHeaderFormatCol *column = Format.GetColumn(Current);
    if (!column)
        return;
    // Smaller widths are raised to 3, so an entry of 1 or -5 stores 3.
    column->Width = qMax<qint16>(3, IntegerOf(m_ui->Width));
    // checkedId is -1 while no button is checked; that is stored as 0.
    column->TitleAlignment = quint8(qMax(0, m_titleAlignment->checkedId()));
    column->DataAlignment = quint8(qMax(0, m_dataAlignment->checkedId()));
    if (column->Kind == 1 || column->Kind == 2)
        column->ShowZero = m_ui->ShowZero->isChecked();
    if (column->Kind == 2) {
        column->FloatFormat = quint8(qMax(0, m_floatFormat->checkedId()));
        column->Precision = IntegerOf(m_ui->Precision);
        column->Digits = IntegerOf(m_ui->Digits);
    }
    column->UserDefined = m_ui->UserDefined->isChecked();
    if (column->UserDefined) {
        column->FirstLine = m_ui->FirstLine->text();
        column->SecondLine = m_ui->SecondLine->text();
        column->Factor = ReadEditValue(m_ui->Factor, PV_ANY);
        column->Offset = ReadEditValue(m_ui->Offset, PV_ANY);
    }
    // The own title may have changed, so the list entry gets its joined titles anew.
    if (QListWidgetItem *entry = m_ui->ColumnsList->item(Current))
        entry->setData(Qt::UserRole, JoinedTitles(Current));
}

void TChangeHeaderForm::UpdateUserDefinedControls()
{
    TListHeaderFormatCol *column = Format.GetColumn(Current);
    // The check mark reaches the column at once, without waiting for StoreColumn.
    if (column && !m_filling)
        column->UserDefined = m_ui->UserDefined->isChecked();
    const bool own = m_ui->UserDefined->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(m_ui->FirstLine), static_cast<QWidget *>(m_ui->Label2),
                       static_cast<QWidget *>(m_ui->SecondLine), static_cast<QWidget *>(m_ui->Label4)})
        w->setEnabled(own);
    const bool factor = own && column && column->Kind == 2;
    for (QWidget *w : {static_cast<QWidget *>(m_ui->Factor), static_cast<QWidget *>(m_ui->Label5),
                       static_cast<QWidget *>(m_ui->Offset), static_cast<QWidget *>(m_ui->Label9)})
        w->setEnabled(factor);
}

void TChangeHeaderForm::UpdateMoveButtons()
{
    // Position 0 is fixed, so nothing may move into it either. With four columns, position 1 can
    // only go down, 2 both ways, 3 only up and 0 not at all.
    m_ui->MoveUpButton->setEnabled(Current > 1);
    m_ui->MoveDownButton->setEnabled(Current != 0 && Current >= 0 && Current < Format.ColumnCount() - 1);
}

void TChangeHeaderForm::MoveColumn(int step)
{
    const int target = Current + step;
    if (Current < 1 || target < 1 || target >= Format.ColumnCount())
        return;
    // The fields belong to the column still at Current, so they are stored before the swap. A bad
    // number raises here, with nothing moved yet.
    StoreColumn();
    QListWidgetItem *from = m_ui->ColumnsList->item(Current);
    QListWidgetItem *to = m_ui->ColumnsList->item(target);
    // Visible is not set until OK, so the check marks have to travel with their columns.
    const Qt::CheckState state = from->checkState();
    from->setCheckState(to->checkState());
    to->setCheckState(state);
    Format.SwapColumns(Current, target);
    Current = target;
    m_filling = true;
    // The old and the new position: moving up from 3, step is -1 and target 2, which gives 3 and
    // 2.
    for (int p : {target - step, target}) {
        QString tagged;
        m_ui->ColumnsList->item(p)->setText(GetTitleText(*Format.GetColumn(p), 0, tagged));
        m_ui->ColumnsList->item(p)->setData(Qt::UserRole, JoinedTitles(p));
    }
    // The controls already show the moved column; only the list's selection has to follow.
    m_ui->ColumnsList->setCurrentRow(Current);
    m_filling = false;
    m_ui->ViewPanel->update();
    UpdateMoveButtons();
}

void TChangeHeaderForm::UnitsChange()
{
    TListHeaderFormatCol *column = Format.GetColumn(Current);
    if (m_filling || !column)
        return;
    // The unit is written here and not in StoreColumn, so the choice takes effect at once.
    ReadUnitCombo(column->Lines[1], UnitIndices, m_ui->Units->currentIndex());
    // In a user-defined column this field holds the user's own text, which a change of unit must
    // not overwrite.
    if (!column->UserDefined)
        m_ui->SecondLine->setText(column->Lines[1].Text);
    m_ui->ViewPanel->update();
}

void TChangeHeaderForm::OKClick()
{
    // Comes first, so that a bad number raises while the dialog is still open and nothing has been
    // written out.
    if (Current >= 0)
        StoreColumn();
    for (int p = 0; p < Format.ColumnCount(); ++p) {
        TListHeaderFormatCol *column = Format.GetColumn(p);
        const bool checked = m_ui->ColumnsList->item(p)->checkState() == Qt::Checked;
        // The mark of position 0 is never copied to Visible; clearing it brings up the message
        // instead.
        if (p > 0 && column)
            column->Visible = checked;
        else if (p == 0 && !checked)
            ShowMessageBox(this, NeedFirstColumnText(), MB_OK);
    }
    // Has to follow the loop, which puts the visibility into the layout being written.
    if (!RegistryName.isEmpty())
        WriteColumnOrder(Format, ProductKey, RegistryName);
    accept();
}

void TChangeHeaderForm::CancelClick()
{
    reject();
}

void TChangeHeaderForm::reject()
{
    // The edits went straight into the caller's layout, so the whole copy is put back. OK closes
    // through accept and does not pass here.
    Format.Assign(Backup);
    QDialog::reject();
}

void TChangeHeaderForm::HelpClick()
{
    ShowHelp(HelpContext);
}

// Runs only from eventFilter during the panel's paint event, since a QPainter may open on a widget
// only then.
void TChangeHeaderForm::ViewPanelPaint()
{
    QPainter painter(m_ui->ViewPanel);
    painter.fillRect(m_ui->ViewPanel->rect(), palette().button());
    const TListHeaderFormatCol *column = Format.GetColumn(Current);
    if (!column)
        return;
    painter.setFont(m_ui->ViewPanel->font());
    const int height = m_ui->ViewPanel->height();
    // Centres the rows vertically: a height of 40 and two rows of 16 give tops of 4 and 20, a
    // single row starts at 12.
    int top = (height - Format.TitleRows * LineHeight) / 2;
    for (int r = 0; r < Format.TitleRows && r < 2; ++r) {
        DrawMarkupText(painter, column->TitleText(r), 2, false,
                       QRect(QPoint(0, top), QPoint(m_ui->ViewPanel->width(), height)));
        top += LineHeight;
    }
}

bool TChangeHeaderForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->ViewPanel && event->type() == QEvent::Paint) {
        ViewPanelPaint();
        // Ends the event here, so that the panel's own painting does not run over the preview.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
