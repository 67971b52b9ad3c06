#pragma once

#include "app/dialogs/KVDialog.h"
#include "storage/ProjektData.h"
#include "storage/WebServices.h"

#include <memory>

class TProgramOptions;
namespace Ui {
class TProjektDataForm;
}

// The project data dialog: the construction site, the client and the
// planner (free text or detailed fields), the remark, the date, the years
// and the site's position with its address search and map view; the data
// travel to and from the clipboard as XML. It edits a copy of the data and
// assigns it to the caller's object on OK.
class TProjektDataForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 205;

    // options: the program options (the simple pages' switch, the cancel
    // question, the web services); may be null.
    TProjektDataForm(QWidget *owner, TProjektData &data, TProgramOptions *options);
    ~TProjektDataForm() override;

    // The copy being edited.
    TProjektData &Data() { return m_data; }
    // The web services the look-ups use; from the program options.
    WebServiceSettings Services;

    void DataToControls(bool setupPages);
    // Raises on a field that does not read; that field has the focus.
    void ControlsToData();

    void OKClick();
    void DateButtonClick();
    void FromBuildingButtonClick();
    void ExportButtonClick();
    void ImportButtonClick();
    void ShowOnMapButtonClick();
    void BuildingPageControlChange(int index);
    void GPSModeChange();
    void GPSValueChange();
    // The "..." buttons: tag 0 site, 1 client, 2 planner.
    void Button1Click(int tag);
    void SearchByAddressButtonClick();

    // Cancel, Escape and the window's close button ask first when the
    // program options say so.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowPosition();
    void TakeHit(const TGPSResult &hit);

    std::unique_ptr<Ui::TProjektDataForm> m_ui;
    TProjektData &m_target;
    TProjektData m_data;
    TProgramOptions *m_options;
    bool m_inValueChange = false;
};

// The main window's dialog on the open project's data: true on OK, with the
// data assigned; the placement is restored before and stored after.
bool RunProjektDataForm(QWidget *owner, TProjektData &data);
