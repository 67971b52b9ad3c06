/*
 * Edits the rows of one correction table of a material, picking the panel, grid and row type by
 * the material's type. The constructor copies the material's rows into the matching grid and
 * leaves one spare row. Selecting the last row adds another, so entry can go on. Nothing is
 * written back while the user types: OKClick rebuilds the material's list from the grid text.
 * Since the material is held by reference, it must outlive the dialog.
 */
#include "MaterialLambdaCorrectionModifyForm.h"
#include "ui_MaterialLambdaCorrectionModifyForm.h"

#include "FabricFormSupport.h"

#include "model/fabric/Material.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "storage/ProgramOptions.h"

#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

// A cell nobody has filled has no item at all, as in the spare last row, so a null item reads as
// empty text. Trimming makes a cell holding just blanks count as empty too, which is what drops
// its row in OKClick.
QString CellText(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *cell = grid->item(row, column);
    return cell ? cell->text().trimmed() : QString();
}

// Header texts come from numbered keys: the column number is appended to key, so a key ending in
// "+" with two columns looks up "+0" and "+1". A row with fewer texts than columns leaves its
// other cells without items, which CellText accepts.
void SetupCorrectionGrid(QTableWidget *grid, const QString &key, int columns, int firstWidth,
                         const QList<QStringList> &rows)
{
    QStringList headers;
    for (int c = 0; c < columns; ++c)
        headers << FabricText(key + QString::number(c));
    // The column count has to be set before the header labels and the cells, as the table ignores
    // labels and items for columns it does not have.
    grid->setColumnCount(columns);
    grid->setHorizontalHeaderLabels(headers);
    grid->setColumnWidth(0, firstWidth);
    grid->horizontalHeader()->setStretchLastSection(true);
    // The table rows, then one empty row.
    grid->setRowCount(int(rows.size()) + 1);
    // The loop stops at rows.size(), so the extra row gets no items: three entries give four rows,
    // with row 3 empty.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns && c < rows[r].size(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(rows[r][c]));
}

} // namespace

TMaterialLambdaCorrectionModifyForm::TMaterialLambdaCorrectionModifyForm(QWidget *owner, Material &material)
    : QDialog(owner), m_ui(new Ui::TMaterialLambdaCorrectionModifyForm), m_material(material)
{
    m_ui->setupUi(this);
    TempPanel = m_ui->TempPanel;
    HumidityPanel = m_ui->HumidityPanel;
    AgePanel = m_ui->AgePanel;
    fTStringGrid = m_ui->fTStringGrid;
    fmStringGrid = m_ui->fmStringGrid;
    FaStringGrid = m_ui->FaStringGrid;
    HumidityDimType = m_ui->HumidityDimType;
    StatusBar = m_ui->StatusBar;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    // Translation comes before the caption and the grid headers are set, so that the item's name
    // replaces the form's translated caption.
    TranslateForm(Languages(), this);
    // An item without a name yet keeps the form's own caption.
    if (const QString caption = FabricItemCaption(material); !caption.isEmpty())
        setWindowTitle(caption);

    TempPanel->setVisible(material.Type == mtLambdaTempCorrection);
    HumidityPanel->setVisible(material.Type == mtLambdaHumidityCorrection);
    AgePanel->setVisible(material.Type == mtLambdaAgeCorrection);
    if (material.Type == mtLambdaTempCorrection) {
        QList<QStringList> rows;
        for (const TLambdaTempCorrectionType &row : material.TempCorrections)
            rows.append({row.Name, FabricNumberText(row.Value)});
        SetupCorrectionGrid(fTStringGrid, QStringLiteral("IDS_LAMBDATEMPCORRECTOINTABLE+"), 2, 250, rows);
    } else if (material.Type == mtLambdaHumidityCorrection) {
        QList<QStringList> rows;
        for (const TLambdaHumidityCorrectionType &row : material.HumidityCorrections)
            rows.append({row.Name, FabricNumberText(row.InitialValue), FabricNumberText(row.Value)});
        SetupCorrectionGrid(fmStringGrid, QStringLiteral("IDS_LAMBDAHUMIDITYCORRECTOINTABLE+"), 3, 200, rows);
        // The radio buttons carry no stored number; their order among the group's direct children
        // is the value. HumidityDimIndex searches the same way, so the two must stay alike. Type 0
        // checks the first button and any other value the second.
        const QList<QRadioButton *> dims = HumidityDimType->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
        if (dims.size() == 2)
            dims[material.HumidityCorrectionType == 0 ? 0 : 1]->setChecked(true);
    } else if (material.Type == mtLambdaAgeCorrection) {
        QList<QStringList> rows;
        for (const TLambdaAgeCorrectionType &row : material.AgeCorrections)
            rows.append({row.Name, FabricNumberText(row.Value)});
        SetupCorrectionGrid(FaStringGrid, QStringLiteral("IDS_LAMBDAAGECORRECTOINTABLE+"), 2, 250, rows);
    }

    // Connected after the grids are filled, so loading cannot add rows. All three grids share the
    // handler, which asks Grid() for the one in use.
    for (QTableWidget *grid : {fTStringGrid, fmStringGrid, FaStringGrid})
        connect(grid, &QTableWidget::currentCellChanged, this, [this](int row, int) { fTStringGridSelectCell(row); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Cancel, &QPushButton::clicked, this, &TMaterialLambdaCorrectionModifyForm::reject);
    connect(Help, &QPushButton::clicked, this, [] { ShowHelp(123); });
}

// Defined here because the header just forward-declares the Ui class, and unique_ptr needs the
// complete type to delete it.
TMaterialLambdaCorrectionModifyForm::~TMaterialLambdaCorrectionModifyForm() = default;

// Gives null for any other material type. Callers must test for that: OKClick then closes without
// touching the material, and fTStringGridSelectCell adds no row.
QTableWidget *TMaterialLambdaCorrectionModifyForm::Grid() const
{
    switch (m_material.Type) {
    case mtLambdaTempCorrection:
        return fTStringGrid;
    case mtLambdaHumidityCorrection:
        return fmStringGrid;
    case mtLambdaAgeCorrection:
        return FaStringGrid;
    default:
        return nullptr;
    }
}

// Falls back to 0, the first button's value, when no button is checked.
int TMaterialLambdaCorrectionModifyForm::HumidityDimIndex() const
{
    const QList<QRadioButton *> dims = HumidityDimType->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
    for (int k = 0; k < dims.size(); ++k)
        if (dims[k]->isChecked())
            return k;
    return 0;
}

// With four rows, selecting row 3 makes five, while rows 0 to 2 change nothing. The test for row
// >= 0 matters because the table reports -1 when no cell is current, and -1 would equal rowCount()
// - 1 in an empty grid.
void TMaterialLambdaCorrectionModifyForm::fTStringGridSelectCell(int row)
{
    QTableWidget *grid = Grid();
    if (grid && row >= 0 && row == grid->rowCount() - 1)
        grid->setRowCount(grid->rowCount() + 1);
}

void TMaterialLambdaCorrectionModifyForm::OKClick()
{
    ShowFabricStatus(StatusBar, QString());
    QTableWidget *grid = Grid();
    if (!grid) {
        accept();
        return;
    }
    // Each branch clears the list before reading, so row order in the grid becomes the order in
    // the material, and a row is skipped when its value column is empty, even if it has a name.
    // ParseValue throws on a bad number, which ends the loop at that row. The message goes to the
    // status line and accept() is not reached.
    try {
        if (m_material.Type == mtLambdaTempCorrection) {
            m_material.TempCorrections.clear();
            for (int r = 0; r < grid->rowCount(); ++r)
                if (!CellText(grid, r, 1).isEmpty())
                    m_material.TempCorrections.push_back(
                        {CellText(grid, r, 0), ParseValue(CellText(grid, r, 1), PV_NONNEGATIVE)});
        } else if (m_material.Type == mtLambdaHumidityCorrection) {
            m_material.HumidityCorrectionType = qint16(HumidityDimIndex());
            m_material.HumidityCorrections.clear();
            // The deciding column is 2 here, not 1: column 1 holds the initial value, and a row
            // with just that is dropped.
            for (int r = 0; r < grid->rowCount(); ++r)
                if (!CellText(grid, r, 2).isEmpty())
                    m_material.HumidityCorrections.push_back({CellText(grid, r, 0),
                                                              ParseValue(CellText(grid, r, 1), PV_NONNEGATIVE),
                                                              ParseValue(CellText(grid, r, 2), PV_NONNEGATIVE)});
        } else {
            m_material.AgeCorrections.clear();
            for (int r = 0; r < grid->rowCount(); ++r)
                if (!CellText(grid, r, 1).isEmpty())
                    m_material.AgeCorrections.push_back(
                        {CellText(grid, r, 0), ParseValue(CellText(grid, r, 1), PV_POSITIVE)});
        }
    } catch (const Exception &e) {
        ShowFabricStatus(StatusBar, e.Message());
        return;
    }
    accept();
}

// Escape and the window's close button also arrive here through QDialog, so they ask the same
// question as Cancel. OKClick closes through accept() and does not ask.
void TMaterialLambdaCorrectionModifyForm::reject()
{
    if (ConfirmDialogCancel())
        QDialog::reject();
}
