#include "WallBoundaryModifyForm.h"
#include "ui_WallBoundaryModifyForm.h"

#include "BoundaryFormSupport.h"

#include "model/fabric/Panel.h"
#include "ui/fabric/FabricFormSupport.h"
#include "model/rooms/Boundary.h"

#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "widgets/ReadControlValue.h"
#include "storage/DataModuleForm.h"
#include "storage/ProgramOptions.h"

#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>

namespace {

// The table pasted from the clipboard, shared by every opening during the
// run: line 0 the column titles, every further line a row, cells separated by
// tabs; and the data column chosen at the last paste.
struct WallBoundaryPastedTable {
    bool Exists = false;
    QStringList Lines;
    QString DataColumn;
};

WallBoundaryPastedTable &PastedSizes()
{
    return Program().Slot<WallBoundaryPastedTable>();
}

const QString WallBoundaryRowMime = QStringLiteral("application/x-kalvend-size-row");

QString WallBoundaryNumber(float value)
{
    return FabricNumberText(value, 4);
}

} // namespace

TWallBoundaryModifyForm::TWallBoundaryModifyForm(QWidget *owner, Boundary &boundary, Panel &panel, qint16 roomCompass)
    : QDialog(owner), m_ui(new Ui::TWallBoundaryModifyForm), m_boundary(boundary), m_panel(panel)
{
    m_ui->setupUi(this);
    x = m_ui->x;
    y = m_ui->y;
    db = m_ui->db;
    MinA = m_ui->MinA;
    dUtb = m_ui->dUtb;
    dUtbLabel = m_ui->dUtbLabel;
    dUtbUnit = m_ui->dUtbUnit;
    dUtbTable = m_ui->dUtbTable;
    PositionGroup = m_ui->PositionGroup;
    Compass = m_ui->Compass;
    Gradient = m_ui->Gradient;
    CompassImage = m_ui->CompassImage;
    GradientImage = m_ui->GradientImage;
    SizesList = m_ui->SizesList;
    TOthersideTempFrame1 = m_ui->TOthersideTempFrame1;
    LoadButton = m_ui->LoadButton;
    ClearButton = m_ui->ClearButton;
    DataCol = m_ui->DataCol;
    DataList = m_ui->DataList;
    StatusBar = m_ui->StatusBar;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    TranslateForm(Languages(), this);

    x->setText(WallBoundaryNumber(m_boundary.x));
    y->setText(WallBoundaryNumber(m_boundary.y));
    db->setText(WallBoundaryNumber(m_boundary.NumOf));
    MinA->setText(WallBoundaryNumber(m_boundary.MinA));
    dUtb->setText(WallBoundaryNumber(m_boundary.dUtb));
    FillCompassCombo(Compass, m_boundary.Compass, roomCompass);
    FillGradientCombo(Gradient, m_boundary.Gradient);
    ShowCompassPicture(CompassImage, m_boundary);
    ShowGradientPicture(GradientImage, m_boundary);

    const BoundaryDialogServices &services = BoundaryServices();
    if (services.CreateOtherSideFrame) {
        m_otherSide = services.CreateOtherSideFrame(TOthersideTempFrame1);
        if (m_otherSide)
            TOthersideTempFrame1->layout()->addWidget(m_otherSide);
    }
    if (m_otherSide && services.LoadOtherSide) {
        services.LoadOtherSide(m_otherSide, &m_boundary.OverSideTemp);
    } else {
        m_otherSide = nullptr;
        auto *missing = new QLabel(BoundaryNotAvailableText(), TOthersideTempFrame1);
        missing->setObjectName(QStringLiteral("OtherSideNotAvailable"));
        TOthersideTempFrame1->layout()->addWidget(missing);
    }

    const PanelType type = m_boundary.Type;
    if (m_panel.Type.IsOpening()) {
        for (const QString &entry : m_panel.GetSizes())
            SizesList->addItem(entry);
    } else {
        SizesList->hide();
        m_ui->SizesListLabel->hide();
    }
    PositionGroup->setEnabled(type.IsOriented());
    TOthersideTempFrame1->setVisible(type.IsInternal());
    for (QWidget *w : {static_cast<QWidget *>(dUtb), static_cast<QWidget *>(dUtbLabel), static_cast<QWidget *>(dUtbUnit)})
        w->setEnabled(!type.IsLengthBased());
    if (!BoundaryServices().dUtbTable)
        dUtbTable->setToolTip(BoundaryNotAvailableText());

    m_dragged = nullptr;
    // Without a pasted table the list has no column titles.
    DataList->setHeaderLabels({QString()});
    FillDataList();

    DataList->viewport()->installEventFilter(this);
    CompassImage->installEventFilter(this);
    for (QLineEdit *edit : {x, y}) {
        edit->setAcceptDrops(true);
        edit->installEventFilter(this);
    }
    connect(Compass, &QComboBox::currentTextChanged, this, [this] { CompassChange(); });
    connect(Gradient, &QComboBox::currentTextChanged, this, [this] { GradientChange(); });
    connect(dUtbTable, &QToolButton::clicked, this, [this] { dUtbTableClick(); });
    connect(SizesList, &QListWidget::itemDoubleClicked, this, [this] { SizesListDblClick(); });
    connect(LoadButton, &QPushButton::clicked, this, [this] { LoadButtonClick(); });
    connect(ClearButton, &QPushButton::clicked, this, [this] { ClearButtonClick(); });
    connect(DataList, &QTreeWidget::itemDoubleClicked, this, [this] { DataListDblClick(); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(Help, &QPushButton::clicked, this, [this] { HelpClick(); });
}

TWallBoundaryModifyForm::~TWallBoundaryModifyForm()
{
    WallBoundaryPastedTable &table = PastedSizes();
    if (!table.Exists)
        return;
    QStringList titles;
    for (int i = 0; i < DataCol->count(); ++i)
        titles.append(DataCol->itemText(i));
    QStringList lines{titles.join(QLatin1Char('\t'))};
    for (int r = 0; r < DataList->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *row = DataList->topLevelItem(r);
        QString line = row->text(0);
        const QStringList cells = row->data(0, Qt::UserRole).toStringList();
        for (const QString &cell : cells)
            line += QLatin1Char('\t') + cell;
        lines.append(line);
    }
    table.Lines = lines;
}

void TWallBoundaryModifyForm::OKClick()
{
    ShowFabricStatus(StatusBar, QString());
    const PanelType type = m_boundary.Type;
    try {
        m_boundary.x = ReadEditValue(x, PV_NONNEGATIVE);
        m_boundary.y = ReadEditValue(y, PV_NONNEGATIVE);
        m_boundary.NumOf = qint16(std::trunc(ReadEditValue(db, PV_NONNEGATIVE)));
        m_boundary.MinA = ReadEditValue(MinA, PV_NONNEGATIVE);
        m_boundary.dUtb = ReadEditValue(dUtb, PV_ANY);
        if (type.IsOriented()) {
            m_boundary.Compass = ReadCompassCombo(Compass);
            m_boundary.Gradient = qint16(ReadGradientCombo(Gradient));
        }
        if (type.IsInternal() && m_otherSide && BoundaryServices().StoreOtherSide)
            BoundaryServices().StoreOtherSide(m_otherSide);
    } catch (const Exception &e) {
        ShowFabricStatus(StatusBar, e.Message());
        return;
    }
    if (m_panel.Type.IsOpening()) {
        const QString entry = FormatSizeText(x->text(), y->text());
        if (m_panel.AddSize(entry)) {
            TDataModuleForm *project = Program().Project;
            if (project && project->FindItem(ItemCode::Panel, m_panel.GetGroup(), m_panel.GetName()))
                m_panel.SaveToDB(*project);
        }
    }
    accept();
}

void TWallBoundaryModifyForm::reject()
{
    if (ConfirmDialogCancel())
        QDialog::reject();
}

void TWallBoundaryModifyForm::HelpClick()
{
    ShowHelp(HelpContext);
}

void TWallBoundaryModifyForm::CompassChange()
{
    try {
        const qint16 compass = ReadCompassCombo(Compass);
        m_boundary.Compass = compass;
    } catch (const Exception &) {
        return;
    }
    ShowCompassPicture(CompassImage, m_boundary);
}

void TWallBoundaryModifyForm::GradientChange()
{
    m_boundary.Gradient = qint16(ReadGradientCombo(Gradient));
    ShowGradientPicture(GradientImage, m_boundary);
}

void TWallBoundaryModifyForm::CompassImageMouseDown(int px, int py)
{
    qint16 compass = 0;
    if (!PickCompassOnPicture(Compass, CompassImage, px, py, compass))
        return;
    m_boundary.Compass = compass;
    ShowCompassPicture(CompassImage, m_boundary);
}

void TWallBoundaryModifyForm::dUtbTableClick()
{
    const auto &table = BoundaryServices().dUtbTable;
    if (!table) {
        ShowFabricStatus(StatusBar, BoundaryNotAvailableText());
        return;
    }
    const PanelType type = m_boundary.Type;
    const int mode = type.IsHorizontal() ? 1 : type.IsMassive() ? 0 : 2;
    float value = 0;
    if (table(this, mode, value))
        dUtb->setText(FabricNumberText(value, 3));
}

void TWallBoundaryModifyForm::SizesListDblClick()
{
    const QListWidgetItem *item = SizesList->currentItem();
    if (!item)
        return;
    TakeSizeEntry(item->text(), x, y);
}

void TWallBoundaryModifyForm::LoadButtonClick()
{
    const QString text = ClipboardPlainText();
    if (text.isEmpty())
        return;
    WallBoundaryPastedTable &table = PastedSizes();
    table.Exists = true;
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    table.Lines = lines.split(QLatin1Char('\n'));
    while (!table.Lines.isEmpty() && table.Lines.last().isEmpty())
        table.Lines.removeLast();
    table.DataColumn = DataCol->currentText();
    FillDataList();
}

void TWallBoundaryModifyForm::FillDataList()
{
    const WallBoundaryPastedTable &table = PastedSizes();
    if (!table.Exists || table.Lines.isEmpty())
        return;
    DataCol->clear();
    DataList->clear();
    const QStringList titles = table.Lines.first().split(QLatin1Char('\t'));
    DataList->setColumnCount(int(titles.size()));
    DataList->setHeaderLabels(titles);
    DataCol->addItems(titles);
    const int chosen = DataCol->findText(table.DataColumn);
    DataCol->setCurrentIndex(chosen >= 0 ? chosen : 0);
    const int n = int(titles.size());
    for (int i = 1; i < table.Lines.size(); ++i) {
        QString rest = table.Lines[i];
        if (rest.isEmpty())
            continue;
        auto *row = new QTreeWidgetItem(DataList);
        const int tab = rest.indexOf(QLatin1Char('\t'));
        row->setText(0, tab < 0 ? rest : rest.left(tab));
        rest = tab < 0 ? QString() : rest.mid(tab + 1);
        QStringList cells;
        bool more = tab >= 0;
        for (int c = 1; c < n && more; ++c) {
            const int next = rest.indexOf(QLatin1Char('\t'));
            QString cell = next < 0 ? rest : rest.left(next);
            more = next >= 0;
            rest = more ? rest.mid(next + 1) : QString();
            if (cell.isEmpty())
                cell = QStringLiteral(" ");
            cells.append(cell);
            row->setText(c, cell);
        }
        // Cells beyond the titles stay together, tabs and all, as one hidden
        // cell that is written back as it came.
        if (more)
            cells.append(rest);
        row->setData(0, Qt::UserRole, cells);
    }
}

QString TWallBoundaryModifyForm::DataRowValue(const QTreeWidgetItem *row) const
{
    const int k = DataCol->currentIndex();
    const QStringList cells = row->data(0, Qt::UserRole).toStringList();
    if (k > 0 && cells.size() >= k)
        return cells[k - 1];
    return row->text(0);
}

void TWallBoundaryModifyForm::DataListMouseDown(QTreeWidgetItem *row, Qt::MouseButton button)
{
    m_dragged = button == Qt::LeftButton ? row : nullptr;
}

bool TWallBoundaryModifyForm::xDragOver(QObject *source) const
{
    return source == DataList && m_dragged != nullptr;
}

void TWallBoundaryModifyForm::xDragDrop(QLineEdit *target)
{
    if (!m_dragged || (target != x && target != y))
        return;
    target->setText(DataRowValue(m_dragged));
    delete m_dragged;
    m_dragged = nullptr;
}

void TWallBoundaryModifyForm::DataListDblClick()
{
    QTreeWidgetItem *row = DataList->currentItem();
    if (!row)
        return;
    x->setText(DataRowValue(row));
    if (m_dragged == row)
        m_dragged = nullptr;
    delete row;
}

void TWallBoundaryModifyForm::ClearButtonClick()
{
    m_dragged = nullptr;
    DataList->clear();
}

void TWallBoundaryModifyForm::StartDrag(QTreeWidgetItem *row)
{
    auto *drag = new QDrag(DataList);
    auto *mime = new QMimeData;
    mime->setData(WallBoundaryRowMime, QByteArray());
    drag->setMimeData(mime);
    Q_UNUSED(row);
    drag->exec(Qt::MoveAction);
}

bool TWallBoundaryModifyForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DataList->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            DataListMouseDown(DataList->itemAt(mouse->position().toPoint()), mouse->button());
        } else if (event->type() == QEvent::MouseMove && m_dragged) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->buttons() & Qt::LeftButton) {
                StartDrag(m_dragged);
                return true;
            }
        }
        return false;
    }
    if (watched == CompassImage && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        CompassImageMouseDown(mouse->position().toPoint().x(), mouse->position().toPoint().y());
        return true;
    }
    if (watched == x || watched == y) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (drag->mimeData()->hasFormat(WallBoundaryRowMime)) {
                if (xDragOver(drag->source()))
                    drag->acceptProposedAction();
                else
                    drag->ignore();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            if (drop->mimeData()->hasFormat(WallBoundaryRowMime)) {
                if (xDragOver(drop->source())) {
                    xDragDrop(static_cast<QLineEdit *>(watched));
                    drop->acceptProposedAction();
                }
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
