#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class Building;

namespace Ui {
class TBuildingPhotoPage;
class TBuildingPDFPage;
}

// What the photo and PDF pages ask the user for: the files to add (several
// when multiple). A test installs its own answer.
using BuildingFileChooser =
    std::function<QStringList(QWidget *owner, const QString &filter, const QString &defaultExtension, bool multiple)>;

// The name a chosen file is stored under: relative to the project file's
// folder (a bare name in that folder, ".\" or "..\" before the rest) unless
// full paths are asked for or the file lies on another drive; empty when the
// name is not that of an existing file.
QString BuildingDocumentFileName(const QString &chosen, const QString &projectFolder, bool fullPath);

// The building dialog's photo album page: the editing group, the album list
// and its buttons. Every change goes into the building at once.
class TBuildingPhotoPage : public QWidget {
public:
    explicit TBuildingPhotoPage(QWidget *parent = nullptr);
    ~TBuildingPhotoPage() override;

    // projectFolder: the folder of the open project's file.
    void Init(Building &building, const QString &projectFolder, bool useFullPath);
    bool UseFullPath() const;
    BuildingFileChooser ChooseFiles;

    void NewPictureLoadButtonClick();
    void NewPictureFileNameChange();
    void AddPhotoAlbumItemButtonClick();
    void ModifyPhotoAlbumItemButtonClick();
    void DeletePhotoAlbumItemButtonClick();
    void MoveUpPhotoAlbumItemButtonClick();
    void MoveDownPhotoAlbumItemButtonClick();
    void PhotoAlbumDblClick();
    void UpdatePhotoButtons();

private:
    int SelectedRow() const;
    void FillList(int select);
    // The editing group's file name checked and made the stored form; empty,
    // after telling the user, when it names no file.
    QString CheckedFileName();
    std::unique_ptr<Ui::TBuildingPhotoPage> m_ui;
    Building *m_building = nullptr;
    QString m_folder;
    bool m_ready = false;
};

// The building dialog's page of further PDF files appended to the
// certificate's PDF.
class TBuildingPDFPage : public QWidget {
public:
    explicit TBuildingPDFPage(QWidget *parent = nullptr);
    ~TBuildingPDFPage() override;

    void Init(Building &building, const QString &projectFolder, bool useFullPath);
    BuildingFileChooser ChooseFiles;

    void FillPDFList(int select = -1);
    void AddPDFButtonClick();
    void DeletePDFButtonClick();
    void MovePDFButtonClick(int step);
    void UpdatePDFButtons();

private:
    int SelectedRow() const;
    std::unique_ptr<Ui::TBuildingPDFPage> m_ui;
    Building *m_building = nullptr;
    QString m_folder;
};

namespace Ui {
class TBuildingRenoDocsPanel;
}
class QAction;
class QMenu;

// The renovation documents of the building on the systems page of the 2023
// rules: the list with its popup, the exchange files and the renovation
// passport.
class TBuildingRenoDocsPanel : public QWidget {
public:
    explicit TBuildingRenoDocsPanel(QWidget *parent = nullptr);
    ~TBuildingRenoDocsPanel() override;

    void Init(Building &building);
    // The exchange file to write (save) or read; empty: cancelled.
    std::function<QString(QWidget *owner, bool save)> ChooseFile;

    QAction *NewRenoDocAction = nullptr;
    QAction *ModifyRenoDocAction = nullptr;
    QAction *MoveUpRenoDocAction = nullptr;
    QAction *MoveDownRenoDocAction = nullptr;
    QAction *DeleteRenoDocAction = nullptr;

    void NewRenoDocActionExecute();
    void ModifyRenoDocActionExecute();
    void DeleteRenoDocActionExecute();
    void MoveRenoDocActionExecute(int step);
    void ExportRenoDocsClick();
    void ImportRenoDocsClick();
    void RenoPassportButtonClick();
    void UpdateActions();

private:
    int SelectedRow() const;
    void FillList(int select);
    std::unique_ptr<Ui::TBuildingRenoDocsPanel> m_ui;
    QMenu *m_popup = nullptr;
    Building *m_building = nullptr;
};

namespace Ui {
class TBuildingRenovationPage;
}
struct PanelRenovationItem;
struct ProjectContext;

// The renovation page for structures: the building's proposal rows, rebuilt
// from its rooms when the page is bound, and the levels, the registry type,
// the new g and shading values, the air tightness and the comment of the
// one shown. Every change goes into the building's stored rows at once.
class TBuildingRenovationPage : public QWidget {
public:
    explicit TBuildingRenovationPage(QWidget *parent = nullptr);
    ~TBuildingRenovationPage() override;

    void Init(Building &building, const ProjectContext &context);
    const std::vector<PanelRenovationItem> &Rows() const;

    void RenoPanelListClick();
    void RenoPanelDocTypeChange();
    // Takes the shown row's values from the page; false (the row keeps what
    // was read before) when a value is refused.
    bool RenoParamChange();
    void ShowInForm(const PanelRenovationItem &row);
    bool ReadFromForm(PanelRenovationItem &row);

private:
    void ShowSymbolPicture(int symbol);
    std::unique_ptr<Ui::TBuildingRenovationPage> m_ui;
    Building *m_building = nullptr;
    std::vector<PanelRenovationItem> m_rows;
    int m_current = -1;
    bool m_ready = false;
};
