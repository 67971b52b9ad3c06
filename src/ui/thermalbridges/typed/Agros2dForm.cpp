/*
 * Edits a copy of a structure's typed thermal bridge model and shows it as a scaled picture. The
 * chosen geometry type decides which pages appear, and the frames and window fields feed the
 * model. ModelPaintBoxPaint is the centre: it takes the inputs into m_model, rebuilds the geometry
 * and draws it, so saving the script and OK both call it first. The structure receives the copy
 * only on OK.
 */
#include "Agros2dForm.h"
#include "ui_Agros2dForm.h"

#include "Agros2dFrame.h"
#include "AgrosFormResources.h"

#include "model/fabric/thermalbridge/typed/reports/AgrosModelPainter.h"

#include "model/fabric/Panel.h"
#include "ui/fabric/FabricFormSupport.h"
#include "ui/fabric/PanelModifyForm2.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "widgets/ControlHelpers.h"
#include "widgets/FormPlacement.h"
#include <QLayout>
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "widgets/ReadControlValue.h"
#include "widgets/TreeForComboForm.h"
#include "platform/FileFilter.h"
#include "reports/MultiPicture.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>

namespace {

QString WindowNumber(float value)
{
    return FabricNumberText(value, 4);
}

// A material picker under the field; the chosen leaf's number goes into it.
void PickNumberInto(QWidget *owner, QLineEdit *field, quint32 mask)
{
    // The picker opens at the field's screen position; note that CreateAt takes the vertical
    // coordinate before the horizontal one.
    const QPoint at = field->mapToGlobal(QPoint(0, 0));
    std::unique_ptr<TTreeForComboForm> picker = TTreeForComboForm::CreateAt(owner, field->height(), at.y(), at.x());
    FillMaterialTree(picker->TreeView, mask);
    if (picker->exec() != QDialog::Accepted)
        return;
    // Only an entry whose text contains "=" carries a number to take; with any other choice the
    // field keeps its text.
    if (picker->SelectedText.contains(QLatin1Char('=')))
        field->setText(MaterialLeafNumber(picker->SelectedText));
}

} // namespace

double TAgros2dForm::ZoomScale(int position)
{
    // Each slider step multiplies the scale by about 1.28: position 0 gives about 0.083 and
    // position 10 about 1.0.
    return std::exp((position + 1) * 0.2485) * 0.065;
}

TAgros2dForm::TAgros2dForm(QWidget *owner, Panel *structure)
    : QDialog(owner), m_ui(new Ui::TAgros2dForm), m_model(new TAgrosModel), m_picture(new TMultiPicture),
      m_structure(structure)
{
    InitAgrosFormResources();
    m_ui->setupUi(this);
    ModelPaintBox = m_ui->ModelPaintBox;
    ScrollBox1 = m_ui->ScrollBox1;
    GeometryType = m_ui->GeometryType;
    GeometryImage = m_ui->GeometryImage;
    ZoomRate = m_ui->ZoomRate;
    OkButton = m_ui->OkButton;
    CancelButton = m_ui->CancelButton;
    HelpButton = m_ui->HelpButton;
    AgrosModelSaveButton = m_ui->AgrosModelSaveButton;
    PageControl1 = m_ui->PageControl1;
    TabSheet1 = m_ui->TabSheet1;
    TabSheet2 = m_ui->TabSheet2;
    TabSheet3 = m_ui->TabSheet3;
    TabSheet4 = m_ui->TabSheet4;
    Frames = {m_ui->Agros2dPanel1, m_ui->Agros2dPanel2, m_ui->Agros2dPanel3};
    InsideAlpha = m_ui->InsideAlpha;
    OutsideAlpha = m_ui->OutsideAlpha;
    FrameThickness = m_ui->FrameThickness;
    FrameU = m_ui->FrameU;
    FramePosition = m_ui->FramePosition;
    FrameSpeedButton = m_ui->FrameSpeedButton;
    IsolationThickness = m_ui->IsolationThickness;
    IsolationThermalCond = m_ui->IsolationThermalCond;
    IsolationSpeedButton = m_ui->IsolationSpeedButton;
    IsolationPos = m_ui->IsolationPos;

    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setOption(QFileDialog::DontUseNativeDialog);
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    // A file name typed without an extension gets ".py".
    SaveDialog1->setDefaultSuffix(QStringLiteral("py"));
    SaveDialog1->setNameFilters(
        NameFiltersFromToolkit(Languages().TextOrKey(QStringLiteral("IDS_AGROSMODELFILTER"))));
    TranslateForm(Languages(), this);
    SetFormHelpContext(this, HelpContext);
    QPalette white = ModelPaintBox->palette();
    white.setColor(QPalette::Window, Qt::white);
    ModelPaintBox->setPalette(white);
    ScrollBox1->setBackgroundRole(QPalette::Base);

    // The copy is made before the frames are attached below, as they are given addresses inside
    // m_model. The object behind m_model must therefore stay the same while the dialog lives.
    if (m_structure)
        *m_model = m_structure->AgrosModel;
    {
        const QSignalBlocker block(GeometryType);
        // A stored type the box has no entry for selects nothing, and GeometryTypeChange at the
        // end then takes -1 into the model.
        GeometryType->setCurrentIndex(m_model->Type >= 0 && m_model->Type < GeometryType->count() ? m_model->Type : -1);
    }
    // One page for each panel of the model, in the panels' order; the array has to grow along with
    // PanelCount.
    QWidget *pages[] = {TabSheet1, TabSheet2, TabSheet3};
    for (int i = 0; i < TAgrosModel::PanelCount; ++i)
        Frames[size_t(i)]->Attach(&m_model->Panels[size_t(i)], this, pages[i], m_model->Type, i);
    WriteWindowData();

    connect(GeometryType, &QComboBox::currentIndexChanged, this, &TAgros2dForm::GeometryTypeChange);
    connect(ZoomRate, &QSlider::valueChanged, this, &TAgros2dForm::ModelPaintBoxPaint);
    // editingFinished comes on Enter or when the field loses the focus, not with each key, so the
    // picture is not rebuilt for half-typed numbers.
    for (QLineEdit *field : {InsideAlpha, OutsideAlpha, FrameThickness, FrameU, FramePosition, IsolationThickness,
                             IsolationThermalCond})
        connect(field, &QLineEdit::editingFinished, this, &TAgros2dForm::ModelPaintBoxPaint);
    connect(IsolationPos, &QComboBox::currentIndexChanged, this, &TAgros2dForm::ModelPaintBoxPaint);
    connect(FrameSpeedButton, &QToolButton::clicked, this, &TAgros2dForm::FrameSpeedButtonClick);
    connect(IsolationSpeedButton, &QToolButton::clicked, this, &TAgros2dForm::IsolationSpeedButtonClick);
    connect(AgrosModelSaveButton, &QPushButton::clicked, this, &TAgros2dForm::AgrosModelSaveButtonClick);
    connect(OkButton, &QPushButton::clicked, this, &TAgros2dForm::OkButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TAgros2dForm::reject);
    connect(HelpButton, &QPushButton::clicked, this, [] { ShowHelp(HelpContext); });

    // Until here ModelPaintBoxPaint returns at once, so a signal during the setup cannot read
    // fields that are not filled yet. The call below then sets up the pages and paints the first
    // picture.
    m_ready = true;
    GeometryTypeChange();
}

TAgros2dForm::~TAgros2dForm() = default;

void TAgros2dForm::GeometryTypeChange()
{
    m_model->Type = qint16(GeometryType->currentIndex());
    // Without a type there is nothing to edit or export: the pages are hidden, the script button
    // is disabled, and the pictures are left as they are.
    if (m_model->Type < 0) {
        PageControl1->hide();
        AgrosModelSaveButton->setEnabled(false);
        return;
    }
    PageControl1->show();
    AgrosModelSaveButton->setEnabled(true);
    // The sketch is looked up by the type's number, so type 2 loads "TB_2".
    m_picture->LoadFromResource(QStringLiteral("TB_%1").arg(m_model->Type));
    GeometryImagePaint();
    // The frames are set up for the new type before the repaint, which reads them back with that
    // same type.
    for (TAgros2dFrame *frame : Frames)
        frame->SetupForType(m_model->Type);
    SetPageShown(PageControl1, TabSheet4, m_model->Type == TAgrosModel::Window);
    ModelPaintBoxPaint();
    // The pages make the dialog taller: it must not grow past the screen's
    // bottom, where its buttons would be out of reach.
    if (isVisible() && layout()) {
        layout()->activate();
        KeepOnScreen(this);
    }
}

void TAgros2dForm::GeometryImagePaint()
{
    // A type whose sketch could not be loaded shows an empty label instead of the sketch of the
    // type before.
    if (!m_picture->IsLoaded()) {
        GeometryImage->clear();
        return;
    }
    QPixmap pixmap(m_picture->Width(), m_picture->Height());
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    m_picture->Draw(painter, QRect(0, 0, m_picture->Width(), m_picture->Height()));
    // The painter is ended before the label takes the pixmap, which must not be copied while it is
    // still being painted on.
    painter.end();
    GeometryImage->setPixmap(pixmap);
}

bool TAgros2dForm::ReadWindowData()
{
    TAgrosModel &m = *m_model;
    // The values are taken one by one. When a field raises, those before it are already in the
    // model, while it and the later ones, including the insulation position, keep their former
    // values.
    try {
        m.InsideAlpha = ReadEditValue(InsideAlpha, PV_ANY);
        m.OutsideAlpha = ReadEditValue(OutsideAlpha, PV_ANY);
        m.FrameThickness = ReadEditValue(FrameThickness, PV_ANY);
        m.FrameU = ReadEditValue(FrameU, PV_ANY);
        m.FramePosition = ReadEditValue(FramePosition, PV_ANY);
        m.IsolationThickness = ReadEditValue(IsolationThickness, PV_ANY);
        m.IsolationThermalCond = ReadEditValue(IsolationThermalCond, PV_ANY);
    } catch (const Exception &) {
        return false;
    }
    // No selection is -1 and is stored as 0, the same entry WriteWindowData falls back to for a
    // position out of range.
    m.IsolationPos = qint16(std::max(0, IsolationPos->currentIndex()));
    return true;
}

void TAgros2dForm::WriteWindowData()
{
    const TAgrosModel &m = *m_model;
    InsideAlpha->setText(WindowNumber(m.InsideAlpha));
    OutsideAlpha->setText(WindowNumber(m.OutsideAlpha));
    FrameThickness->setText(WindowNumber(m.FrameThickness));
    FrameU->setText(WindowNumber(m.FrameU));
    FramePosition->setText(WindowNumber(m.FramePosition));
    IsolationThickness->setText(WindowNumber(m.IsolationThickness));
    IsolationThermalCond->setText(WindowNumber(m.IsolationThermalCond));
    // setText raises no editingFinished, so the line edits need no blocking; a combo box does
    // signal a change made by the program.
    const QSignalBlocker block(IsolationPos);
    IsolationPos->setCurrentIndex(m.IsolationPos >= 0 && m.IsolationPos < IsolationPos->count() ? m.IsolationPos : 0);
}

void TAgros2dForm::ModelPaintBoxPaint()
{
    if (!m_ready)
        return;
    // The inputs go into the model before BuildGeometry, so that the size and the picture below
    // belong to the same values.
    for (TAgros2dFrame *frame : Frames)
        frame->ApplyToPanel(m_model->Type);
    if (m_model->Type == TAgrosModel::Window)
        ReadWindowData();
    const double scale = ZoomScale(ZoomRate->value());
    m_model->BuildGeometry();
    const QSize size = AgrosModelPictureSize(*m_model, scale);
    // The minimum of 10 pixels keeps the pixmap valid when the model has no extent; a picture 300
    // pixels wide gets 301.
    const QSize box(std::max(10, size.width() + 1), std::max(10, size.height() + 1));
    QPixmap pixmap(box);
    pixmap.fill(Qt::white);
    {
        // The inner block ends the painter before the pixmap is handed to the label.
        QPainter painter(&pixmap);
        PaintAgrosModel(*m_model, painter, scale);
    }
    ModelPaintBox->setPixmap(pixmap);
    ModelPaintBox->resize(box);
    // The scroll area's contents follow the picture's size, so the scroll range fits the zoom.
    if (QWidget *contents = ScrollBox1->widget())
        contents->resize(box);
}

void TAgros2dForm::FrameSpeedButtonClick()
{
    PickNumberInto(this, FrameU, 0x20u);
    // Text set by the program does not count as finished editing, so the repaint is asked for
    // here. After a cancelled pick it merely redraws the same values.
    ModelPaintBoxPaint();
}

void TAgros2dForm::IsolationSpeedButtonClick()
{
    PickNumberInto(this, IsolationThermalCond, 0x3u);
    ModelPaintBoxPaint();
}

bool TAgros2dForm::SaveScript(const QString &fileName)
{
    // The script is the picture's model: the fields are taken first.
    ModelPaintBoxPaint();
    // A failed write is shown and ends with false, so the message of success appears only for a
    // script that was written.
    try {
        m_model->WriteAgrosScript(fileName);
    } catch (const Exception &e) {
        ShowMessageBox(this, e.Text(), MB_ICONSTOP | MB_OK);
        return false;
    }
    QString saved = Tr(QStringLiteral("IDS_AGROSSCRIPTSAVED")).replace(QStringLiteral("%s"), QDir::toNativeSeparators(fileName));
    // The model's note on its reference convention is added to the message only when it has one.
    if (!m_model->ReferenceConvention().isEmpty())
        saved += QStringLiteral("\n\n") + m_model->ReferenceConvention();
    ShowMessageBox(this, saved, MB_ICONINFORMATION | MB_OK);
    return true;
}

void TAgros2dForm::AgrosModelSaveButtonClick()
{
    if (SaveDialog1->exec() != QDialog::Accepted || SaveDialog1->selectedFiles().isEmpty())
        return;
    SaveScript(SaveDialog1->selectedFiles().constFirst());
}

void TAgros2dForm::OkButtonClick()
{
    // What was typed since the picture was last painted counts too.
    ModelPaintBoxPaint();
    // Opened without a structure, the dialog still ends with OK, but its model is dropped with it.
    if (m_structure)
        m_structure->AgrosModel = *m_model;
    accept();
}

bool RunTypedModelDialog(QWidget *parent, Panel *panel)
{
    TAgros2dForm form(parent, panel);
    return RunFabricDialog(form);
}

void RegisterTypedModelDialogs()
{
    // Makes the general thermal bridge code open this dialog for models of the typed kind; this
    // has to run before such a model is to be edited.
    RegisterThermalBridgeModelDialog(ThermalBridgeModelKind::Typed,
                                     [](QWidget *parent, Panel *panel) { return RunTypedModelDialog(parent, panel); });
}
