/*
 * Sets up the hydraulic page from its generated design, adapts it to the dialog that holds it, and
 * keeps that dialog wide enough to show it. Controls are told apart by their "Tag" property, so a
 * control that replaces another has to carry on its tag, and one that is not needed is deleted
 * rather than hidden. The width is looked after by an event filter that measures again whenever
 * the dialog, the scroll area or the page is shown or laid out anew.
 */
#include "HydraulicPage.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

#include "ui_HydraulicPage.h"

#include "core/Languages.h"
#include "widgets/FormTranslation.h"
#include "widgets/TagBinding.h"
#include "widgets/listview/ListHeader.h"

THydraulicPage::THydraulicPage(QWidget *parent, PageKind kind)
    : QWidget(parent), m_ui(std::make_unique<Ui::THydraulicPage>())
{
    m_ui->setupUi(this);
    // The resistance list's own header view is its title bar.
    TListHeader *header = m_ui->ResistsList->Header();
    // The header belongs to the list and has no entry of its own in the design, so its name and
    // tag are given here.
    header->setObjectName(QStringLiteral("ListHeader3"));
    header->setProperty("Tag", 35);
    // One translation of the page serves every dialog that places it.
    TranslateForm(Languages(), this, QStringLiteral("THydraulicPage"));
    if (kind == CircuitPage) {
        MakeCircuitLength();
    } else {
        for (QWidget *w : std::initializer_list<QWidget *>{m_ui->LengthOriginLabel, m_ui->LengthOrigin,
                                                           m_ui->LengthOriginUnit, m_ui->LengthPlusLabel,
                                                           m_ui->LengthPlus, m_ui->LengthPlusMode})
            delete w;
        // Deleting a child widget does not clear the pointers in m_ui, so they are set to null by
        // hand.
        m_ui->LengthOriginLabel = m_ui->LengthOrigin = m_ui->LengthOriginUnit = m_ui->LengthPlusLabel = nullptr;
        m_ui->LengthPlus = nullptr;
        m_ui->LengthPlusMode = nullptr;
    }
}

// Does nothing when the edit is gone or the group's layout is not a grid, as there is then no cell
// to take over.
void THydraulicPage::MakeCircuitLength()
{
    // The length is what the calculation made of the two rows above: a label
    // in the edit's place, with its name and tag.
    QLineEdit *edit = m_ui->Length;
    auto *grid = qobject_cast<QGridLayout *>(m_ui->TubeGroup->layout());
    if (!edit || !grid)
        return;
    int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
    // The cell must be read before the edit is deleted, because a deleted widget drops out of its
    // layout and its position is lost.
    grid->getItemPosition(grid->indexOf(edit), &row, &column, &rowSpan, &columnSpan);
    auto *label = new QLabel(m_ui->TubeGroup);
    label->setObjectName(QStringLiteral("Length"));
    label->setProperty("Tag", 23);
    delete edit;
    // The design's pointer is typed as an edit and cannot hold the label, which is reached by name
    // or tag instead.
    m_ui->Length = nullptr;
    grid->addWidget(label, row, column, rowSpan, columnSpan);
}

// Defined here, where the Ui class is complete, since the unique_ptr cannot delete a type that is
// only declared.
THydraulicPage::~THydraulicPage() = default;

void THydraulicPage::RemoveControls(const std::vector<int> &tags)
{
    for (const int tag : tags)
        if (QWidget *w = ControlsByTag(this, tag, 1).front())
            delete w;
}

// The tag stays unchanged, so code that fills the value by tag still reaches it. The new caption
// replaces the one the constructor's translation set.
void THydraulicPage::ShowRegisterResistance()
{
    m_ui->RadiatorsPressureLoss->setObjectName(QStringLiteral("Registerdp"));
    m_ui->RadiatorsPressureLossLabel->setObjectName(QStringLiteral("RegisterdpLabel"));
    m_ui->RadiatorsPressureLossLabel->setText(Languages().TextOrKey(QStringLiteral("IDS_REGISTERRESISTANCE")));
}

// The dialog page must already have a layout. The scroll area belongs to the dialog page and the
// new page to the scroll area, so the caller must not delete the returned pointer.
THydraulicPage *AddScrolledHydraulicPage(QWidget &dialogPage)
{
    auto *scroll = new QScrollArea(&dialogPage);
    scroll->setObjectName(QStringLiteral("HydraulicControlsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *page = new THydraulicPage(scroll);
    scroll->setWidget(page);
    dialogPage.layout()->addWidget(scroll);
    return page;
}

namespace {

class PageWidthKeeper : public QObject {
public:
    // The dialog is the parent and so deletes the keeper. The scroll area may go earlier, which
    // the guarded pointers show as null.
    PageWidthKeeper(QWidget &dialog, QScrollArea &scroll) : QObject(&dialog), m_dialog(&dialog), m_scroll(&scroll) {}

    // Works out the width the page needs and sets it as the dialog's minimum. With a page of 700,
    // a scroll bar of 17, no frame and 22 outside, that is 739; where the screen leaves only 704
    // it becomes 704 and the page scrolls sideways.
    void Fit()
    {
        QWidget *page = m_scroll ? m_scroll->widget() : nullptr;
        if (!m_dialog || !page)
            return;
        // What the dialog places beside the scroll area (its margins, the
        // frame of a tab the area is on), measured while the area is shown;
        // before that, the dialog's margins.
        if (m_scroll->isVisible() && m_dialog->isVisible())
            m_outside = m_dialog->width() - m_scroll->width();
        // Minus one means not measured yet. Once measured, the value is kept while the area is
        // hidden on another tab.
        int outside = m_outside;
        if (outside < 0) {
            const QMargins margins = m_dialog->layout() ? m_dialog->layout()->contentsMargins() : QMargins();
            outside = margins.left() + margins.right();
        }
        // The scroll bar counts even while it is hidden, so that its appearing takes no width from
        // the page.
        const int needed = page->minimumSizeHint().width() + m_scroll->verticalScrollBar()->sizeHint().width() +
                           2 * m_scroll->frameWidth() + outside;
        QScreen *screen = m_dialog->screen() ? m_dialog->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect area = screen->availableGeometry();
        // The window's frame, where it has one already.
        const int frame = m_dialog->isVisible() ? m_dialog->frameGeometry().width() - m_dialog->width() : 0;
        const int width = std::min(needed, area.width() - frame);
        if (m_dialog->minimumWidth() != width)
            m_dialog->setMinimumWidth(width);
        // The dialog is only ever widened here; a width the user made larger stays.
        if (m_dialog->width() < width)
            m_dialog->resize(width, m_dialog->height());
        // Grown past the screen's right edge: moved back in.
        if (m_dialog->isVisible()) {
            const QRect placed = m_dialog->frameGeometry();
            // With the screen ending at 1919 and the window at 1969, the dialog moves 50 to the
            // left, but not beyond the screen's left edge.
            if (placed.right() > area.right())
                m_dialog->move(std::max(area.left(), m_dialog->x() - (placed.right() - area.right())), m_dialog->y());
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool shown = event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest ||
                           (watched == m_scroll && event->type() == QEvent::Resize);
        // Setting the minimum width and resizing can send events back to this filter while Fit is
        // still running; the flag stops it from calling itself.
        if (shown && !m_fitting) {
            m_fitting = true;
            Fit();
            m_fitting = false;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_dialog;
    QPointer<QScrollArea> m_scroll;
    int m_outside = -1;
    bool m_fitting = false;
};

} // namespace

// Call it once the scroll area holds its page, as a page put in later gets no filter. The first
// fit runs at once, so a dialog not yet shown already opens at the right width.
void KeepDialogAsWideAsPage(QWidget &dialog, QScrollArea &scroll)
{
    auto *keeper = new PageWidthKeeper(dialog, scroll);
    dialog.installEventFilter(keeper);
    // A scroll area on a tab is shown, and laid out, when its tab is chosen.
    scroll.installEventFilter(keeper);
    if (scroll.widget())
        scroll.widget()->installEventFilter(keeper);
    keeper->Fit();
}
