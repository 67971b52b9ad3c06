#include "SectionModifyForm.h"

#include "ui_SectionModifyForm.h"

#include "SectionFormHelpers.h"

#include "core/Languages.h"
#include "core/Messages.h"
#include "hydraulics/network/NormalSection.h"
#include "storage/ProgramOptions.h"
#include "ui/network/hydraulic/HydraulicDialogPage.h"
#include "ui/network/hydraulic/HydraulicPage.h"
#include "widgets/ControlHelpers.h"

using namespace sectionforms;

namespace {

// What a section has no use for: the second valve, the available pressures,
// the radiators' loss, the required throttling, and the mode radios (a
// section shows the calculated network's mode).
const std::vector<int> &SectionLacks()
{
    static const std::vector<int> tags{14, 15, 16, 17, 18, 19, 43, 56, 60, 66, 69, 25, 61, 48, 41, 63, 64};
    return tags;
}

} // namespace

TSectionModifyForm::TSectionModifyForm(QWidget *owner, TNormalSection &section)
    : TKVDialog(owner, HelpContext), m_ui(std::make_unique<Ui::TSectionModifyForm>()), m_section(section)
{
    m_ui->setupUi(this);
    StatusBar = m_ui->StatusBar;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    HydraulicControls = m_ui->HydraulicControls;
    HydraulicControls->RemoveControls(SectionLacks());
    FinishForm();
    setWindowTitle(DialogCaption(windowTitle(), m_section.ListName()));

    Hydraulics = new THydraulicDialogPage(m_section.Hydraulic, this);
    Hydraulics->NetworkOpen = NetworkCalculationOpen();
    Hydraulics->NetworkStreamIndex = ElementCalcContext().StreamIndex;
    Hydraulics->CalcContext = [] { return ElementCalcContext(); };
    Hydraulics->FillDialogPage(this);
    QString error;
    try {
        HydraulicCalcContext context = ElementCalcContext();
        m_section.Calculate(context);
    } catch (const std::exception &e) {
        error = ErrorText(e);
    }
    Hydraulics->UpdateDialogPage(false);
    KeepDialogAsWideAsPage(*this, *m_ui->HydraulicControlsScroll);
    // The page's own status must not hide why the section did not
    // calculate; the dialog opens anyway.
    if (!error.isEmpty())
        StatusBar->setText(error);

    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { reject(); });
}

TSectionModifyForm::~TSectionModifyForm() = default;

void TSectionModifyForm::OKClick()
{
    // A section joins two nodes: one whose name gives none at an end would
    // stand unconnected in every network.
    if (m_section.Hydraulic.ConnectionPoint[0].Name.trimmed().isEmpty() ||
        m_section.Hydraulic.ConnectionPoint[1].Name.trimmed().isEmpty()) {
        StatusBar->setText(TextNaming("IDS_SECTIONWITHOUTPOINTS", m_section.GetName()));
        return;
    }
    if (!Hydraulics->ReadDialogPage(true)) {
        NamePageFieldInStatus(this, StatusBar);
        return;
    }
    try {
        HydraulicCalcContext context = ElementCalcContext();
        m_section.Calculate(context);
    } catch (const std::exception &e) {
        StatusBar->setText(ErrorText(e));
        return;
    }
    done(IDOK);
}

void TSectionModifyForm::reject()
{
    if (!ConfirmDialogCancel())
        return;
    TKVDialog::reject();
}
