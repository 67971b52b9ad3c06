/*
 * Runs the part common to the gain dialogs: the list of groups, the selection, the strip of hours
 * and the closing. The records are reached only through the virtual methods of the derived class,
 * whose constructor therefore has to call Setup once its widgets exist. m_current is the group
 * shown in the fields; on a row change it still names the old group until StoreCurrent has saved
 * it and SelectCurrent moves on. List items are mere placeholders: the delegate has DrawRow paint
 * from the record of the same index, so each change of a record needs a repaint of the list.
 */
#include "ModifyInternalPowerForm.h"

#include "core/Messages.h"
#include "core/ProgramState.h"
#include "storage/ProgramOptions.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

constexpr int DefaultRowHeight = 16;

// Rows of fixed height, drawn by the dialog.
class GainRowDelegate : public QStyledItemDelegate {
public:
    // The form is both the parent, which deletes the delegate, and the painter of the rows.
    GainRowDelegate(TModifyInternalPowerForm *form, int rowHeight)
        : QStyledItemDelegate(form), m_form(form), m_rowHeight(rowHeight)
    {
    }
    void SetRowHeight(int height) { m_rowHeight = height; }
    int RowHeight() const { return m_rowHeight; }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        m_form->DrawRow(*painter, option.rect, index.row());
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return {option.rect.width(), m_rowHeight};
    }

private:
    TModifyInternalPowerForm *m_form;
    int m_rowHeight;
};

// Columns follow the caption labels of the form, so moving a label moves its column; a missing
// label counts as position 0.
int LeftOf(const QWidget *form, const char *name)
{
    const auto *label = form->findChild<QLabel *>(QLatin1String(name));
    return label ? label->x() : 0;
}

} // namespace

void DrawHours(QPainter &painter, const InternalPower &gain, int x0, int y0, int width, int bottom)
{
    const int cw = width / InternalPower::Hours;
    painter.save();
    painter.setPen(Qt::black);
    for (int h = 0; h < InternalPower::Hours; ++h) {
        // Computed from the full width for each hour, so that rounding does not add up: at width
        // 250 cw is 10, and hour 23 starts at 239 instead of 230.
        const int left = x0 + width * h / InternalPower::Hours;
        const QRect cell(QPoint(left + 1, y0 + 2), QPoint(left + cw - 2, bottom - 3));
        painter.setBrush(gain.IsWorkingHour(h) ? Qt::red : Qt::white);
        painter.drawRect(cell);
    }
    painter.restore();
}

namespace {

// A type of its own gives the picker its own slot in the program state, which is selected by type.
struct LightingFactorPickerSlot {
    LightingFactorPicker Value;
};

} // namespace

LightingFactorPicker &LightingFactorPickerHook()
{
    return Program().Slot<LightingFactorPickerSlot>().Value;
}

TModifyInternalPowerForm::TModifyInternalPowerForm(QWidget *owner, qint32 helpContext)
    : TKVDialog(owner, helpContext)
{
}

TModifyInternalPowerForm::~TModifyInternalPowerForm() = default;

void TModifyInternalPowerForm::Setup()
{
    ItemList = findChild<QListWidget *>(QStringLiteral("ItemList"));
    Working = findChild<QLabel *>(QStringLiteral("Working"));
    AddButton = findChild<QPushButton *>(QStringLiteral("AddButton"));
    DeleteButton = findChild<QPushButton *>(QStringLiteral("DeleteButton"));
    OK = findChild<QPushButton *>(QStringLiteral("OK"));
    Cancel = findChild<QPushButton *>(QStringLiteral("Cancel"));
    Q_ASSERT(ItemList && Working && AddButton && DeleteButton && OK && Cancel);
    setFixedSize(size());
    FinishForm();

    ItemList->setItemDelegate(new GainRowDelegate(this, DefaultRowHeight));
    ItemList->setUniformItemSizes(true);
    ItemList->setSelectionMode(QAbstractItemView::SingleSelection);
    Working->setPixmap(QPixmap(Working->size()));
    Working->installEventFilter(this);

    // Row changes made by the code itself run under m_selecting and do not go through the storing
    // in ItemListClick.
    connect(ItemList, &QListWidget::currentRowChanged, this, [this] {
        if (!m_selecting)
            ItemListClick();
    });
    connect(AddButton, &QPushButton::clicked, this, [this] { Guarded(this, [this] { AddGroup(); }); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteGroup(); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // One item per record keeps row numbers equal to record indexes, which AddGroup and
    // DeleteGroup must preserve.
    for (int i = 0; i < ItemCount(); ++i)
        ItemList->addItem(QStringLiteral("1"));
    if (ItemCount() > 0) {
        SelectRow(0);
        SelectCurrent();
        UpdateButtons();
    } else {
        // An empty list opens with one new group; it reaches the room only through OK.
        AddGroup();
    }
}

void TModifyInternalPowerForm::StoreOnLeave(const QList<QWidget *> &fields)
{
    for (QWidget *field : fields) {
        m_leaveFields.append(field);
        field->installEventFilter(this);
    }
}

void TModifyInternalPowerForm::SelectRow(int row)
{
    // Without the flag the signal would store the fields into m_current, which after a deletion
    // may already be the neighbour of the deleted group.
    m_selecting = true;
    ItemList->setCurrentRow(row);
    m_selecting = false;
}

void TModifyInternalPowerForm::StoreCurrent()
{
    if (m_current >= 0 && m_current < ItemCount()) {
        StoreItem(m_current);
        ItemList->viewport()->update();
    }
}

void TModifyInternalPowerForm::SelectCurrent()
{
    // An empty list gives row -1, which becomes "no group": StoreCurrent and PaintAt then do
    // nothing.
    m_current = ItemList->currentRow();
    if (m_current >= ItemCount())
        m_current = -1;
    if (m_current >= 0) {
        LoadItem(m_current);
        DrawStrip();
    }
}

void TModifyInternalPowerForm::UpdateButtons()
{
    DeleteButton->setEnabled(ItemList->currentRow() >= 0);
}

void TModifyInternalPowerForm::AddGroup()
{
    // The record comes before the row, because SelectCurrent accepts only an index below
    // ItemCount.
    AppendItem();
    ItemList->addItem(QStringLiteral("1"));
    SelectRow(ItemList->count() - 1);
    SelectCurrent();
    UpdateButtons();
}

void TModifyInternalPowerForm::DeleteGroup()
{
    const int i = ItemList->currentRow();
    if (i < 0)
        return;
    // The fields are not stored first, as they belong to the group being removed.
    DeleteItem(i);
    m_selecting = true;
    // takeItem hands the item over to the caller, and may change the current row, hence the flag.
    delete ItemList->takeItem(i);
    m_selecting = false;
    // The following group moves up into the selection, or the previous one when the last was
    // deleted: of three rows, deleting row 1 selects 1 and deleting row 2 selects 1. Deleting the
    // only row gives -1.
    SelectRow(ItemList->count() > i ? i : i - 1);
    SelectCurrent();
    UpdateButtons();
}

void TModifyInternalPowerForm::ItemListClick()
{
    Guarded(this, [this] {
        // If this throws, SelectCurrent is skipped, so the fields and m_current stay with the
        // group that could not be stored.
        StoreCurrent();
        SelectCurrent();
        UpdateButtons();
    });
}

void TModifyInternalPowerForm::OKClick()
{
    try {
        StoreCurrent();
    } catch (const Exception &e) {
        ShowMessageBox(this, e.Text(), MB_ICONSTOP | MB_OK);
        // The dialog stays open and the room's list is untouched, since WriteBack comes only after
        // a successful store.
        return;
    }
    WriteBack();
    accept();
}

int TModifyInternalPowerForm::HourAt(int x) const
{
    const int width = Working->width();
    if (width <= 0)
        return -1;
    // At width 240, x 35 gives hour 3 and x 240 gives 24, hence -1. Because of the truncation x -5
    // still counts as hour 0, and -10 is the first to the left that does not.
    const int h = x * InternalPower::Hours / width; // truncates toward zero
    return h >= 0 && h < InternalPower::Hours ? h : -1;
}

void TModifyInternalPowerForm::PaintAt(int x)
{
    InternalPower *gain = GetItem(m_current);
    if (!gain || m_paintMode == PaintNone)
        return;
    const int h = HourAt(x);
    if (h < 0)
        return;
    // The pointer reports only some of the positions it crosses: every hour
    // between the last one painted and this one was passed over too.
    const int from = m_lastPaintedHour < 0 ? h : m_lastPaintedHour;
    // Works in both directions: from hour 5 to 9 or from 9 to 5 all five are set. Outside the
    // strip the last hour is kept, so a drag that returns fills the gap.
    for (int k = std::min(from, h); k <= std::max(from, h); ++k)
        gain->SetWorkingHour(k, m_paintMode == PaintOn);
    m_lastPaintedHour = h;
    DrawStrip();
    ItemList->viewport()->update();
}

void TModifyInternalPowerForm::DrawStrip()
{
    const InternalPower *gain = GetItem(m_current);
    if (!gain)
        return;
    QPixmap picture(Working->size());
    picture.fill(palette().color(QPalette::Window));
    QPainter painter(&picture);
    DrawHours(painter, *gain, 0, 0, picture.width(), picture.height());
    // The painter must be finished before the pixmap it draws on is handed to the label.
    painter.end();
    Working->setPixmap(picture);
}

void TModifyInternalPowerForm::DrawRow(QPainter &painter, const QRect &rect, int index)
{
    static const char *const captions[] = {"Label1", "Label2", "Label16"};
    const QStringList texts = ColumnTexts(index);
    const int first = LeftOf(this, "Label1");
    int x = 0;
    for (int c = 0; c < texts.size() && c < 3; ++c) {
        const int left = rect.left() + x + (c == 0 ? 2 : 0);
        const bool last = c + 1 >= texts.size() || c + 1 >= 3;
        // The last column ends at Label3, the others at the next caption. With captions at 10 and
        // 60 and Label3 at 200, two texts get widths 48 and 138.
        const int next = last ? LeftOf(this, "Label3") : LeftOf(this, captions[c + 1]);
        const int here = LeftOf(this, captions[c]);
        painter.drawText(QRect(left, rect.top(), next - here - 2, rect.height()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, texts[c]);
        x += next - here;
    }
    x = LeftOf(this, "Label3") - first;
    // The hour cells are scaled to the captions: a distance of 200 gives w 240, so 10 per hour,
    // and w / 48 shifts them left by half a cell, 5.
    const int w = (LeftOf(this, "Label14") - LeftOf(this, "Label4")) * 24 / 20;
    if (const InternalPower *gain = GetItem(index))
        DrawHours(painter, *gain, rect.left() + x - w / 48, rect.top(), w, rect.bottom() + 1);
}

bool TModifyInternalPowerForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Working) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            m_paintMode = mouse->button() == Qt::LeftButton    ? PaintOn
                          : mouse->button() == Qt::RightButton ? PaintOff
                                                               : PaintNone;
            // A new press starts afresh; otherwise PaintAt would join it to the end of the
            // previous drag.
            m_lastPaintedHour = -1;
            PaintAt(int(mouse->position().x()));
            return true;
        }
        case QEvent::MouseMove:
            PaintAt(int(static_cast<QMouseEvent *>(event)->position().x()));
            return true;
        case QEvent::MouseButtonRelease:
            m_paintMode = PaintNone;
            return true;
        default:
            break;
        }
    } else if (event->type() == QEvent::FocusOut && m_leaveFields.contains(qobject_cast<QWidget *>(watched))) {
        // Opening a popup, such as a combo box list, is not the end of editing and stores nothing.
        // The event still goes on to the field through the base class.
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            Guarded(this, [this] { StoreCurrent(); });
    }
    return TKVDialog::eventFilter(watched, event);
}

void TModifyInternalPowerForm::done(int result)
{
    // Cancel arrives here through reject; a refused confirmation leaves the dialog open.
    if (result != QDialog::Accepted && !ConfirmDialogCancel())
        return;
    TKVDialog::done(result);
}

void TModifyInternalPowerForm::showEvent(QShowEvent *event)
{
    TKVDialog::showEvent(event);
    const float scale = GetFontScale();
    if (scale == 1.0f)
        return;
    if (auto *delegate = dynamic_cast<GainRowDelegate *>(ItemList->itemDelegate())) {
        // At scale 1.25 the rows become 20 high. The layout must be redone, as the view has
        // already measured them.
        delegate->SetRowHeight(int(DefaultRowHeight * scale));
        ItemList->doItemsLayout();
    }
    SelectCurrent();
}
