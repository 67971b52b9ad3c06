/*
 * Edits up to three corrections of a layer's conductivity, for temperature, humidity and age. Each
 * is a factor of at least 1; the first two are calculated or typed in, the third is typed in.
 * UpdateModifier sets the state of the controls, copies them into the modifier when asked,
 * recalculates the factors and tells whether the result can be accepted. Edits, OK and picks all
 * lead to it. A pick shows a tree built from the material database and parses the chosen row's
 * text back into the edits, so FillCorrectionTree and the Picked methods must agree on its format.
 */
#include "LayerLambdaModifierForm.h"
#include "ui_LayerLambdaModifierForm.h"

#include "FabricFormSupport.h"

#include "model/fabric/LayerModifier.h"
#include "model/fabric/Material.h"

#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "widgets/ReadControlValue.h"
#include "widgets/TreeForComboForm.h"
#include "storage/DataModuleForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>

namespace {

// An empty edit stands for 0; any other text is read under the sign rule.
float ReadModifierEdit(QLineEdit *edit, int mode)
{
    // The sign rule is skipped for an empty edit, so even a field that must be positive yields 0
    // without a message. UpdateModifier tests the values it needs afterwards.
    if (edit->text().trimmed().isEmpty())
        return 0;
    return ReadEditValue(edit, mode);
}

// e^(f (b - a)), at least 1.
float ModifierFactor(float f, float a, float b)
{
    // With f 0.005, a 10 and b 20 this is e^0.05, about 1.0513. With a and b exchanged it would be
    // about 0.951, and 1 is returned instead.
    const float value = float(std::exp(double(f) * (double(b) - double(a))));
    return value < 1 ? 1.0f : value;
}

// The comment of a pick: the material's name, and the row's name in
// parentheses when the row has one.
QString PickComment(const QString &text, const QString &material)
{
    // "0.005 1/K    (wet)" picked under the material "Foam" gives "Foam (wet)"; a row without a
    // parenthesis gives "Foam".
    const qsizetype open = text.indexOf(QLatin1Char('('));
    return open < 0 ? material : material + QLatin1Char(' ') + text.mid(open);
}

// With anyDepth the whole tree is searched and parent may be null; otherwise parent must be set
// and just its direct children are compared. Node data 0 keeps value rows, which carry 1, from
// being taken for a group.
QTreeWidgetItem *FindGroupNode(QTreeWidgetItem *parent, QTreeWidget *tree, const QString &text, bool anyDepth)
{
    const auto matches = [&](QTreeWidgetItem *node) {
        return node->text(0) == text && TTreeForComboForm::NodeData(node) == 0;
    };
    if (anyDepth) {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if (matches(*it))
                return *it;
        return nullptr;
    }
    for (int i = 0; i < parent->childCount(); ++i)
        if (matches(parent->child(i)))
            return parent->child(i);
    return nullptr;
}

} // namespace

TLayerLambdaModifierForm::TLayerLambdaModifierForm(QWidget *owner, TLayerLambdaModifier &modifier,
                                                   TDataModuleForm *materials)
    : QDialog(owner), m_ui(new Ui::TLayerLambdaModifierForm), m_modifier(modifier),
      m_materials(materials ? materials : Program().MaterialDatabase.get())
{
    m_ui->setupUi(this);
    SetFormHelpContext(this, HelpContext);
    OkButton = m_ui->OkButton;
    CancelButton = m_ui->CancelButton;
    Button3 = m_ui->Button3;
    StatusBar = m_ui->StatusBar;
    UseTempCorrection = m_ui->UseTempCorrection;
    UseHumidityCorrection = m_ui->UseHumidityCorrection;
    UseAgeCorrection = m_ui->UseAgeCorrection;
    TempGroupBox = m_ui->TempGroupBox;
    HumidityGroupBox = m_ui->HumidityGroupBox;
    AgeGroupBox = m_ui->AgeGroupBox;
    TempComment = m_ui->TempComment;
    TempSpeedButton = m_ui->TempSpeedButton;
    CalcTempCorrection = m_ui->CalcTempCorrection;
    GiveTempCorrection = m_ui->GiveTempCorrection;
    fT = m_ui->fT;
    T1 = m_ui->T1;
    T2 = m_ui->T2;
    GivedFT = m_ui->GivedFT;
    HumidityComment = m_ui->HumidityComment;
    HumiditySpeedButton = m_ui->HumiditySpeedButton;
    CalcHumidityCorrection = m_ui->CalcHumidityCorrection;
    GiveHumidityCorrection = m_ui->GiveHumidityCorrection;
    HumidityType = m_ui->HumidityType;
    fm = m_ui->fm;
    m1 = m_ui->m1;
    m2 = m_ui->m2;
    GivedFm = m_ui->GivedFm;
    Label17 = m_ui->Label17;
    Label19 = m_ui->Label19;
    Label20 = m_ui->Label20;
    Label21 = m_ui->Label21;
    Label23 = m_ui->Label23;
    AgeComment = m_ui->AgeComment;
    AgeSpeedButton = m_ui->AgeSpeedButton;
    GivedFa = m_ui->GivedFa;
    TranslateForm(Languages(), this);
    StatusBar->clear();

    const auto number = [](float v) { return FabricNumberText(v, 5); };
    using M = TLayerLambdaModifier;
    if (modifier.Flags & M::UseTemperature) {
        UseTempCorrection->setChecked(true);
        TempComment->setText(modifier.TempComment);
        // A given factor has no inputs to show, so these edits are filled only for a calculated
        // one. The factor itself is shown in both cases.
        if (modifier.Flags & M::TemperatureGiven) {
            GiveTempCorrection->setChecked(true);
        } else {
            fT->setText(number(modifier.fT));
            T1->setText(number(modifier.T1));
            T2->setText(number(modifier.T2));
        }
        GivedFT->setText(number(modifier.FT));
    } else {
        TempGroupBox->setEnabled(false);
    }
    if (modifier.Flags & M::UseHumidity) {
        UseHumidityCorrection->setChecked(true);
        HumidityComment->setText(modifier.HumidityComment);
        if (modifier.Flags & M::HumidityGiven) {
            GiveHumidityCorrection->setChecked(true);
        } else {
            HumidityType->setCurrentIndex((modifier.Flags & M::HumidityByVolume) ? 1 : 0);
            fm->setText(number(modifier.fm));
            m1->setText(number(modifier.m1));
            m2->setText(number(modifier.m2));
        }
        GivedFm->setText(number(modifier.Fm));
    } else {
        HumidityGroupBox->setEnabled(false);
    }
    if (modifier.Flags & M::UseAge) {
        UseAgeCorrection->setChecked(true);
        AgeComment->setText(modifier.AgeComment);
        GivedFa->setText(number(modifier.Fa));
    } else {
        AgeGroupBox->setEnabled(false);
    }
    // Sets the enabled states and unit labels and recalculates from the modifier as loaded.
    // Storing here would replace its values with the rounded numbers just put into the edits.
    UpdateModifier(false);
    m_loaded = true;

    // clicked comes from the user alone, so the setChecked calls above would not trigger it,
    // unlike toggled and currentIndexChanged below, which also follow changes made by code.
    for (QCheckBox *box : {UseTempCorrection, UseHumidityCorrection, UseAgeCorrection})
        connect(box, &QCheckBox::clicked, this, [this] { ValueChanged(); });
    // A choice between calculated and given toggles the calculated button
    // either way.
    for (QRadioButton *radio : {CalcTempCorrection, CalcHumidityCorrection})
        connect(radio, &QRadioButton::toggled, this, [this] { ValueChanged(); });
    // editingFinished is not sent by setText, so the Picked methods have to call UpdateModifier
    // themselves. The edits for given factors are not connected; they are read at the next store,
    // at the latest on OK.
    for (QLineEdit *edit : {fT, T1, T2, fm, m1, m2})
        connect(edit, &QLineEdit::editingFinished, this, [this] { ValueChanged(); });
    connect(HumidityType, &QComboBox::currentIndexChanged, this, [this] { ValueChanged(); });
    connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, [] { ShowHelp(HelpContext); });
    // Pick fills both texts only when a row was accepted, so a cancelled picker leaves the edits
    // alone.
    connect(TempSpeedButton, &QToolButton::clicked, this, [this] {
        QString text, material;
        if (Pick(TempComment, mtLambdaTempCorrection, text, material))
            TempPicked(text, material);
    });
    connect(HumiditySpeedButton, &QToolButton::clicked, this, [this] {
        QString text, material;
        if (Pick(HumidityComment, mtLambdaHumidityCorrection, text, material))
            HumidityPicked(text, material);
    });
    connect(AgeSpeedButton, &QToolButton::clicked, this, [this] {
        QString text, material;
        if (Pick(AgeComment, mtLambdaAgeCorrection, text, material))
            AgePicked(text, material);
    });
}

TLayerLambdaModifierForm::~TLayerLambdaModifierForm() = default;

void TLayerLambdaModifierForm::ValueChanged()
{
    if (m_loaded)
        UpdateModifier(true);
}

void TLayerLambdaModifierForm::OkButtonClick()
{
    if (UpdateModifier(true))
        accept();
}

// With store the controls are first read into m_modifier; without it the values already there are
// used. The return value is true when each correction in use has a valid factor, and OkButtonClick
// closes the dialog on that alone.
bool TLayerLambdaModifierForm::UpdateModifier(bool store)
{
    using M = TLayerLambdaModifier;
    TempGroupBox->setEnabled(UseTempCorrection->isChecked());
    GivedFT->setEnabled(GiveTempCorrection->isChecked());
    HumidityGroupBox->setEnabled(UseHumidityCorrection->isChecked());
    GivedFm->setEnabled(GiveHumidityCorrection->isChecked());
    // Index 0 means by mass, any other by volume. The same test sets the labels here and the
    // HumidityByVolume flag below.
    const bool byVolume = HumidityType->currentIndex() != 0;
    for (QLabel *unit : {Label20, Label19, Label17})
        unit->setText(byVolume ? QStringLiteral("m³/m³") : QStringLiteral("kg/kg"));
    Label21->setText(byVolume ? QStringLiteral("V₁:") : QStringLiteral("m₁:"));
    Label23->setText(byVolume ? QStringLiteral("V₂:") : QStringLiteral("m₂:"));
    AgeGroupBox->setEnabled(UseAgeCorrection->isChecked());

    if (store) {
        // Clears the message of an earlier failed read, so that an error now corrected does not
        // stay on show.
        ShowFabricStatus(StatusBar, QString());
        M &m = m_modifier;
        try {
            // The flags are built up again from the controls, so a correction that is switched off
            // loses its bits, while its stored numbers and comment are left as they were.
            m.Flags = 0;
            if (UseTempCorrection->isChecked()) {
                m.Flags |= M::UseTemperature;
                m.TempComment = TempComment->text();
                if (GiveTempCorrection->isChecked()) {
                    m.Flags |= M::TemperatureGiven;
                    // The read demands a positive number; the limit of 1 is tested further down. A
                    // given 0.9 is read and stored, but the method returns false and OK keeps the
                    // dialog open.
                    m.FT = ReadModifierEdit(GivedFT, PV_POSITIVE);
                } else {
                    m.fT = ReadModifierEdit(fT, PV_NONNEGATIVE);
                    // Either sign is allowed, since a temperature may lie below zero; the other
                    // inputs may not be negative.
                    m.T1 = ReadModifierEdit(T1, PV_ANY);
                    m.T2 = ReadModifierEdit(T2, PV_ANY);
                }
            }
            if (UseHumidityCorrection->isChecked()) {
                m.Flags |= M::UseHumidity;
                m.HumidityComment = HumidityComment->text();
                if (GiveHumidityCorrection->isChecked()) {
                    m.Flags |= M::HumidityGiven;
                    m.Fm = ReadModifierEdit(GivedFm, PV_POSITIVE);
                } else {
                    if (byVolume)
                        m.Flags |= M::HumidityByVolume;
                    m.fm = ReadModifierEdit(fm, PV_NONNEGATIVE);
                    m.m1 = ReadModifierEdit(m1, PV_NONNEGATIVE);
                    m.m2 = ReadModifierEdit(m2, PV_NONNEGATIVE);
                }
            }
            if (UseAgeCorrection->isChecked()) {
                m.Flags |= M::UseAge;
                m.AgeComment = AgeComment->text();
                m.Fa = ReadModifierEdit(GivedFa, PV_POSITIVE);
            }
        } catch (const Exception &e) {
            // The first wrong number ends the reading. Its message goes to the status line rather
            // than a box, as this also runs each time an edit is left.
            ShowFabricStatus(StatusBar, e.Message());
            return false;
        }
    }

    const M &m = m_modifier;
    if (m.Flags & M::UseTemperature) {
        if (!(m.Flags & M::TemperatureGiven)) {
            // 0 passes the read above, also for an empty edit, but gives no correction, so it is
            // turned down here.
            if (m.fT <= 0)
                return false;
            // m is a const view of m_modifier, so the factor is written through the member and the
            // next line already shows the new value.
            m_modifier.FT = ModifierFactor(m.fT, m.T1, m.T2);
            GivedFT->setText(FabricNumberText(m.FT, 5));
        } else if (m.FT < 1) {
            return false;
        }
    }
    if (m.Flags & M::UseHumidity) {
        if (!(m.Flags & M::HumidityGiven)) {
            if (m.fm <= 0)
                return false;
            m_modifier.Fm = ModifierFactor(m.fm, m.m1, m.m2);
            GivedFm->setText(FabricNumberText(m.Fm, 5));
        } else if (m.Fm < 1) {
            return false;
        }
    }
    // Age has no calculated form; its factor just has to reach 1 when the correction is in use.
    return !((m.Flags & M::UseAge) && m.Fa < 1);
}

// Builds group nodes, a node for each material of the wanted kind, and under it one row per
// correction value. Groups and materials carry node data 0, the value rows 1.
void TLayerLambdaModifierForm::FillCorrectionTree(QTreeWidget *tree, int kind) const
{
    if (!m_materials)
        return;
    const auto number = [](float v) { return FabricNumberText(v, 5); };
    QList<Reference> items;
    m_materials->ListItems(ItemCode::Material, items);
    for (const Reference &r : items) {
        // The lookup comes first because the name, the ID and LoadFromRecord below work on the
        // module's current item. Entries that are not found are passed over.
        if (!m_materials->FindItem(ItemCode::Material, r.GroupID, r.Name))
            continue;
        Material material;
        material.SetNameAndID(m_materials->CurrentItemName(), m_materials->CurrentItemID());
        if (!material.LoadFromRecord(*m_materials) || material.Type != kind)
            continue;
        QTreeWidgetItem *group = nullptr;
        // The group path comes back as one text with "\" between the names. Empty parts are
        // dropped, so a material without a group gets no parts and is placed at the top level.
        const QStringList parts = m_materials->GetGroupPath(ItemCode::MaterialGroup, r.GroupID, QStringLiteral("\\"), false)
                                      .split(QLatin1Char('\\'), Qt::SkipEmptyParts);
        for (const QString &part : parts) {
            // The first part is looked for anywhere in the tree, the later ones just under the
            // node found before. For "Insulation\Foam" a second material reuses both nodes instead
            // of adding them again.
            QTreeWidgetItem *node = FindGroupNode(group, tree, part, group == nullptr);
            if (!node) {
                node = new QTreeWidgetItem;
                node->setText(0, part);
                TTreeForComboForm::SetNodeData(node, 0);
                if (group)
                    group->addChild(node);
                else
                    tree->addTopLevelItem(node);
            }
            group = node;
        }
        auto *materialNode = new QTreeWidgetItem;
        materialNode->setText(0, material.GetName());
        TTreeForComboForm::SetNodeData(materialNode, 0);
        if (group)
            group->addChild(materialNode);
        else
            tree->addTopLevelItem(materialNode);
        // The Picked methods parse this text: the number ends at the first blank, and PickComment
        // takes the name from the first "(". A change of format here has to be made there as well.
        const auto addRow = [&](const QString &value, const QString &name) {
            auto *row = new QTreeWidgetItem;
            row->setText(0, name.isEmpty() ? value : value + QStringLiteral("    (") + name + QLatin1Char(')'));
            TTreeForComboForm::SetNodeData(row, 1);
            materialNode->addChild(row);
        };
        if (kind == mtLambdaTempCorrection) {
            for (const TLambdaTempCorrectionType &row : material.TempCorrections)
                addRow(number(row.Value) + QStringLiteral(" 1/K"), row.Name);
        } else if (kind == mtLambdaHumidityCorrection) {
            const bool byVolume = material.HumidityCorrectionType != 0;
            const QString unit = byVolume ? QStringLiteral(" m³/m³") : QStringLiteral(" kg/kg");
            const QString letter = byVolume ? QStringLiteral("Ψ") : QStringLiteral("V");
            // A by-volume row with value 4 and initial value 0.1 starts "4 m³/m³" and has "1=0.1
            // m³/m³" after the letter. HumidityPicked takes the 4, the unit from the character
            // after the first blank, and the 0.1 after "=".
            for (const TLambdaHumidityCorrectionType &row : material.HumidityCorrections)
                addRow(number(row.Value) + unit + QLatin1Char(' ') + letter + QStringLiteral("1=") +
                           number(row.InitialValue) + unit,
                       row.Name);
        } else if (kind == mtLambdaAgeCorrection) {
            for (const TLambdaAgeCorrectionType &row : material.AgeCorrections)
                addRow(number(row.Value), row.Name);
        }
    }
    if (tree->topLevelItemCount() > 0)
        tree->topLevelItem(0)->setExpanded(true);
}

// Opens the picker at the given edit, its tree filled beforehand because exec blocks until the
// picker closes. On cancel it returns false and leaves text and material unchanged.
bool TLayerLambdaModifierForm::Pick(QLineEdit *at, int kind, QString &text, QString &material)
{
    const QPoint origin = at->mapToGlobal(QPoint(0, 0));
    std::unique_ptr<TTreeForComboForm> picker = TTreeForComboForm::CreateAt(this, at->height(), origin.y(), origin.x());
    FillCorrectionTree(picker->TreeView, kind);
    if (picker->exec() != QDialog::Accepted)
        return false;
    text = picker->SelectedText;
    material = picker->SelectedGroup;
    return true;
}

void TLayerLambdaModifierForm::TempPicked(const QString &text, const QString &material)
{
    // If this changes the button, ValueChanged runs at once and stores the edits as they still
    // are. The UpdateModifier call at the end then stores the picked values.
    CalcTempCorrection->setChecked(true);
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank >= 0) {
        // "0.005 1/K    (wet)" puts 0.005 into the edit; the unit is left out because the edit is
        // read as a number.
        fT->setText(text.left(blank));
        TempComment->setText(PickComment(text, material));
    }
    UpdateModifier(true);
}

void TLayerLambdaModifierForm::HumidityPicked(const QString &text, const QString &material)
{
    CalcHumidityCorrection->setChecked(true);
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank >= 0) {
        fm->setText(text.left(blank));
        // The character after the first blank tells the unit: "k" of kg/kg selects index 0, "m" of
        // m³/m³ index 1. A change of index runs ValueChanged before the lines below have filled m1
        // and the comment.
        HumidityType->setCurrentIndex(text.mid(blank + 1, 1) == QLatin1String("k") ? 0 : 1);
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (equals >= 0) {
            const QString rest = text.mid(equals + 1);
            const qsizetype end = rest.indexOf(QLatin1Char(' '));
            // The number between "=" and the next blank becomes the starting content. The end
            // value m2 is not part of a row and stays as entered.
            m1->setText(end < 0 ? rest : rest.left(end));
        }
        HumidityComment->setText(PickComment(text, material));
    }
    // Stores the finished set of picked values, replacing what the change signals above may have
    // stored halfway, and shows the new factor.
    UpdateModifier(true);
}

void TLayerLambdaModifierForm::AgePicked(const QString &text, const QString &material)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank >= 0) {
        // The picked number is the factor itself, not a coefficient: "1.1    (aged)" puts 1.1
        // straight into the edit, and nothing is calculated from it.
        GivedFa->setText(text.left(blank));
        AgeComment->setText(PickComment(text, material));
    }
    UpdateModifier(true);
}
