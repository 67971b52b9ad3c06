/*
 * Draws the cells of a network graph layout on the window, printed pages, PDF pages and exported
 * pictures. DrawCell works out a cell's figure once, with y running downwards, and draws it
 * through a Surface that wraps either a QPainter or a PDF page. The public functions pick the
 * surface and a CellStyle and leave the rest to it, while ExportGraph runs through the whole
 * layout on an SVG or PNG painter. Cells share the surface's pen, so DrawCell reads its colour on
 * the way in and puts it back on the way out. Drawing on the window also stores the cell's Width,
 * which the focus frame needs.
 */
#include "NetworkGraphPainter.h"

#include "core/ColorTags.h"
#include "core/StringOptions.h"
#include "core/TextHelpers.h"
#include "widgets/ControlHelpers.h"
#include "reports/ReportPage.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>
#include <limits>

namespace {

// The option a cell's data text can carry; in the window it makes that text bold.
const QString AutoOption = QStringLiteral("auto");

// A page window that holds every cell: the window and the export draw
// whole cells.
constexpr TGraphPageWindow WholeGraph{std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::min() / 2,
                                      std::numeric_limits<int>::max() / 2, std::numeric_limits<int>::max() / 2};

// What differs between the outputs.
struct CellStyle {
    bool window = false;  // red marking, bold, colour tags applied, Width set
    bool printed = false; // the printed data mode
    bool dot = true;
    bool clipNames = true;
    int criticalWidth = 3;
    // PDF texts are placed by their baselines: names and captions one line
    // below the window's text top, data texts half a line.
    bool baselines = false;
};

// The primitives one output offers; texts are placed by their top.
class Surface {
public:
    virtual ~Surface() = default;
    virtual void Dot(int x, int y, int radius) = 0;
    virtual void SetPen(int width, const QColor &colour) = 0;
    virtual int PenWidth() const = 0;
    virtual QColor PenColour() const = 0;
    virtual void Polyline(std::initializer_list<QPoint> points) = 0;
    virtual void Text(int x, int y, const QString &text, const QRect *clip, bool bold, const QColor &colour) = 0;
    virtual int TextWidth(const QString &text) = 0;
};

// Dot and Text leave the painter's pen, brush and font as they found them, while SetPen changes
// the pen for the calls that follow.
class PainterSurface : public Surface {
public:
    explicit PainterSurface(QPainter &p) : m_p(p) {}
    void Dot(int x, int y, int r) override
    {
        // DrawCell asks for the pen's colour after the dot is drawn, so the dot's own pen and
        // brush must not stay behind.
        const QBrush old = m_p.brush();
        const QPen pen = m_p.pen();
        m_p.setBrush(Qt::black);
        m_p.setPen(QPen(Qt::black, 1));
        // The rectangle is centred on the point: radius 3 at (10, 10) gives a square from 7, 6
        // wide.
        m_p.drawEllipse(QRect(x - r, y - r, 2 * r, 2 * r));
        m_p.setBrush(old);
        m_p.setPen(pen);
    }
    void SetPen(int width, const QColor &colour) override
    {
        QPen pen(colour, width);
        // Qt's default square cap would lengthen a line by half its width at both ends; a flat cap
        // stops it at the given point.
        pen.setCapStyle(Qt::FlatCap);
        m_p.setPen(pen);
    }
    int PenWidth() const override { return std::max(1, m_p.pen().width()); }
    QColor PenColour() const override { return m_p.pen().color(); }
    void Polyline(std::initializer_list<QPoint> points) override
    {
        m_p.drawPolyline(points.begin(), int(points.size()));
    }
    void Text(int x, int y, const QString &text, const QRect *clip, bool bold, const QColor &colour) override
    {
        if (text.isEmpty())
            return;
        const QPen pen = m_p.pen();
        QFont font = m_p.font();
        // The old font goes back at the end, otherwise a bold data text would also widen what
        // TextWidth measures next.
        const QFont old = font;
        font.setBold(bold);
        m_p.setFont(font);
        m_p.setPen(colour);
        const int height = m_p.fontMetrics().height();
        if (clip) {
            // A text wider than its place ends in an ellipsis rather than
            // being cut off in the middle of a letter.
            const int room = clip->right() + 1 - x;
            // With x 2 and a clip 58 wide from 2, right() is 59, so the room is 59 + 1 - 2 = 58.
            const QString shown = m_p.fontMetrics().horizontalAdvance(text) > room
                                      ? m_p.fontMetrics().elidedText(text, Qt::ElideRight, room)
                                      : text;
            // save and restore confine the clip to this text, and intersecting keeps a clip the
            // painter already had.
            m_p.save();
            m_p.setClipRect(*clip, Qt::IntersectClip);
            m_p.drawText(QRect(x, y, std::numeric_limits<short>::max(), height), Qt::AlignLeft | Qt::AlignTop, shown);
            m_p.restore();
        } else {
            m_p.drawText(QRect(x, y, std::numeric_limits<short>::max(), height),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
        }
        m_p.setFont(old);
        m_p.setPen(pen);
    }
    int TextWidth(const QString &text) override { return m_p.fontMetrics().horizontalAdvance(text); }

private:
    QPainter &m_p;
};

// A PDF page: the frame's text and line calls, with the graph's own line
// widths and the filled dots drawn through the page's handle.
class PdfSurface : public Surface {
public:
    explicit PdfSurface(TPdfPage &page, int pageHeight) : m_page(page), m_height(pageHeight) {}
    // PDF pages count y from the foot, so y is turned round here and in the other calls: on a page
    // 800 high, y 100 becomes 700.
    void Dot(int x, int y, int r) override
    {
        HPDF_Page p = m_page.Handle();
        // This width stays on the page, which does no harm because Polyline sets its own before
        // drawing.
        HPDF_Page_SetLineWidth(p, 1);
        HPDF_Page_SetRGBFill(p, 0, 0, 0);
        HPDF_Page_Circle(p, HPDF_REAL(x), HPDF_REAL(m_height - y), HPDF_REAL(r));
        HPDF_Page_ClosePathFillStroke(p);
    }
    // The width is only remembered until the next Polyline; the colour is dropped, since PenColour
    // reports black for this output.
    void SetPen(int width, const QColor &) override { m_width = width; }
    int PenWidth() const override { return m_width; }
    QColor PenColour() const override { return Qt::black; }
    void Polyline(std::initializer_list<QPoint> points) override
    {
        HPDF_Page p = m_page.Handle();
        // The width has to be set before MoveTo, because libharu does not accept it once a path
        // has been started.
        HPDF_Page_SetLineWidth(p, HPDF_REAL(m_width));
        bool first = true;
        for (const QPoint &pt : points) {
            if (first)
                HPDF_Page_MoveTo(p, HPDF_REAL(pt.x()), HPDF_REAL(m_height - pt.y()));
            else
                HPDF_Page_LineTo(p, HPDF_REAL(pt.x()), HPDF_REAL(m_height - pt.y()));
            first = false;
        }
        HPDF_Page_Stroke(p);
    }
    // y is the text's baseline here.
    void Text(int x, int y, const QString &text, const QRect *, bool, const QColor &) override
    {
        if (text.isEmpty())
            return;
        HPDF_Page p = m_page.Handle();
        // The bytes need a name of their own so that the pointer given to HPDF_Page_TextOut stays
        // valid during the call.
        const QByteArray bytes = text.toUtf8();
        HPDF_Page_BeginText(p);
        HPDF_Page_TextOut(p, HPDF_REAL(x), HPDF_REAL(m_height - y), bytes.constData());
        HPDF_Page_EndText(p);
    }
    int TextWidth(const QString &text) override { return m_page.TextWidth(text); }

private:
    TPdfPage &m_page;
    int m_height;
    int m_width = 1;
};

// The one figure of a cell, for every output.
bool DrawCell(Surface &s, const TNetworkViewInfo &layout, const TNetworkTreeViewItem &cell, const TGraphMetrics &m,
              int offX, int offY, const TGraphPageWindow &window, const CellStyle &style, qint16 *width)
{
    // False tells the caller that the cell put nothing on this page.
    if (!CellDrawsOnPage(cell, window))
        return false;
    const int px = offX + cell.x * m.W;
    const int py = offY + cell.y * m.H;
    const int h = m.textHeight;
    const QColor black(Qt::black);
    // A cell with y equal to y0 starts in its own row and shows its point's dot and name. Any
    // other cell branches off from row y0 and begins with a vertical line instead.
    if (cell.y == cell.y0) {
        if (style.dot)
            s.Dot(px + m.nx, py + m.ny, m.radius);
        const QRect clip(px + 2, py, m.W - 2, h);
        s.Text(px + 2, style.baselines ? py + h : py, layout.GetPointName(cell.PointIndex),
               style.clipNames ? &clip : nullptr, false, black);
    }
    const QColor oldColour = s.PenColour();
    int penWidth = cell.IsOnCriticalPath(layout) ? style.criticalWidth : 1;
    QColor colour = oldColour;
    if (style.window && ((layout.ColourOptimised() && cell.IsOptimised(layout)) ||
                         (layout.ColourReduced() && cell.IsReduced(layout)))) {
        colour = Qt::red;
        // The marking is at least 2 wide but does not thin the critical circuit, which stays at 3
        // in the window.
        penWidth = std::max(penWidth, 2);
    }
    s.SetPen(penWidth, colour);
    // Starts from the column width; a consumer's caption may widen it below. Outputs that must not
    // change the cell pass null.
    if (width)
        *width = qint16(m.W);
    // A section runs on to the node position of the next column: with nx 5 and W 60 it goes from 5
    // to 65. A consumer's line stops at ax, where its arrow is drawn.
    const int e = cell.IsConsumer() ? m.ax : m.nx + m.W;
    const bool rowInWindow = window.top <= cell.y && cell.y < window.bottom;
    const int lineX = px + m.nx;
    if (cell.y == cell.y0) {
        s.Polyline({QPoint(lineX, py + m.ny), QPoint(px + e, py + m.ny)});
    } else {
        // When row y0 lies above the page, the line enters at the page's top edge. With H 40, ny
        // 12 and a window from row 10, a cell going from row 4 to row 13 starts at offY + 400 and
        // turns at offY + 532. WholeGraph cuts nothing, so its huge bounds are never multiplied.
        const int fromY = cell.y0 < window.top ? offY + window.top * m.H : offY + cell.y0 * m.H + m.ny;
        const int toY = offY + std::min<int>(cell.y, window.bottom) * m.H + m.ny;
        // Only a page that holds the cell's own row gets the turn and the horizontal part; the
        // others show the vertical line passing through.
        if (rowInWindow)
            s.Polyline({QPoint(lineX, fromY), QPoint(lineX, toY), QPoint(px + e, py + m.ny)});
        else
            s.Polyline({QPoint(lineX, fromY), QPoint(lineX, toY)});
    }
    // Texts and arrow belong to the cell's own row, so a line spread over several pages is
    // labelled just once.
    if (rowInWindow) {
        TStringOptionsClass options;
        QString text = cell.IsConsumer() ? layout.GetConsumerText(cell.ItemIndex, style.printed, options)
                                         : layout.GetSectionText(cell.ItemIndex, style.printed, options);
        QColor textColour = black;
        // The options are filled while the text is fetched, so this test has to come after that
        // call.
        const bool bold = style.window && options.HasOption(AutoOption);
        // The window turns a colour tag into textColour; the other outputs drop the tag, which
        // would otherwise be printed as part of the text.
        if (style.window)
            text = ApplyColorPrefix(text, textColour);
        else
            text = StripColorPrefix(text);
        if (cell.IsConsumer()) {
            // The arrow's two strokes leave the line's end at ax and go half a text height to the
            // right, up and down; the caption starts a full text height after ax and so clears
            // them.
            const int half = h / 2;
            s.Polyline({QPoint(px + m.ax + half, py + m.ny - half), QPoint(px + m.ax, py + m.ny),
                        QPoint(px + m.ax + half, py + m.ny + half)});
            const QString caption = layout.GetConsumerCaption(cell.ItemIndex);
            s.Text(px + m.ax + h, style.baselines ? py + m.ny + half : py + m.ny - half, caption, nullptr, false,
                   black);
            // With ax 50, h 16 and a caption 120 wide the cell becomes 50 + 16 + 120 + 2 = 188
            // wide. The upper limit keeps a very long caption from wrapping round in the qint16.
            // ConsumerCaptionRight uses the same sum, so change both together.
            if (width)
                *width = qint16(std::min(int(std::numeric_limits<qint16>::max()),
                                         std::max(int(*width), m.ax + h + s.TextWidth(caption) + 2)));
            s.Text(px + m.tx, style.baselines ? py + m.ty + half : py + m.ty, text, nullptr, bold, textColour);
        } else {
            // A section's text must end at its cell's right edge, as the next column follows
            // there; a consumer's text above has no such limit.
            const QRect clip(px + m.tx, py + m.ty, m.W - m.tx, h);
            s.Text(px + m.tx, style.baselines ? py + m.ty + h / 2 : py + m.ty, text, style.clipNames ? &clip : nullptr,
                   bold, textColour);
        }
    }
    // Without this the red of a marked cell would be taken as the old colour by the next one.
    s.SetPen(1, oldColour);
    return true;
}

} // namespace

// The cell is not const because DrawCell writes its Width. The focus frame comes second since it
// is as wide as that fresh value.
void DrawGraphCell(QPainter &painter, TNetworkViewInfo &layout, TNetworkTreeViewItem &cell, bool selected)
{
    PainterSurface s(painter);
    CellStyle style;
    style.window = true;
    DrawCell(s, layout, cell, layout.ScreenMetrics(), 0, 0, WholeGraph, style, &cell.Width);
    if (selected)
        DrawGraphFocus(painter, layout, cell);
}

void DrawGraphFocus(QPainter &painter, const TNetworkViewInfo &layout, const TNetworkTreeViewItem &cell)
{
    const TGraphMetrics &m = layout.ScreenMetrics();
    painter.save();
    QPen pen(Qt::black, 1, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A 1 wide pen covers one pixel more than the rectangle's size, hence the subtraction: a cell
    // 100 wide gets a rectangle of 99 and the frame stays inside it. A Width of 0, not yet drawn,
    // counts as 1.
    painter.drawRect(QRect(cell.x * m.W, cell.y * m.H, std::max<int>(cell.Width, 1) - 1, m.H - 1));
    painter.restore();
}

bool DrawGraphCellOnPage(QPainter &painter, const TNetworkViewInfo &layout, const TNetworkTreeViewItem &cell,
                         const TGraphMetrics &m, int offX, int offY, const TGraphPageWindow &window)
{
    PainterSurface s(painter);
    CellStyle style;
    style.printed = true;
    return DrawCell(s, layout, cell, m, offX, offY, window, style, nullptr);
}

// Offsets and window are the same kind as for a printed page, counted from the page's top;
// PdfSurface alone turns y round with pageHeight.
bool DrawGraphCellOnPdfPage(TPdfPage &page, int pageHeight, const TNetworkViewInfo &layout,
                            const TNetworkTreeViewItem &cell, const TGraphMetrics &m, int offX, int offY,
                            const TGraphPageWindow &window)
{
    PdfSurface s(page, pageHeight);
    CellStyle style;
    style.printed = true;
    style.criticalWidth = 2;
    style.clipNames = false;
    style.baselines = true;
    return DrawCell(s, layout, cell, m, offX, offY, window, style, nullptr);
}

// No Width is handed over, so an export leaves the widths the window uses untouched.
void DrawGraphCellForExport(QPainter &painter, const TNetworkViewInfo &layout, const TNetworkTreeViewItem &cell)
{
    PainterSurface s(painter);
    CellStyle style;
    style.dot = false;
    style.clipNames = false;
    DrawCell(s, layout, cell, layout.ScreenMetrics(), 0, 0, WholeGraph, style, nullptr);
}

// Meant for consumer cells, as ItemIndex is looked up among the consumers. Column 3 with W 100, ax
// 50, text height 16 and a caption 120 wide gives 300 + 50 + 16 + 120 + 2 = 488.
int ConsumerCaptionRight(const TNetworkViewInfo &layout, const TNetworkTreeViewItem &cell, const QFontMetrics &metrics)
{
    const TGraphMetrics &m = layout.ScreenMetrics();
    return cell.x * m.W + m.ax + m.textHeight + metrics.horizontalAdvance(layout.GetConsumerCaption(cell.ItemIndex)) + 2;
}

QSize GraphImageSize(const TNetworkViewInfo &layout, const QFont &font)
{
    const TGraphMetrics &m = layout.ScreenMetrics();
    // A consumer's caption runs on to the right of its row: the image holds
    // it whole.
    const QFontMetrics metrics(font);
    // Four columns of 100 give 500 to start with, and the captions can only raise that.
    int width = (layout.GetColumnCount() + 1) * m.W;
    for (int i = 0; i < layout.GetCellCount(); ++i)
        if (const TNetworkTreeViewItem &cell = layout.GetCell(i); cell.IsConsumer())
            width = std::max(width, ConsumerCaptionRight(layout, cell, metrics));
    return {width, layout.GetRowCount() * m.H};
}

bool ExportGraph(const TNetworkViewInfo &layout, const QString &fileName, QString &error)
{
    error.clear();
    if (!CheckNotProjectFileName(fileName)) {
        // The key itself goes back as the error, so that the caller can tell this refusal from a
        // failed write.
        error = QStringLiteral("IDS_FILENAMEEXTERROR");
        return false;
    }
    // A layout without rows would have height 0, and neither a QImage nor a painter can work with
    // an empty picture.
    const QSize size = GraphImageSize(layout).expandedTo(QSize(1, 1));
    const auto drawAll = [&](QPainter &painter) {
        // A new QImage holds undefined pixels, so the background has to be painted before any
        // cell.
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        painter.setPen(QPen(Qt::black, 1));
        for (int i = 0; i < layout.GetCellCount(); ++i)
            DrawGraphCellForExport(painter, layout, layout.GetCell(i));
    };
    // Only the part after the last dot counts, in either case: "plan.v2.SVG" becomes SVG, while
    // "plan" and "plan.jpg" get PNG data under the name given.
    if (QFileInfo(fileName).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
        QFile file(fileName);
        // Opening the file here gives the system's own error text for the message. From this point
        // the old content is gone, even if drawing fails later.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            error = file.errorString();
            return false;
        }
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        QPainter painter;
        if (!painter.begin(&svg)) {
            error = QStringLiteral("SVG");
            return false;
        }
        drawAll(painter);
        // The generator finishes the SVG document when painting ends, so this must come before the
        // file is closed.
        painter.end();
        file.close();
        // Closing flushes buffered data, so a full disk may show up only now.
        if (file.error() != QFileDevice::NoError) {
            error = file.errorString();
            return false;
        }
        return true;
    }
    // The painter lives in a block of its own because it must be finished before the image is
    // saved.
    QImage image(size, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        drawAll(painter);
    }
    if (!image.save(fileName, "PNG")) {
        error = QStringLiteral("PNG");
        return false;
    }
    return true;
}
