#pragma once

#include "model/fabric/thermalbridge/GridModel.h"

#include <QDialog>
#include <QPoint>
#include <QSize>
#include <QString>

#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QSlider;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TZipArchive;
namespace Ui {
class TKobraModelLibForm;
}

// One folder of the layout catalogue: its texts from "dir.info", its node in
// the group tree and its layouts, read when the group is first selected.
struct TKobraModelLibGroup {
    QString Title;
    QString Description;
    QString Folder; // the folder's whole entry name, with its trailing "/"
    QTreeWidgetItem *Node = nullptr;
    std::vector<TGridModel> Models;
};

// The thumbnails of a group: cells of 300 pixels, the model drawn 5 pixels
// inside on 290 pixels.
namespace KobraCatalogueGrid {
constexpr int Cell = 300;
constexpr int Margin = 5;
constexpr float Drawn = 290;
// The number of thumbnail columns for n layouts.
int Columns(int n);
// The size of the thumbnail box: always one row more than the full rows.
QSize BoxSize(int n);
// The layout under a pixel of the box, -1 where there is none.
int CellAt(int x, int y, int n);
// Pixels per mm that fit the model into a cell.
float Scale(const TGridModel &model);
} // namespace KobraCatalogueGrid

// The catalogue file: "AgrosModelLib.zip" in the folder of the material
// database; empty without one.
QString KobraCatalogueFile();

// The catalogue of ready-made layouts, one ZIP archive whose folders are the
// groups and whose ".xml" files the layouts. A double click on a thumbnail
// picks a layout and ends the dialog with OK; ChosenModel then points into the
// dialog's own lists, valid while the dialog lives.
class TKobraModelLibForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 292;
    // An empty file name means KobraCatalogueFile().
    explicit TKobraModelLibForm(QWidget *owner, const QString &catalogueFile = QString());
    ~TKobraModelLibForm() override;

    QTreeWidget *Groups;
    QLabel *Label3;
    QSlider *ZoomRate;
    QWidget *ZoomedOrder;
    QLabel *GroupDescription;
    QLabel *ModelDescription;
    QPushButton *Button1;
    QScrollArea *ScrollBox1;
    QWidget *OrdersPaintBox;
    QPushButton *DownloadButton2;
    QSplitter *Splitter1;

    std::vector<TKobraModelLibGroup> LibGroups;
    const TGridModel *HoveredModel = nullptr;
    QPoint HoveredPoint; // model point under the mouse, mm
    const TGridModel *ChosenModel = nullptr;

    void GroupsChange(QTreeWidgetItem *node);
    void OrdersPaintBoxPaint();
    void OrdersPaintBoxMouseMove(int x, int y);
    void OrdersPaintBoxMouseDown(Qt::MouseButton button, bool doubleClick, int x, int y);
    void ZoomedOrderPaint();
    void DownloadButton2Click();

    // Fetches the catalogue from the download service of the program options
    // and replaces the file with it; any failure is shown and leaves the file
    // as it was.
    bool DownloadCatalogue(const QString &path);
    void ReadCatalogue(const QString &path);

    // The group of the selected node, or none.
    TKobraModelLibGroup *SelectedGroup();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LoadCatalogueModel(TKobraModelLibGroup &group, const QByteArray &bytes);
    void CloseCatalogue();

    std::unique_ptr<Ui::TKobraModelLibForm> m_ui;
    std::unique_ptr<TZipArchive> m_archive; // open while the dialog lives, or none
    QString m_file;
};
