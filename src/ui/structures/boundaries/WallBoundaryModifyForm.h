#pragma once

#include <QDialog>

#include <memory>

class Boundary;
class Panel;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
namespace Ui {
class TWallBoundaryModifyForm;
}

// Completes a boundary just made from a structure: sizes, count, the area to
// deduct, the thermal-bridge surcharge and, where the kind asks for them,
// direction, tilt and the other side. Sizes can be taken from the sizes the
// structure was used with, or from a table pasted from the clipboard, whose
// rows are dropped on the width and height one by one; the rows left over
// are kept for the next boundary during the run.
// The dialog writes into the boundary and the structure it is given; the
// caller hands it copies and takes the boundary over on OK.
class TWallBoundaryModifyForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 155;

    TWallBoundaryModifyForm(QWidget *owner, Boundary &boundary, Panel &panel, qint16 roomCompass);
    ~TWallBoundaryModifyForm() override;

    QLineEdit *x;
    QLineEdit *y;
    QLineEdit *db;
    QLineEdit *MinA;
    QLineEdit *dUtb;
    QLabel *dUtbLabel;
    QLabel *dUtbUnit;
    QToolButton *dUtbTable;
    QWidget *PositionGroup;
    QComboBox *Compass;
    QComboBox *Gradient;
    QLabel *CompassImage;
    QLabel *GradientImage;
    QListWidget *SizesList;
    QWidget *TOthersideTempFrame1;
    QPushButton *LoadButton;
    QPushButton *ClearButton;
    QComboBox *DataCol;
    QTreeWidget *DataList;
    QLabel *StatusBar;
    QPushButton *OK;
    QPushButton *Cancel;
    QPushButton *Help;

    void OKClick();
    void HelpClick();
    void CompassChange();
    void GradientChange();
    void CompassImageMouseDown(int x, int y);
    void dUtbTableClick();
    void SizesListDblClick();
    void LoadButtonClick();
    void ClearButtonClick();
    // A press on the data list: with the left button on a row that row is
    // the one dragged; any other press forgets it.
    void DataListMouseDown(QTreeWidgetItem *row, Qt::MouseButton button);
    void DataListDblClick();
    // The width and height take a drop of the dragged row from the data list.
    bool xDragOver(QObject *source) const;
    void xDragDrop(QLineEdit *target);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void FillDataList();
    // The value a data row gives: its cell of the chosen data column, or its
    // first cell when the row has no such cell.
    QString DataRowValue(const QTreeWidgetItem *row) const;
    void StartDrag(QTreeWidgetItem *row);

    std::unique_ptr<Ui::TWallBoundaryModifyForm> m_ui;
    Boundary &m_boundary;
    Panel &m_panel;
    QWidget *m_otherSide = nullptr;
    QTreeWidgetItem *m_dragged = nullptr;
};
