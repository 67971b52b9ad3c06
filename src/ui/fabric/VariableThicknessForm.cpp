#include "VariableThicknessForm.h"
#include "ui_VariableThicknessForm.h"

#include "FabricFormSupport.h"

#include "model/fabric/VariableThickness.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "widgets/FormTranslation.h"
#include "widgets/ReadControlValue.h"
#include "widgets/Help.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace {

constexpr int ShapeCount = 5;

// The type list's items are the shapes' sketches.
class ShapeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem plain = option;
        plain.text.clear();
        QStyledItemDelegate::paint(painter, plain, index);
        painter->save();
        TVariableThicknessForm::DrawShape(*painter, option.rect, index.row());
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return {TVariableThicknessForm::SketchHeight * 3 / 2, TVariableThicknessForm::SketchHeight};
    }
};

// The combo box shows the chosen shape's sketch in its own face too.
class ShapeCombo : public QObject {
public:
    explicit ShapeCombo(QComboBox *combo) : QObject(combo), m_combo(combo) { combo->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_combo || event->type() != QEvent::Paint)
            return false;
        QPainter painter(m_combo);
        QStyleOptionComboBox option;
        option.initFrom(m_combo);
        option.editable = false;
        m_combo->style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, m_combo);
        const QRect face =
            m_combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, m_combo);
        TVariableThicknessForm::DrawShape(painter, face, m_combo->currentIndex());
        return true;
    }

private:
    QComboBox *m_combo;
};

QString Text(const char *key)
{
    return FabricText(QString::fromLatin1(key));
}

QString ShapeDescription(int index)
{
    return FabricText(QStringLiteral("IDS_VARIABLETHICKNESSTYPE+") + QString::number(index + 1));
}

void Warn(QWidget *owner, const char *key)
{
    ShowMessageBox(owner, Text(key), MB_OK);
}

} // namespace

void TVariableThicknessForm::DrawShape(QPainter &painter, const QRect &rect, int index)
{
    // Thicker is darker: the fill runs from the light d to the dark D.
    const QRectF area = QRectF(rect).adjusted(10, 8, -10, -8);
    if (area.width() < 20 || area.height() < 20)
        return;
    const qreal side = qMin(area.width(), area.height() * 1.4);
    const QRectF box(area.center().x() - side / 2, area.top(), side, area.height());
    const QColor thin(225, 236, 250);
    const QColor thick(70, 110, 170);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    const auto label = [&painter](const QPointF &at, const QString &text) {
        const QRectF r(at.x() - 18, at.y() - 10, 36, 20);
        painter.setPen(Qt::black);
        painter.drawText(r, Qt::AlignCenter, text);
    };
    const auto fill = [&painter, &thin, &thick](const QPainterPath &path, QPointF from, QPointF to) {
        QLinearGradient gradient(from, to);
        gradient.setColorAt(0, thin);
        gradient.setColorAt(1, thick);
        painter.setPen(QPen(Qt::black, 1.5));
        painter.setBrush(gradient);
        painter.drawPath(path);
    };
    const QPointF tl = box.topLeft(), tr = box.topRight(), bl = box.bottomLeft(), br = box.bottomRight();
    const QPointF c = box.center();
    const QString D = QStringLiteral("D"), d = QStringLiteral("d"), d2 = QStringLiteral("d2");
    QPainterPath path;
    switch (index) {
    case 0: // D along the left edge, d along the right one
        path.addRect(box);
        fill(path, QPointF(box.right(), c.y()), QPointF(box.left(), c.y()));
        label(QPointF(box.left() + 14, c.y()), D);
        label(QPointF(box.right() - 14, c.y()), d);
        break;
    case 1: { // four triangles: D along the edges, d at the centre
        const QPointF corners[] = {tl, tr, br, bl};
        for (int k = 0; k < 4; ++k) {
            QPainterPath tri;
            tri.moveTo(c);
            tri.lineTo(corners[k]);
            tri.lineTo(corners[(k + 1) % 4]);
            tri.closeSubpath();
            fill(tri, c, (corners[k] + corners[(k + 1) % 4]) / 2);
        }
        label(c, d);
        label(QPointF(c.x(), box.top() + 10), D);
        break;
    }
    case 2: { // d at the top vertex, D along the base
        const QPointF apex(c.x(), box.top());
        path.moveTo(apex);
        path.lineTo(br);
        path.lineTo(bl);
        path.closeSubpath();
        fill(path, apex, QPointF(c.x(), box.bottom()));
        label(apex + QPointF(0, 14), d);
        label(QPointF(c.x(), box.bottom() - 12), D);
        break;
    }
    case 3: { // D at the top vertex, d along the base
        const QPointF apex(c.x(), box.top());
        path.moveTo(apex);
        path.lineTo(br);
        path.lineTo(bl);
        path.closeSubpath();
        fill(path, QPointF(c.x(), box.bottom()), apex);
        label(apex + QPointF(0, 14), D);
        label(QPointF(c.x(), box.bottom() - 12), d);
        break;
    }
    default: { // d, D and d2 at the three vertices
        const QPointF a = bl, b(c.x() + side * 0.1, box.top()), e = br;
        path.moveTo(a);
        path.lineTo(b);
        path.lineTo(e);
        path.closeSubpath();
        fill(path, a, b);
        label(a + QPointF(16, -10), d);
        label(b + QPointF(0, 14), D);
        label(e + QPointF(-18, -10), d2);
        break;
    }
    }
}

TVariableThicknessForm::TVariableThicknessForm(QWidget *owner, VariableThickness &record)
    : QDialog(owner), m_ui(new Ui::TVariableThicknessForm), m_record(record)
{
    m_ui->setupUi(this);
    SetFormHelpContext(this, HelpContext);
    VariableCheckBox = m_ui->VariableCheckBox;
    OkButton = m_ui->OkButton;
    CancelButton = m_ui->CancelButton;
    Button3 = m_ui->Button3;
    SizesGroupBox = m_ui->SizesGroupBox;
    d0 = m_ui->d0;
    d1 = m_ui->d1;
    d2Panel = m_ui->d2Panel;
    d2 = m_ui->d2;
    TypePanel = m_ui->TypePanel;
    Type = m_ui->Type;
    Comment = m_ui->Comment;
    for (int k = 0; k < ShapeCount; ++k)
        Type->addItem(QString::number(k));
    Type->setItemDelegate(new ShapeDelegate(Type));
    Type->setMinimumHeight(SketchHeight);
    new ShapeCombo(Type);
    TranslateForm(Languages(), this);

    VariableCheckBox->setChecked(record.Type != 0);
    Type->setCurrentIndex(qBound(0, record.Type - 1, ShapeCount - 1));
    d0->setText(FabricNumberText(record.d0));
    d1->setText(FabricNumberText(record.d1));
    d2->setText(FabricNumberText(record.d2));

    connect(VariableCheckBox, &QCheckBox::toggled, this, [this] {
        if (m_ready)
            UpdateControls();
    });
    connect(Type, &QComboBox::currentIndexChanged, this, [this] {
        if (m_ready)
            UpdateControls();
    });
    connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
    connect(Button3, &QPushButton::clicked, this, [] { ShowHelp(HelpContext); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    m_ready = true;
    UpdateControls();
}

TVariableThicknessForm::~TVariableThicknessForm() = default;

void TVariableThicknessForm::UpdateControls()
{
    const bool on = VariableCheckBox->isChecked();
    TypePanel->setVisible(on);
    SizesGroupBox->setVisible(on);
    d2Panel->setVisible(Type->currentIndex() == 4);
    Comment->setText(ShapeDescription(Type->currentIndex()));
}

void TVariableThicknessForm::OkButtonClick()
{
    if (!VariableCheckBox->isChecked()) {
        // The thicknesses stay for when the box is checked again.
        m_record.Type = 0;
        accept();
        return;
    }
    try {
        const qint16 type = qint16(Type->currentIndex() + 1);
        const float large = ReadEditValue(d0, PV_POSITIVE);
        const float small = ReadEditValue(d1, PV_POSITIVE);
        if (large <= small) {
            Warn(this, "IDS_VARIABLETHICKNESSWARNING");
            d0->setFocus();
            return;
        }
        float third = m_record.d2;
        if (type == 5) {
            third = ReadEditValue(d2, PV_POSITIVE);
            if (!(small < third && third < large)) {
                Warn(this, "IDS_VARIABLETHICKNESSWARNING2");
                d2->setFocus();
                return;
            }
        }
        m_record.Type = type;
        m_record.d0 = large;
        m_record.d1 = small;
        m_record.d2 = third;
    } catch (const Exception &e) {
        // The edit has the focus; the message says what is wrong with it.
        ShowMessageBox(this, e.Message(), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    accept();
}

bool RunVariableThicknessForm(QWidget *owner, VariableThickness &record)
{
    VariableThickness copy = record;
    TVariableThicknessForm form(owner, copy);
    if (!RunFabricDialog(form))
        return false;
    record = copy;
    return true;
}
