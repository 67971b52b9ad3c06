#pragma once

#include "app/dialogs/KVDialog.h"
#include "energy/certificate/CertificateRun.h"
#include "storage/ProjectContext.h"

#include <QStringList>

#include <memory>
#include <vector>

class Building;
class BuildingsTable;
struct CertificateReportRequest;
class QPushButton;
class QLabel;
class QTextEdit;
class QTreeWidgetItem;
class TBReport;
class TETZone;
class THierarchy;
class TProjektData;
struct Reference;
namespace Ui {
class TETDocumentForm;
}

// The energy-certificate wizard: the building (and under the 2023 rules its
// certification unit) and the structures of the document, the calculation
// and its checks, under the older rules the administrative, assessment and
// photo pages, and the outputs: the printed certificate on the printer, in
// the preview, as RTF and PDF, and the registry file. It works on a copy of
// the building that it writes back into the project where the pages say.
class TETDocumentForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 260;

    TETDocumentForm(QWidget *owner, const ProjectContext &context, TProjektData *projektData);
    ~TETDocumentForm() override;

    // The pages.
    bool StorePage();
    void LoadPage();
    bool LoadSelectedBuilding();
    void FillETZones();
    // False when the first page number is no whole number (the other
    // settings are stored already).
    bool StoreDocumentSettings();
    void NextClick();
    void PrevClick();
    void FocusNext();

    // The first page.
    void BuildingNameChange();
    void ItemViewDblClick();
    void ReverseSelectionItemClick();
    void AllForBuildingButtonClick(bool all);

    // The outputs.
    void SetupClick();
    void PrintClick();
    void PreviewClick();
    void ExportButtonClick();
    void ExportToFileButtonClick();
    void ExportToPDFFileButtonClick();
    void VATIExportButtonClick();
    void PredefinedTablesClick();
    void TableLayoutClick(const QString &format, const QString &registryName);

    // The administrative and assessment pages (older rules).
    void FillButtonClick(int tag);
    void DateButtonClick();
    void ShortSuggestionsChange();
    void LoadAdminClick();
    void SaveAdminClick();

    // The photo page (older rules).
    void PictureLoadButtonClick();
    void NewPictureLoadButtonClick();
    void AddPhotoAlbumItemButtonClick();
    void ModifyPhotoAlbumItemButtonClick();
    void DeletePhotoAlbumItemButtonClick();
    void PhotoAlbumDblClick();
    void MovePhotoAlbumItem(int delta);
    void AddPDFButtonClick();
    void DeletePDFButtonClick();
    void MovePDF(int delta);
    void UpdatePhotoButtons();
    void UpdatePDFButtons();
    void FillPDFList();

    Building &WorkBuilding() { return *m_building; }
    BuildingsTable &Buildings() { return *m_buildings; }
    const std::vector<Reference> &SelectedStructures() const { return m_structures; }
    // The unit chosen on the first page (2023 rules); null before.
    TETZone *CurrentUnit();
    bool Rules2023() const { return m_rules2023; }
    const TUnitCalculationRun &LastRun() const { return m_run; }
    // What the last calculation could not do, one line each.
    const QStringList &CalculationProblems() const { return m_problems; }

    // The text of the last page: each variant's class and figures and what
    // the calculation lacks.
    QString ResultText() const;
    // The settings of the wizard's controls as one text: it tells whether
    // the user changed anything since the wizard opened.
    QString SettingsSnapshot() const;

public slots:
    void reject() override;
    // Closes the wizard keeping what it wrote and its settings.
    void CloseClick();

private:
    // Runs the unit's calculation (or the building's under the older rules)
    // with the progress window, then the checks into the warnings page.
    void CalculateAndCheck();
    // The document of the certificate reports for the work building; null,
    // after telling the user, when there is none or the calculation left
    // the figures incomplete and the user does not want it anyway.
    // What the certificate document is made of: the work building, the
    // chosen structures, the unit under the 2023 rules.
    CertificateReportRequest DocumentRequest();
    std::unique_ptr<TBReport> CreateDocument();
    // Whether the outputs may go on with the last calculation's figures:
    // without calculation zones they may not; with other problems the user
    // is asked.
    bool ConfirmCalculation();
    // The certificate as PDF followed by the attached files; empty when it
    // could not be made.
    QByteArray CertificatePdf();
    // Writes the work building back into the project (its own group and
    // name); false when its record is gone.
    bool WriteBackBuilding();
    QString ProjectFolder() const;
    QString StoredFileName(const QString &file) const;
    void ShowPage(QWidget *page);
    bool WarningsHaveLines() const;
    void FillStructureTree();
    void LoadActionPage();
    void LoadAdminPage();
    void StoreAdminPage();
    void LoadAssessmentPage();
    void StoreAssessmentPage();
    void LoadPhotosPage();
    void StorePhotosPage();
    void FillPhotoAlbum();
    void FillResultText();

    std::unique_ptr<Ui::TETDocumentForm> m_ui;
    ProjectContext m_context;
    TProjektData *m_projektData = nullptr;
    // The header offered when the project keeps none of the user's.
    QString m_defaultTitle;
    std::unique_ptr<THierarchy> m_hierarchy;
    std::unique_ptr<BuildingsTable> m_buildings;
    std::unique_ptr<Building> m_building;
    std::vector<Reference> m_structures;
    bool m_rules2023 = false;
    // Under the earlier rules: the building was calculated for the checks,
    // so its figures stand for the result text.
    bool m_calculated = false;
    int m_unitIndex = -1;
    bool m_ready = false;
    bool m_shiftDown = false;
    TUnitCalculationRun m_run;
    QStringList m_referenceGaps;
    QStringList m_problems;
    QString m_previousCurrentDir;
    QPushButton *m_close = nullptr;
    QTextEdit *m_resultText = nullptr;
    // What the last output wrote (the clipboard, a file).
    QLabel *m_outputStatus = nullptr;
    // The document's name in what the outputs say: the certificate of the
    // unit (of the building under the older rules).
    QString OutputDocumentName();
    // The registry upload file's kind, of the unit or building.
    QString RegistryDocumentName();
    // A document's kind (the text of the key) with the certified unit's or
    // building's name: what its output is called and offered under.
    QString CertifiedDocumentName(const QString &kindKey);
    QString m_openingSettings;
    // Whether the settings are stored when the wizard goes: not after the
    // user discarded them.
    bool m_keepSettings = true;
};

// Runs the wizard on the open project with its placement.
void RunETDocumentForm(QWidget *owner, const ProjectContext &context, TProjektData *projektData);
