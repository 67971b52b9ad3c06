// The typed model's dialog driven through its named controls: a model
// without a type, the window page, the type pictures, the picture of a
// wall-floor model, the script saved from it, Cancel and OK; and the known-
// value structure dialog's button that opens it.

#include "TypedFormsTestSupport.h"

#include "ui/thermalbridges/typed/Agros2dForm.h"
#include "ui/thermalbridges/typed/Agros2dFrame.h"
#include "ui/thermalbridges/typed/AgrosFormResources.h"
#include "model/fabric/thermalbridge/typed/reports/AgrosModelPainter.h"

#include "ui/fabric/PanelModifyForm2.h"

#include "reports/MultiPicture.h"

#include <QComboBox>
#include <QScreen>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Each test builds a panel on its own stack and hands the form a pointer to it, so the panel has
// to be declared before the form and outlive it. What the form changed is read from Model() while
// it is open, and from the panel after OK or Cancel.
class Agros2dFormTest : public TypedFormsTest {
protected:
    static bool PageShown(const TAgros2dForm &form, QWidget *page)
    {
        // indexOf gives -1 for a widget that is not a page of the control, and that counts as not
        // shown. isTabVisible reads the tab's own flag, so the answer does not depend on the
        // dialog being on the screen.
        const int i = form.PageControl1->indexOf(page);
        return i >= 0 && form.PageControl1->isTabVisible(i);
    }
    // Gives a known-value structure (simple = 1) that carries the typed model. The tests compare
    // this panel before and after the dialog closes.
    static Panel Bridge(const TAgrosModel &model)
    {
        Panel p;
        p.simple = 1;
        p.Type.Set(17);
        p.x = 1;
        p.AgrosModel = model;
        return p;
    }
};

TEST_F(Agros2dFormTest, AModelWithoutATypeOpensWithThePagesHidden)
{
    TAgrosModel model = WallFloor();
    // Reset takes away the type but leaves the layers, which is why the first frame can still list
    // two of them once a type is picked below.
    model.Reset();
    Panel bridge = Bridge(model);
    TAgros2dForm form(nullptr, &bridge);
    form.show();
    EXPECT_EQ(form.GeometryType->currentIndex(), -1);
    EXPECT_FALSE(form.PageControl1->isVisible());
    EXPECT_FALSE(form.AgrosModelSaveButton->isEnabled()) << "nothing to write";

    // The combo box rows follow the type values, so a type constant serves directly as the row
    // index. The change is handled within this call, and the checks can follow at once.
    form.GeometryType->setCurrentIndex(TAgrosModel::WallSlab);
    EXPECT_TRUE(form.PageControl1->isVisible());
    EXPECT_EQ(form.Model().Type, TAgrosModel::WallSlab);
    EXPECT_TRUE(PageShown(form, form.TabSheet1));
    EXPECT_TRUE(PageShown(form, form.TabSheet2));
    EXPECT_FALSE(PageShown(form, form.TabSheet3));
    EXPECT_EQ(form.PageControl1->tabText(0), QStringLiteral("Fal"));
    EXPECT_EQ(form.PageControl1->tabText(1), QStringLiteral("Födém"));
    EXPECT_EQ(form.Frames[0]->LayerList->topLevelItemCount(), 2) << "the layers kept in the model show";
    // The form already has the new type in its own model here, while the structure's model is
    // still undefined. The two are separate copies until OK.
    EXPECT_FALSE(bridge.AgrosModel.IsDefined()) << "nothing reaches the structure before OK";
}

TEST_F(Agros2dFormTest, TheDialogGrowingWithItsPagesStaysOnTheScreen)
{
    TAgrosModel model = WallFloor();
    model.Reset();
    Panel bridge = Bridge(model);
    TAgros2dForm form(nullptr, &bridge);
    form.show();
    // The usable area is read after show(), when the window has a screen and a frame whose height
    // can be measured.
    const QRect free = form.screen()->availableGeometry();
    // Left where the bottom of the screen is near, as over a tall owner.
    form.move(free.left() + 40, free.bottom() - form.frameGeometry().height() - 10);
    // Picking a type brings up the hidden pages and the dialog gets taller. With a free area of
    // rows 0 to 1039 and a height of 300, the move put the top at 729; grown to 600 the dialog
    // would end at row 1328, so it has to move up.
    form.GeometryType->setCurrentIndex(TAgrosModel::WallSlab);
    const QRect frame = form.frameGeometry();
    EXPECT_GE(frame.top(), free.top());
    EXPECT_GE(frame.left(), free.left());
    // A dialog that fits must end inside the free area. One that is taller cannot, and then its
    // top edge is what must stay in reach.
    if (frame.height() <= free.height())
        EXPECT_LE(frame.bottom(), free.bottom()) << "the buttons stay within reach";
    else
        EXPECT_EQ(frame.top(), free.top()) << "taller than the screen: as high as it goes";
}

TEST_F(Agros2dFormTest, TheDialogsTextsReachNoFrameControl)
{
    // The form's translation finds a control by its name anywhere in the
    // form, the frames first: a name of the dialog's own that a frame also
    // has would take the frame's control. Only the field names both carry,
    // which have no texts, are shared.
    TAgros2dForm form(nullptr, nullptr);
    // Names are collected in two sets, by whether the control lies inside a layer frame or belongs
    // to the dialog itself. Their intersection is the set of names a lookup could confuse.
    QSet<QString> own, framed;
    for (QObject *o : form.findChildren<QObject *>()) {
        // Qt's own parts of a tab bar carry names of their own.
        if (o->objectName().isEmpty() || o->objectName().startsWith(QLatin1String("qt_")) ||
            qobject_cast<QTabBar *>(o->parent()))
            continue;
        bool inFrame = false;
        // The control may sit several levels deep in a frame, on a page or in a group, so the
        // whole chain of parents is walked until a frame or the top is met.
        for (QObject *p = o->parent(); p && !inFrame; p = p->parent())
            inFrame = qobject_cast<TAgros2dFrame *>(p) != nullptr;
        (inFrame ? framed : own).insert(o->objectName());
    }
    QStringList shared = (own & framed).values();
    // A QSet has no fixed order, so the names are sorted before they are compared with the list.
    // The comparison is exact: a further shared name fails the test, and so does one of these
    // three going missing.
    shared.sort();
    EXPECT_EQ(shared, (QStringList{QStringLiteral("InsideAlpha"), QStringLiteral("OutsideAlpha"),
                                   QStringLiteral("PageControl1")}));
}

TEST_F(Agros2dFormTest, TheWindowPageFollowsTheType)
{
    TAgrosModel model = WallFloor();
    model.Type = TAgrosModel::Window;
    model.FrameThickness = 7;
    model.FrameU = 1.5f;
    model.FramePosition = 4;
    model.IsolationThickness = 3;
    model.IsolationThermalCond = 0.04f;
    model.IsolationPos = 1;
    Panel bridge = Bridge(model);
    TAgros2dForm form(nullptr, &bridge);
    form.show();
    EXPECT_TRUE(PageShown(form, form.TabSheet4));
    EXPECT_FALSE(PageShown(form, form.TabSheet2)) << "the window type has one layer set";
    EXPECT_EQ(form.FrameThickness->text(), QStringLiteral("7"));
    EXPECT_EQ(form.IsolationPos->currentIndex(), 1);

    // The number is typed with a decimal comma, and the form reads it as 1.2 further down.
    form.FrameU->setText(QStringLiteral("1,2"));
    form.GeometryType->setCurrentIndex(TAgrosModel::Pillar);
    EXPECT_FALSE(PageShown(form, form.TabSheet4));
    EXPECT_EQ(form.FrameThickness->text(), QStringLiteral("7")) << "hidden, not cleared";
    EXPECT_EQ(form.FrameU->text(), QStringLiteral("1,2"));
    // The type is already Pillar when the model is read, so the typed 1,2 stays in the field and
    // the model keeps 1.5. Switching back to Window below is what lets the same text through.
    EXPECT_FLOAT_EQ(form.Model().FrameU, 1.5f) << "the window data are read only for the window type";
    form.GeometryType->setCurrentIndex(TAgrosModel::Window);
    EXPECT_TRUE(PageShown(form, form.TabSheet4));
    EXPECT_FLOAT_EQ(form.Model().FrameU, 1.2f);
    EXPECT_FLOAT_EQ(form.Model().FrameThickness, 7);
}

TEST_F(Agros2dFormTest, EveryTypeHasItsPicture)
{
    // The pictures are loaded by name here before any form exists in this test, so the resources
    // are set up explicitly first.
    InitAgrosFormResources();
    // The loop runs to TypeCount, so a type added to the model needs a picture named TB_ and its
    // number, or this test fails.
    for (int type = 0; type < TAgrosModel::TypeCount; ++type) {
        TMultiPicture picture;
        EXPECT_TRUE(picture.LoadFromResource(QStringLiteral("TB_%1").arg(type))) << type;
        EXPECT_GT(picture.Width(), 100) << type;
    }
    TAgrosModel model = WallFloor();
    Panel bridge = Bridge(model);
    TAgros2dForm form(nullptr, &bridge);
    form.GeometryType->setCurrentIndex(TAgrosModel::Balcony);
    ASSERT_TRUE(form.TypePicture().IsLoaded());
    // The form was never shown; picking the type alone must load the picture and put it in the
    // label.
    EXPECT_FALSE(form.GeometryImage->pixmap().isNull());
}

TEST_F(Agros2dFormTest, TheWallFloorModelIsPaintedInItsLayerColours)
{
    TAgrosModel model = WallFloor();
    // At 1 pixel per mm: the slab's first layer (XPS, 15 cm) lies on top
    // from x 0; the wall's first layer (EPS, 12 cm) runs down below the
    // slab's 35 cm from x 0.
    QImage image(3000, 3000, QImage::Format_RGB32);
    image.fill(Qt::white);
    QSize painted;
    {
        // The inner block ends the painter before the pixels are read and before the image is
        // filled again further down.
        QPainter painter(&image);
        painted = BuildAndPaint(model, painter, 1.0);
    }
    // BuildAndPaint fills the geometry into the model it is given, so the edges can be looked at
    // afterwards.
    EXPECT_FALSE(model.Edges.empty()) << "the geometry was built";
    EXPECT_GT(painted.width(), 420);
    // The sample points follow from the thicknesses at 1 pixel per mm. In the slab y 50 lies
    // within the first 150 rows and y 250 between 150 and 350. Below the slab, at y 600, x 60 lies
    // within the 120 columns of EPS and x 250 beyond them in the brick.
    EXPECT_EQ(image.pixelColor(200, 50), QColor(255, 255, 128)) << "XPS";
    EXPECT_EQ(image.pixelColor(200, 250), QColor(128, 128, 128)) << "concrete";
    EXPECT_EQ(image.pixelColor(60, 600), QColor(255, 255, 0)) << "EPS";
    EXPECT_EQ(image.pixelColor(250, 600), QColor(255, 0, 0)) << "brick";
    EXPECT_EQ(image.pixelColor(1000, 1000), QColor(Qt::white)) << "inside the room nothing";

    // Where two rectangles of a model overlap, the picture is black.
    int overlaps = 0;
    for (int type = 0; type < TAgrosModel::TypeCount; ++type) {
        TAgrosModel any = WallFloor();
        any.Type = qint16(type);
        // The third panel gets the second one's layers, so that types which use three panels have
        // something to lay there too.
        any.Panels[2].Layers = any.Panels[1].Layers;
        // An internal wall shifted outwards runs into the wall it joins.
        if (type == TAgrosModel::InternalWall || type == TAgrosModel::SlabInternalWall)
            any.Panels[1].Offset = -10;
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            BuildAndPaint(any, painter, 1.0);
        }
        // Starting k at j + 1 takes each pair of rectangles once and never compares a rectangle
        // with itself.
        for (size_t j = 0; j < any.Rects.size(); ++j)
            for (size_t k = j + 1; k < any.Rects.size(); ++k) {
                const TAgrosLayerRect &a = any.Rects[j];
                const TAgrosLayerRect &b = any.Rects[k];
                // The corners may come in either order, so both rectangles are normalized before
                // they are intersected. At scale 1 their coordinates in mm can be used directly as
                // pixel positions.
                const QRectF both = QRectF(QPointF(a.X0, a.Y0), QPointF(a.X1, a.Y1))
                                        .normalized()
                                        .intersected(QRectF(QPointF(b.X0, b.Y0), QPointF(b.X1, b.Y1)).normalized());
                // Rectangles that merely touch give an empty or very thin intersection, whose
                // centre would fall on a border line. Under 3 mm either way the pair is not
                // counted.
                if (both.width() < 3 || both.height() < 3)
                    continue;
                ++overlaps;
                EXPECT_EQ(image.pixelColor(both.center().toPoint()), QColor(Qt::black)) << "type " << type;
            }
    }
    // Without this count the loop would also pass if no pair overlapped and no pixel had been
    // looked at.
    EXPECT_GT(overlaps, 0) << "an internal wall shifted into the wall it joins overlaps it";

    TAgros2dForm form(nullptr, nullptr);
    form.GeometryType->setCurrentIndex(TAgrosModel::WallSlab);
    form.Model() = WallFloor();
    // The model was replaced through the reference from Model(), after the type change had drawn
    // the old one. Moving the slider has the picture drawn from the new layers, at a scale of
    // about 1.
    form.ZoomRate->setValue(10);
    // The three values fit a scale that grows by equal factors, from 1/12 at position 0 to 1 at
    // position 10. At position 6 that is 12^0.6 / 12 = 4.44 / 12 = 0.370.
    EXPECT_NEAR(TAgros2dForm::ZoomScale(0), 0.0833, 0.0005);
    EXPECT_NEAR(TAgros2dForm::ZoomScale(6), 0.370, 0.001);
    EXPECT_NEAR(TAgros2dForm::ZoomScale(10), 1.0, 0.002);
    EXPECT_EQ(form.ModelPaintBox->pixmap().toImage().pixelColor(200, 50), QColor(255, 255, 128));
}

TEST_F(Agros2dFormTest, CancelLeavesTheStructureEvenAfterASavedScript)
{
    // Collects the message boxes so that the test can read them and none waits for a click.
    ScriptedPrompts prompts;
    Panel bridge = Bridge(WallFloor());
    const QString file = m_dir.path() + QStringLiteral("/junction.py");
    {
        TAgros2dForm form(nullptr, &bridge);
        form.show();
        form.Frames[0]->InsideAlpha->setText(QStringLiteral("7,7"));
        SelectRowIndex(form.Frames[0]->LayerList, 0);
        form.Frames[0]->DeleteButton->click();
        // The deletion shows in the form's own model at once. The structure's copy is checked
        // after Cancel.
        ASSERT_EQ(form.Model().Panels[0].Layers.size(), 1u);

        // DriveModal runs the click, hands the dialog that opens to the handler, and returns the
        // names of the dialogs met.
        const QStringList met = DriveModal([&] { form.AgrosModelSaveButton->click(); }, {[&](QDialog &d) {
                                               auto *save = qobject_cast<QFileDialog *>(&d);
                                               ASSERT_NE(save, nullptr);
                                               save->selectFile(file);
                                               d.accept(); // the file dialog's own accept, through its base
                                           }});
        EXPECT_EQ(met, QStringList{QStringLiteral("SaveDialog1")});
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray script = written.readAll();
        EXPECT_TRUE(script.contains("sumAU = ")) << "the script of the picture's model";
        // Typed as 7,7 and written as 7.7: saving reads the fields into the model first, and the
        // script uses a decimal point.
        EXPECT_TRUE(script.contains("Inside_7.7")) << "with the alpha typed before saving";
        ASSERT_EQ(prompts.Messages.size(), 1);
        EXPECT_EQ(prompts.Messages.constFirst().Text,
                  QStringLiteral("[szkript: %1]").arg(QDir::toNativeSeparators(file)));

        form.CancelButton->click();
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    // Checked once the form is gone: the deleted layer and the typed alpha were both dropped,
    // although the script had been written from them.
    EXPECT_EQ(bridge.AgrosModel.Panels[0].Layers.size(), 2u);
    EXPECT_FLOAT_EQ(bridge.AgrosModel.Panels[0].InsideAlpha, 8);

    // A model that lays nothing is refused with the error, and no file.
    TAgrosModel empty;
    empty.Type = TAgrosModel::WallSlab;
    Panel nothing = Bridge(empty);
    TAgros2dForm form(nullptr, &nothing);
    prompts.Messages.clear();
    const QString none = m_dir.path() + QStringLiteral("/none.py");
    // SaveScript is called directly with a path, so no file dialog comes up and the one message
    // expected is the error.
    EXPECT_FALSE(form.SaveScript(none));
    EXPECT_FALSE(QFile::exists(none));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_NE(prompts.Messages.constFirst().Flags & MB_ICONSTOP, 0);
}

TEST_F(Agros2dFormTest, OkCopiesTheModelWithWhatWasTyped)
{
    Panel bridge = Bridge(WallFloor());
    // The structure starts without a type but with its layers, so the type found after OK must
    // come from the dialog.
    bridge.AgrosModel.Reset();
    TAgros2dForm form(nullptr, &bridge);
    form.GeometryType->setCurrentIndex(TAgrosModel::WallSlabParapet);
    // The parapet type uses the third frame, whose extra field holds the parapet height. It is
    // kept as option text, so the check below compares strings.
    form.Frames[2]->OtherParam->setText(QStringLiteral("60"));
    form.Frames[1]->OutsideAlpha->setText(QStringLiteral("20"));
    form.OkButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(bridge.AgrosModel.Type, TAgrosModel::WallSlabParapet);
    EXPECT_FLOAT_EQ(bridge.AgrosModel.Panels[1].OutsideAlpha, 20) << "typed and not yet painted";
    EXPECT_EQ(bridge.AgrosModel.Panels[2].Options.GetValue(TAgrosPanel::AttikaHeight), QStringLiteral("60"));
    EXPECT_EQ(bridge.AgrosModel.Panels[0].Layers.size(), 2u);
}

TEST_F(Agros2dFormTest, TheStructureDialogOpensTheModelOfItsKind)
{
    // The registration is global and outlives this test, which is why the last line takes it back
    // with a null dialog.
    RegisterTypedModelDialogs();
    Panel bridge = Bridge(WallFloor());
    bridge.k = 0.2f;
    TPanelModifyForm2 form(bridge, nullptr);
    form.show();
    EXPECT_TRUE(form.PageControl1->isTabVisible(form.PageControl1->indexOf(form.BridgeTabSheet)));
    // isHidden asks for the control's own flag. isVisible would also be false when a page or
    // window around it is not shown.
    EXPECT_FALSE(form.Agros2DModelButton->isHidden());
    EXPECT_FALSE(form.ModelMainType->isHidden());
    EXPECT_EQ(form.ModelMainType->currentIndex(), 0) << "no grid points: the typed model";

    // The button opens the registered dialog modally, so the type is picked and OK pressed from
    // the handler while the click is still running.
    QStringList met = DriveModal([&] { form.Agros2DModelButton->click(); }, {[](QDialog &d) {
                                     auto &typed = static_cast<TAgros2dForm &>(d);
                                     typed.GeometryType->setCurrentIndex(TAgrosModel::InternalWall);
                                     typed.OkButton->click();
                                 }});
    EXPECT_EQ(met, QStringList{QStringLiteral("TAgros2dForm")});
    EXPECT_EQ(bridge.AgrosModel.Type, TAgrosModel::InternalWall) << "edited in the structure dialog's panel";

    form.ModelMainType->setCurrentIndex(1);
    // With the grid kind chosen no handler is given; the names of the dialogs met are enough for
    // the check.
    met = DriveModal([&] { form.Agros2DModelButton->click(); }, {});
    EXPECT_FALSE(met.contains(QStringLiteral("TAgros2dForm"))) << "the grid kind is not the typed dialog";

    form.ModelMainType->setCurrentIndex(0);
    // A grid point is put straight into the panel, so that both kinds of model are there when OK
    // has to decide by the chosen kind which one stays.
    bridge.GridModel.Points.emplace_back(qint16(1), qint16(1));
    form.OK->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(bridge.GridModel.IsDefined()) << "the typed kind kept: the grid model goes";
    EXPECT_EQ(bridge.AgrosModel.Type, TAgrosModel::InternalWall);
    RegisterThermalBridgeModelDialog(ThermalBridgeModelKind::Typed, nullptr);
}

TEST_F(Agros2dFormTest, WithoutTheTypedDialogTheButtonSaysSo)
{
    ScriptedPrompts prompts;
    // Taking the registration away first makes the outcome independent of the tests that ran
    // before in the same process.
    RegisterThermalBridgeModelDialog(ThermalBridgeModelKind::Typed, nullptr);
    Panel bridge = Bridge(WallFloor());
    TPanelModifyForm2 form(bridge, nullptr);
    form.Agros2DModelButton->click();
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages.constFirst().Text, QStringLiteral("[nem érhető el]"));
}

} // namespace
