/*
 * Two frames edit the shading of a boundary: one takes distances for its four sides as numbers,
 * the other lets the mouse paint a grid of 12 by 6 cells. Both write straight into the boundary
 * given to Setup, which must exist as long as the frame uses it, and then tell their owner through
 * a callback. The near frame writes when an edit loses the focus, the far frame during the mouse
 * stroke. Results and pictures are drawn again from the boundary.
 */
#include "CoveringFrames.h"
#include "ui_CoveringFrame.h"
#include "ui_FarCoveringFrame.h"

#include "ui/fabric/FabricFormSupport.h"
#include "model/rooms/Boundary.h"
#include "model/rooms/reports/BoundaryPictures.h"
#include "reports/MultiPicture.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "widgets/FormTranslation.h"
#include "widgets/ReadControlValue.h"
#include "storage/ProjectContext.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {

QString CoveringNumber(float value)
{
    return FabricNumberText(value, 4);
}

// The side whose values an edit holds.
int SideOfEdit(const TCoveringFrame *frame, const QLineEdit *edit)
{
    // The numbers are the indices of Boundary::Sides: 0 left, 1 right, 2 up, 3 down. Any edit not
    // matched here counts as the lower side.
    if (edit == frame->Lefts || edit == frame->Leftd)
        return 0;
    if (edit == frame->Rights || edit == frame->Rightd)
        return 1;
    if (edit == frame->Ups || edit == frame->Upd)
        return 2;
    return 3;
}

} // namespace

// --- near shading -----------------------------------------------------------

TCoveringFrame::TCoveringFrame(QWidget *parent) : QWidget(parent), m_ui(new Ui::TCoveringFrame)
{
    m_ui->setupUi(this);
    // Embedded under an instance name of its own, the frame keeps its texts
    // under its design name.
    TranslateForm(Languages(), this, QStringLiteral("TCoveringFrame"));
    Uph = m_ui->Uph;
    Upk = m_ui->Upk;
    Leftw = m_ui->Leftw;
    Leftk = m_ui->Leftk;
    Rightw = m_ui->Rightw;
    Rightk = m_ui->Rightk;
    Downh = m_ui->Downh;
    Downk = m_ui->Downk;
    Ups = m_ui->Ups;
    Upd = m_ui->Upd;
    Lefts = m_ui->Lefts;
    Leftd = m_ui->Leftd;
    Rights = m_ui->Rights;
    Rightd = m_ui->Rightd;
    Downs = m_ui->Downs;
    Downd = m_ui->Downd;
    Image1 = m_ui->Image1;
    // The s and d edits are the frame's inputs, so these eight are watched for focus changes. The
    // h (w) and k fields are display only and are not read back.
    for (QLineEdit *edit : {Ups, Upd, Lefts, Leftd, Rights, Rightd, Downs, Downd})
        edit->installEventFilter(this);
}

TCoveringFrame::~TCoveringFrame() = default;

// With bind the boundary is remembered for later reading; without it the values are shown once and
// the earlier binding stays. With full the callback and owner are replaced and the edits are
// filled as well. The picture is chosen again at the end, because the newly bound boundary may
// have another tilt.
void TCoveringFrame::Setup(Boundary *boundary, bool bind, bool full, CoveringChangedCallback callback, QWidget *owner)
{
    if (bind)
        m_boundary = boundary;
    if (full) {
        m_callback = callback;
        m_owner = owner;
    }
    ShowValues(boundary, full);
    SetCoveringType(m_side);
}

void TCoveringFrame::ShowValues(const Boundary *boundary, bool withEdits)
{
    if (!boundary)
        return;
    // The left and right sides show their h value in the fields named w. A null boundary leaves
    // all texts as they were.
    const auto &s = boundary->Sides;
    Leftw->setText(CoveringNumber(s[0].h));
    Leftk->setText(CoveringNumber(s[0].k));
    Rightw->setText(CoveringNumber(s[1].h));
    Rightk->setText(CoveringNumber(s[1].k));
    Uph->setText(CoveringNumber(s[2].h));
    Upk->setText(CoveringNumber(s[2].k));
    Downh->setText(CoveringNumber(s[3].h));
    Downk->setText(CoveringNumber(s[3].k));
    // A refresh after a calculation stops here, so that it does not overwrite what is in the
    // edits.
    if (!withEdits)
        return;
    Lefts->setText(CoveringNumber(s[0].s));
    Leftd->setText(CoveringNumber(s[0].d));
    Rights->setText(CoveringNumber(s[1].s));
    Rightd->setText(CoveringNumber(s[1].d));
    Ups->setText(CoveringNumber(s[2].s));
    Upd->setText(CoveringNumber(s[2].d));
    Downs->setText(CoveringNumber(s[3].s));
    Downd->setText(CoveringNumber(s[3].d));
}

void TCoveringFrame::Refresh()
{
    ShowValues(m_boundary, false);
}

void TCoveringFrame::ReadValues()
{
    if (m_boundary)
        ReadValuesInto(*m_boundary);
}

// The values are stored one by one, and a refused edit raises in the middle. If Downd is refused,
// the three values before it are already in the boundary and the left and right sides keep their
// old ones. A caller that needs all or nothing passes a copy. The s values may be negative, the d
// values may not.
void TCoveringFrame::ReadValuesInto(Boundary &boundary)
{
    auto &s = boundary.Sides;
    s[2].s = ReadEditValue(Ups, PV_ANY);
    s[2].d = ReadEditValue(Upd, PV_NONNEGATIVE);
    s[3].s = ReadEditValue(Downs, PV_ANY);
    s[3].d = ReadEditValue(Downd, PV_NONNEGATIVE);
    s[0].s = ReadEditValue(Lefts, PV_ANY);
    s[0].d = ReadEditValue(Leftd, PV_NONNEGATIVE);
    s[1].s = ReadEditValue(Rights, PV_ANY);
    s[1].d = ReadEditValue(Rightd, PV_NONNEGATIVE);
}

// Maps a side to the number of its picture. Sides 0 to 3 have a picture each, and for a boundary
// whose Gradient is not 90 the upper and lower sides use 4 and 5 instead: side 3 at a Gradient of
// 45 gives 5. Without a bound boundary the plain pictures are used.
void TCoveringFrame::SetCoveringType(int side)
{
    m_side = side;
    int index = side;
    if (m_boundary && m_boundary->Gradient != 90 && (side == 2 || side == 3))
        index += 2;
    // Moving between two edits of the same side does not load the picture again.
    if (index == m_shown)
        return;
    DrawPicture(index);
}

QString TCoveringFrame::ShownPicture() const
{
    return m_shown < 0 ? QString() : QStringLiteral("Covering_") + QString::number(m_shown);
}

void TCoveringFrame::DrawPicture(int index)
{
    // Noted before loading, so a picture that fails to load is not tried and reported again at
    // each focus change on the same side.
    m_shown = index;
    Image1->clear();
    // The program's picture of the side, with its dimensions h (w), k, s and
    // d; one that does not load is reported by the loader.
    TMultiPicture picture;
    if (!picture.LoadFromResource(QStringLiteral("Covering_") + QString::number(index)))
        return;
    // Before the first layout the label may have no area; its minimum size is used then.
    const QSize size = Image1->size().isEmpty() ? Image1->minimumSize() : Image1->size();
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    picture.Draw(painter, pixmap.rect());
    // The painter must be finished before the pixmap is shared with the label.
    painter.end();
    Image1->setPixmap(pixmap);
}

void TCoveringFrame::UpdEnter(QLineEdit *edit)
{
    SetCoveringType(SideOfEdit(this, edit));
}

// Leaving one edit reads all eight. After a refused value the owner is not notified and the focus
// goes back to the edit just left. A frame without owner or callback reads nothing here; its
// values are then fetched through ReadValues or ReadValuesInto.
void TCoveringFrame::UpsExit(QLineEdit *edit)
{
    if (!m_owner || !m_callback)
        return;
    try {
        ReadValues();
    } catch (const Exception &e) {
        ShowMessageBox(this, e.Message(), MB_ICONSTOP | MB_OK);
        if (edit && !edit->hasFocus())
            edit->setFocus();
        return;
    }
    m_callback(m_owner);
}

// The focus events are observed and passed on, since the edits need them for their own cursor and
// selection.
bool TCoveringFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
        if (event->type() == QEvent::FocusIn)
            UpdEnter(edit);
        else if (event->type() == QEvent::FocusOut)
            UpsExit(edit);
    }
    return QWidget::eventFilter(watched, event);
}

// --- far shading ------------------------------------------------------------

TFarCoveringFrame::TFarCoveringFrame(QWidget *parent) : QWidget(parent), m_ui(new Ui::TFarCoveringFrame)
{
    m_ui->setupUi(this);
    TranslateForm(Languages(), this, QStringLiteral("TFarCoveringFrame"));
    Covering = m_ui->Covering;
    Covering->installEventFilter(this);
    // The scales are drawn at the grid lines of the picture: labels spread by
    // a layout never meet them. The labels stay for their (translated) texts.
    const QFontMetrics metrics(font());
    for (QLabel *label : {m_ui->Scale90, m_ui->Scale60, m_ui->Scale30, m_ui->Scale0})
        label->hide();
    // The scale is one text line taller than the picture, and both are centred vertically. That
    // leaves half a line above and below, for example 8 pixels each at a text height of 16, so the
    // first and last texts fit centred on the picture's edges.
    m_ui->RightScale->setFixedSize(metrics.horizontalAdvance(QStringLiteral("90°")) + 8,
                                   Covering->minimumHeight() + metrics.height());
    m_ui->RightScale->installEventFilter(this);
    m_ui->hl20->setAlignment(Covering, Qt::AlignVCenter);
    // Room for half an azimuth text left of the picture, so that the first
    // one is centred on its line too.
    m_ui->hl20->setContentsMargins((metrics.horizontalAdvance(QStringLiteral("90°")) + 1) / 2, 0, 0, 0);
    m_ui->hl20->addStretch();
    m_ui->BottomScale->setMinimumSize(Covering->minimumWidth() + metrics.horizontalAdvance(QStringLiteral("90°")),
                                      metrics.height() + 2);
    m_ui->BottomScale->installEventFilter(this);
    m_ui->vl18->setSpacing(2);
    // The stretches take up spare space, so the picture and its scales stay next to each other
    // when the frame grows.
    m_ui->vl18->addStretch();
}

// Gives each scale text with its anchor point in the frame's coordinates. The four right texts
// divide the height in thirds: with 97 pixels they lie 0, 32, 64 and 97 below the top edge.
QList<TFarCoveringFrame::ScaleText> TFarCoveringFrame::ScaleTexts() const
{
    QList<ScaleText> texts;
    const QRect picture(Covering->mapTo(this, QPoint(0, 0)), Covering->size());
    const QLabel *right[] = {m_ui->Scale90, m_ui->Scale60, m_ui->Scale30, m_ui->Scale0};
    for (int k = 0; k < 4; ++k)
        texts.append({right[k]->text(), QPoint(picture.right() + 1, picture.top() + k * picture.height() / 3), true});
    // The number of bottom texts comes from the translated label, which must separate them by
    // spaces. They spread over one gap fewer than there are texts: seven on 201 pixels lie at 0,
    // 33, 67, 100, 134, 167 and 201. The lower limit of 1 avoids dividing by zero for a single
    // text.
    const QStringList bottom = m_ui->BottomScale->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < bottom.size(); ++i)
        texts.append({bottom[i],
                      QPoint(picture.left() + int(i) * picture.width() / int(std::max<qsizetype>(1, bottom.size() - 1)),
                             picture.bottom() + 1),
                      false});
    return texts;
}

QRect TFarCoveringFrame::ScaleTextRect(const ScaleText &text) const
{
    const QFontMetrics metrics(font());
    const int width = metrics.horizontalAdvance(text.Text);
    const int height = metrics.height();
    if (text.Right) {
        const QRect scale(m_ui->RightScale->mapTo(this, QPoint(0, 0)), m_ui->RightScale->size());
        return QRect(scale.left() + 2, text.Anchor.y() - height / 2, width, height);
    }
    // The bottom scale starts under the picture's edge, so its first and last
    // texts stay whole.
    const QRect bottom(m_ui->BottomScale->mapTo(this, QPoint(0, 0)), m_ui->BottomScale->size());
    QRect rect(text.Anchor.x() - width / 2, bottom.top() + 1, width, height);
    // A text that would begin left of the scale is moved right, as the widget would clip it.
    if (rect.left() < bottom.left())
        rect.moveLeft(bottom.left());
    return rect;
}

void TFarCoveringFrame::PaintScale(QWidget *scale, bool right)
{
    QPainter painter(scale);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // The text rectangles are in frame coordinates while the painter works in those of the scale.
    // With the scale at (210, 5), a text at (212, 20) is drawn at (2, 15).
    const QPoint origin = scale->mapTo(this, QPoint(0, 0));
    for (const ScaleText &text : ScaleTexts())
        if (text.Right == right)
            painter.drawText(ScaleTextRect(text).translated(-origin), Qt::AlignCenter, text.Text);
}

TFarCoveringFrame::~TFarCoveringFrame() = default;

// Only stores its arguments; the picture appears with the next ShowValues.
void TFarCoveringFrame::Setup(Boundary *boundary, CoveringChangedCallback callback, QWidget *owner)
{
    m_boundary = boundary;
    m_callback = callback;
    m_owner = owner;
}

void TFarCoveringFrame::ShowValues()
{
    if (!m_boundary)
        return;
    QImage image(Covering->size().isEmpty() ? QSize(201, 97) : Covering->size(), QImage::Format_RGB32);
    DrawCovering(*m_boundary, image, CurrentProjectContext().ProjektOptions);
    Covering->setPixmap(QPixmap::fromImage(image));
}

// The button decides what the whole stroke does until the release: left sets cells, right clears
// them, and other buttons do nothing. Painting needs a bound boundary with a Gradient of 90.
void TFarCoveringFrame::CoveringMouseDown(Qt::MouseButton button, int x, int y)
{
    m_mode = button == Qt::LeftButton ? Set : button == Qt::RightButton ? Clear : None;
    if (m_mode != None && m_boundary && m_boundary->Gradient == 90)
        PaintCell(x, y);
}

void TFarCoveringFrame::CoveringMouseMove(int x, int y)
{
    if (m_mode != None && m_boundary && m_boundary->Gradient == 90)
        PaintCell(x, y);
}

void TFarCoveringFrame::CoveringMouseUp()
{
    m_mode = None;
}

// Turns a pixel into a cell, writes its bit, redraws and notifies the owner. On a picture of 201
// by 97 the point (100, 50) gives column 1200 / 201 = 5 and row 300 / 97 = 3. The callers have
// checked the boundary for null.
void TFarCoveringFrame::PaintCell(int x, int y)
{
    const int width = Covering->width();
    const int height = Covering->height();
    // While a button is held, moves outside the picture arrive too. Negative positions need this
    // test of their own, because integer division rounds towards zero and would turn -5 into
    // column 0.
    if (width <= 0 || height <= 0 || x < 0 || y < 0)
        return;
    const int column = x * 12 / width;
    const int row = y * 6 / height;
    if (column < 0 || column > 11 || row < 0 || row > 5)
        return;
    m_boundary->SetCoveringBit(column, row, m_mode == Set);
    ShowValues();
    if (m_owner && m_callback)
        m_callback(m_owner);
}

bool TFarCoveringFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && (watched == m_ui->RightScale || watched == m_ui->BottomScale)) {
        PaintScale(static_cast<QWidget *>(watched), watched == m_ui->RightScale);
        // Handling the paint event here keeps the scale labels from drawing their own text over
        // the placed ones.
        return true;
    }
    if (watched == Covering) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            CoveringMouseDown(mouse->button(), int(mouse->position().x()), int(mouse->position().y()));
            return true;
        }
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            CoveringMouseMove(int(mouse->position().x()), int(mouse->position().y()));
            return true;
        }
        case QEvent::MouseButtonRelease:
            CoveringMouseUp();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
