/*
 * Supplies what the energy-system dialogs share: number texts with units, checked reading of
 * fields, and editors that tie a group of controls to the data behind it. Bad input travels as an
 * Exception: ReadField puts the field's caption in front, and the editors' signal handlers or
 * ReadIntoStatus turn it into a status text. The generator and duct editors work on one edited
 * record apart from their list, which takes a copy when the record is added or put over a row.
 * While their Ready flag is off, filling the controls does not read them back into the record.
 */
#include "EnergyFormSupport.h"

#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/SafeFormat.h"
#include "widgets/ControlHelpers.h"
#include "widgets/KeyedTextControls.h"
#include "widgets/ReadControlValue.h"
#include "energy/systems/EnergyItem.h"
#include "energy/systems/EnergySourceTypes.h"
#include "energy/systems/SystemLossFit.h"
#include "platform/Registry.h"
#include "widgets/listview/ListHeader.h"
#include "storage/ListFontAttributes.h"
#include "widgets/LabelRoom.h"
#include "core/FloatFormat.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cmath>

// The button is enabled exactly when it waits for nothing; otherwise its tip gives the reasons, a
// row to select and the names in missing. The original tip is saved on the first call only, since
// a later save could store a waiting text in its place. A null button is skipped.
void EnableOrSayWhy(QPushButton *button, bool selectionNeeded, bool selected, const QStringList &missing)
{
    if (!button)
        return;
    // The button's own tip, kept for when it is enabled again.
    if (!button->property("kvEnabledTip").isValid())
        button->setProperty("kvEnabledTip", button->toolTip());
    QStringList waits;
    if (selectionNeeded && !selected)
        waits << Languages().TextOrKey(QStringLiteral("IDS_BUTTONWAITSFORROW"));
    if (!missing.isEmpty())
        waits << SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_BUTTONWAITSFOR")),
                            {missing.join(QStringLiteral(", "))});
    button->setEnabled(waits.isEmpty());
    button->setToolTip(waits.isEmpty() ? button->property("kvEnabledTip").toString() : waits.join(QLatin1Char(' ')));
}

namespace {

// An entry of a language list by its number.
QString ListedText(const char *stem, int n)
{
    return Languages().TextOrKey(ListEntryKey(QString::fromLatin1(stem), n));
}

} // namespace

QString EnergyNumber(double value, int digits)
{
    return DisplayNumber(value, digits);
}

// The limits are strict: 1000 stays in kWh/a, 2500 becomes 2.5 MWh/a and 3000000 becomes 3 GWh/a.
// Negative values stay in kWh/a whatever their size.
QString EnergyTotalText(double p)
{
    if (p > 1000000)
        return EnergyNumber(p * 0.000001) + QStringLiteral(" GWh/a");
    if (p > 1000)
        return EnergyNumber(p * 0.001) + QStringLiteral(" MWh/a");
    return EnergyNumber(p) + QStringLiteral(" kWh/a");
}

QString EnergySpecificText(double value)
{
    return DisplayFixed(value, 2) + QStringLiteral(" kWh/m²a");
}

// A figure the item does not give is hidden and emptied. One that is given shows a dash while
// choices are missing, with the missing ones named in its tip, even if calculated is true. Without
// missing choices it shows its text, or nothing when the calculation failed.
void ShowSystemResults(const TSystemResultLabels &labels, const TEnergyItem &item, bool calculated,
                       const QString &total)
{
    const QString missing = item.MissingChoicesText();
    const QString tip = missing.isEmpty() ? QString() : Tr(QStringLiteral("IDS_SYSTEMDIALOGNOTCALCULATED")).arg(missing);
    const TEnergyItem::GivenFigures given = item.SpecificFiguresGiven();
    struct Figure {
        QLabel *Caption, *Value;
        bool Given;
        QString Text;
    };
    // The specific and the total primary energy hang on the same flag, so they appear and
    // disappear together.
    const Figure figures[] = {
        {labels.SpecificPrimerEnergyCaption, labels.SpecificPrimerEnergy, given.PrimaryEnergy,
         EnergySpecificText(item.SpecificPrimerEnergy)},
        {labels.SusCaption, labels.Sus, given.Sus, EnergySpecificText(item.Sus)},
        {labels.PrimerEnergyCaption, labels.PrimerEnergy, given.PrimaryEnergy, total},
    };
    for (const Figure &f : figures) {
        f.Caption->setVisible(f.Given);
        f.Value->setVisible(f.Given);
        f.Value->setToolTip(f.Given ? tip : QString());
        if (!f.Given || (!calculated && missing.isEmpty()))
            f.Value->clear();
        else if (!missing.isEmpty())
            f.Value->setText(QStringLiteral("-"));
        else
            f.Value->setText(f.Text);
    }
}

QString GeoPositionText(double latitude, double longitude)
{
    const auto degrees = [](double value) {
        // Keeps five decimals: 47.4979124 becomes 4749791.24, is rounded to 4749791 and shows as
        // 47.49791. A value such as -0.000001 rounds to minus zero, which compares equal to 0 and
        // is replaced below.
        double rounded = std::round(value * 1e5) / 1e5;
        if (rounded == 0)
            rounded = 0; // no "-0"
        return DisplayNumber(rounded, 9);
    };
    return degrees(latitude) + QStringLiteral("; ") + degrees(longitude);
}

// Adds to the title as it stands, so it is meant to be called once per dialog; a second call would
// append a second name. A blank name changes nothing.
void ShowSystemNameInTitle(QWidget &dialog, const QString &name)
{
    if (!name.trimmed().isEmpty())
        dialog.setWindowTitle(dialog.windowTitle() + QStringLiteral(" - ") + name.trimmed());
}

// Finds the label whose buddy is the edit, anywhere in its window, and strips the shortcut mark
// and the closing colons: "&Speed:" gives "Speed". Without such a label, or with an empty one, the
// object name stands in, so an error message still names the field.
QString FieldCaption(QLineEdit *edit)
{
    if (!edit)
        return QString();
    if (QWidget *form = edit->window()) {
        for (QLabel *label : form->findChildren<QLabel *>()) {
            if (label->buddy() == edit) {
                QString text = label->text().trimmed();
                text.remove(QLatin1Char('&'));
                while (text.endsWith(QLatin1Char(':')))
                    text.chop(1);
                if (!text.isEmpty())
                    return text;
            }
        }
    }
    return edit->objectName();
}

// Ends in a throw every time, so nothing after a call to it runs. The focus moves first, to bring
// the user to the field the message names.
void RefuseField(QLineEdit *edit)
{
    edit->setFocus();
    // The text leads a value elsewhere ("...: 12"); here it ends the message.
    QString text = Languages().TextOrKey(QStringLiteral("IDS_WRONGVALUE")).trimmed();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    throw Exception(FieldCaption(edit) + QStringLiteral(": ") + text);
}

// Returns the value or throws an Exception that starts with the field's caption. The empty check
// stands outside the try block because RefuseField already adds the caption, and the catch would
// add it a second time.
float ReadField(QLineEdit *edit, int mode)
{
    // An empty field is no value (the expression reader would take it as 0).
    if (edit->text().trimmed().isEmpty())
        RefuseField(edit);
    try {
        return ReadEditValue(edit, mode);
    } catch (const Exception &e) {
        throw Exception(FieldCaption(edit) + QStringLiteral(": ") + e.Message());
    }
}

// Closes the window also when the request ended without a call of Finished; deleting null does
// nothing.
TRequestProgress::~TRequestProgress()
{
    delete m_progress;
}

// An earlier window is removed first, so a second request does not leave two. The range 0 to 0
// makes the bar a busy indicator until Progress learns the total, and the zero minimum duration
// shows it without the usual delay.
void TRequestProgress::Started(const QUrl &)
{
    delete m_progress;
    m_progress = new QProgressDialog(Languages().TextOrKey(m_textKey),
                                     Languages().TextOrKey(QStringLiteral("IDS_CANCEL")), 0, 0, m_owner);
    m_progress->setObjectName(QStringLiteral("RequestProgress"));
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setMinimumDuration(0);
    m_progress->show();
}

// The answer says whether the request may go on; it turns false once the user has cancelled. An
// unknown total, 0 or less, leaves the busy indicator as it is.
bool TRequestProgress::Progress(qint64 received, qint64 total)
{
    if (!m_progress)
        return true;
    if (total > 0) {
        // The bar counts in int, so both figures are capped at 1 << 30, that is 1073741824, before
        // the cast.
        m_progress->setMaximum(int(std::min<qint64>(total, 1 << 30)));
        m_progress->setValue(int(std::min<qint64>(received, 1 << 30)));
    }
    return !m_progress->wasCanceled();
}

void TRequestProgress::Finished()
{
    delete m_progress;
    // Progress tests this pointer and the destructor deletes it again, so it must not keep the old
    // address.
    m_progress = nullptr;
}

QMenu *CreateFanEfficiencyMenu(QWidget *owner, QLineEdit *efficiency)
{
    auto *menu = new QMenu(owner);
    static const char *const names[] = {"BigFanSize", "MediumFanSize", "LittleFanSize"};
    for (int i = 0; i < 3; ++i) {
        QAction *a = menu->addAction(Languages().TextOrKey(QStringLiteral("IDS_FANEFFICIENCIES+%1").arg(i)));
        a->setObjectName(QString::fromLatin1(names[i]));
        QObject::connect(a, &QAction::triggered, efficiency, [a, efficiency] {
            // The value is the last word but one of the menu text: a caption ending in "0.7 x"
            // first loses the "x", and then what follows its last blank is "0.7". A translated
            // text has to keep this order.
            QString caption = a->text();
            caption = caption.left(caption.lastIndexOf(QLatin1Char(' ')));
            efficiency->setText(caption.mid(caption.lastIndexOf(QLatin1Char(' ')) + 1));
        });
    }
    return menu;
}

// The header gets its format and registry names before LoadFromRegistry, which is handed nothing
// but the product key and has to know by then whose columns to load. Single selection matters,
// because the editors work on one current row.
void SetUpEnergyList(TListViewWithHeader *list, const char *headerName, const char *format, const char *registry)
{
    TListHeader *header = list->Header();
    header->setObjectName(QString::fromLatin1(headerName));
    const ListFontAttributes listFont(ListFontAttributes::ListFont, true);
    // List and header get the same user-chosen list font, each on top of its own font settings.
    for (QWidget *w : {static_cast<QWidget *>(list), static_cast<QWidget *>(header)}) {
        QFont font = w->font();
        listFont.AssignToFont(font, false);
        w->setFont(font);
    }
    header->SetFormatName(QString::fromLatin1(format));
    header->RegistryName = QString::fromLatin1(registry);
    header->StyleChanged();
    header->LoadFromRegistry(ProductKeyName());
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
}

// The refill function is copied into the handler, since the header calls it long after this
// function has returned. The rows are made from the column format, so they must be built again
// when ChangeColumnsPropertis reports a change.
void RefillOnColumnChange(TListViewWithHeader *list, const std::function<void()> &refill)
{
    list->Header()->OnClick = [list, refill] {
        if (list->Header()->ChangeColumnsPropertis())
            refill();
    };
}

void FillConsumptionList(TListViewWithHeader *list, const TEnergyConsumption &consumption,
                         const TProjektOptions *options, float area)
{
    list->clear();
    for (const TListItem &item : consumption.FillListView(list->Header()->Format, options, area)) {
        QStringList cells;
        cells << item.Caption << item.SubItems;
        list->SetRowTexts(new QTreeWidgetItem(list), cells);
    }
}

void FillEnergySourceCombo(QComboBox *combo, int norm)
{
    combo->clear();
    combo->addItems(EnergySourceComboNames(norm));
}

// A position in the combo is not a source number: the order depends on the rule set, so the norm
// must be the one the combo was filled with. No choice is -1 on both sides.
int EnergySourceFromCombo(const QComboBox *combo, int norm)
{
    const int position = combo->currentIndex();
    return position < 0 ? -1 : EnergySourceAtListPosition(position, norm);
}

void SelectEnergySourceInCombo(QComboBox *combo, int source, int norm)
{
    combo->setCurrentIndex(source < 0 ? -1 : EnergySourceListPosition(source, norm));
}

// An item can stay current after the selection is cleared, so being selected is asked too. A group
// node without a row number gives -1, like no choice at all.
int SelectedTreeRow(const QTreeWidget *tree)
{
    const QTreeWidgetItem *node = tree ? tree->currentItem() : nullptr;
    if (!node || !node->isSelected())
        return -1;
    bool ok = false;
    const int row = node->data(0, KeyedTreeDataRole).toInt(&ok);
    return ok ? row : -1;
}

// A negative row leaves the tree with nothing selected; so does a row that is not in it.
void SelectTreeRow(QTreeWidget *tree, int row)
{
    tree->clearSelection();
    if (row < 0)
        return;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        bool ok = false;
        // toInt gives 0 for a node without a number, so without the ok test a group could be taken
        // for row 0.
        if ((*it)->data(0, KeyedTreeDataRole).toInt(&ok) == row && ok) {
            // The chosen row shows: its groups open, the list scrolled to it.
            for (QTreeWidgetItem *group = (*it)->parent(); group; group = group->parent())
                group->setExpanded(true);
            tree->setCurrentItem(*it);
            (*it)->setSelected(true);
            tree->scrollToItem(*it);
            return;
        }
    }
}

// Names each family that has no record for this row in this mode. Negative families are passed
// over, and a negative row, meaning nothing chosen yet, hides the note.
void ShowMissingRecord(QLabel *note, int mode, const QList<int> &families, int row)
{
    if (!note)
        return;
    KeepWrappedLines(*note);
    QStringList missing;
    if (row >= 0)
        for (int family : families)
            if (family >= 0 && !HasSystemLossRecord(mode, family, row))
                missing << MissingSystemLossText(family, row, mode);
    note->setText(missing.isEmpty() ? QString()
                                    : Languages().TextOrKey(QStringLiteral("IDS_LOSSCHOICEMISSING")) +
                                          QLatin1Char(' ') + missing.join(QStringLiteral("; ")));
    note->setVisible(!missing.isEmpty());
}

void LabelLossRows(QTreeWidget *tree, const QString &listKey, int mode, const QList<int> &families)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        bool ok = false;
        const int row = (*it)->data(0, KeyedTreeDataRole).toInt(&ok);
        if (!ok || row < 0)
            continue;
        const QString text = Languages().TextOrKey(listKey + QString::number(row));
        // The text lists the path to the row, parted by semicolons: "Group;Part;Leaf" gives
        // "Leaf", and a text without any is used whole. Starting from the language text each time
        // keeps additions made for an earlier mode from piling up.
        const QString leaf = text.mid(text.lastIndexOf(QLatin1Char(';')) + 1);
        (*it)->setText(0, SystemLossRowName(leaf, mode, families, row));
    }
}

// Runs at every Read, so it returns at once unless the mode has changed since the last labelling.
void TLossChoice::LabelRows(int mode)
{
    if (mode == LabelledMode || ListKey.isEmpty())
        return;
    LabelledMode = mode;
    LabelLossRows(Tree, ListKey, mode, Families);
}

// Fills the controls from the stored choice. For a table row the passed values are not shown here,
// because the next Read looks them up again for the current mode and area.
void TLossChoice::Show(const QString &listKey, int type, bool user, const QString &description,
                       const QList<float> &values)
{
    Tree->clear();
    FillTreeFromTexts(Tree, listKey, type);
    ListKey = listKey;
    // No mode has this number, so the new tree is labelled at the next Read.
    LabelledMode = -1;
    FromUser->setChecked(user);
    FromTable->setChecked(!user);
    if (user) {
        Description->setText(description);
        for (int i = 0; i < Values.size() && i < values.size(); ++i)
            Values[i]->setText(EnergyNumber(values[i]));
    }
}

// Works in both directions: the user's own values go from the fields to the caller, table values
// are looked up and also written into the fields. The user bit is set but never cleared here, so
// the caller must zero the flags first. Returns true for the user's own values.
bool TLossChoice::Read(int mode, double area, qint16 &type, qint16 &userFlags, qint16 userBit, QString &description,
                       QList<float *> values)
{
    LabelRows(mode);
    const bool user = FromUser->isChecked();
    if (DescriptionPanel)
        DescriptionPanel->setVisible(user);
    Tree->setVisible(!user);
    for (QLineEdit *v : Values)
        SetEditReadOnlyLook(v, !user);
    if (user) {
        description = Description->text();
        for (int i = 0; i < Values.size() && i < values.size(); ++i)
            *values[i] = ReadField(Values[i], PV_ANY);
        userFlags |= userBit;
        if (Missing)
            Missing->hide();
        return true;
    }
    const int row = SelectedTreeRow(Tree);
    // Without a selected row the stored type and values stay as they are, and the note below then
    // speaks of the stored type.
    if (row >= 0) {
        type = qint16(row);
        // Value i comes from family i, and a value without a family is looked up with -1.
        for (int i = 0; i < Values.size() && i < values.size(); ++i) {
            *values[i] = GetSystemLossFit(mode, Families.value(i, -1), row, area);
            Values[i]->setText(EnergyNumber(*values[i]));
        }
    }
    ShowMissingRecord(Missing, mode, Families, type);
    return false;
}

// The list is held by reference, so the editor changes the system's own generators. A negative
// qkvFamily means that no auxiliary energy is looked up, and a noAuxType of 0 that there is no
// separate type without it.
TStokerEditor::TStokerEditor(const TStokerEditorControls &controls, QList<TStokerItem> &list, int ckFamily,
                             int qkvFamily, qint16 type, qint16 noAuxType, const QString &treeKey, int norm)
    : m_c(controls), m_list(list), m_ckFamily(ckFamily), m_qkvFamily(qkvFamily), m_type(type),
      m_noAuxType(noAuxType), m_norm(norm), m_treeKey(treeKey)
{
    FillEnergySourceCombo(m_c.Source, m_norm);
    m_c.Source->setCurrentIndex(-1);
    FillTreeFromTexts(m_c.Tree, treeKey, -1);
    m_c.FromTable->setChecked(true);
    // A share of 1 suits the usual single generator, and TakeEditedAsOnly accepts no other.
    m_c.Share->setText(QStringLiteral("1"));
    if (m_c.Efficiency)
        m_c.Efficiency->setText(QStringLiteral("0"));
}

void TStokerEditor::Connect(QWidget *owner, QLabel *status, const std::function<void()> &updateControls,
                            ReadFailure failure)
{
    // With KeepError a failed read leaves its message and skips updateControls; with Recheck the
    // controls are judged again even then, and a good read clears the message.
    const auto read = [this, status, updateControls, failure] {
        try {
            Read();
            if (failure == ReadFailure::Recheck)
                status->clear();
        } catch (const Exception &e) {
            status->setText(e.Message());
            if (failure == ReadFailure::KeepError)
                return;
        }
        updateControls();
    };
    // The energy source and its factor fields go through SourceChanged and not Read, since a new
    // source also changes which factor fields can be edited. The controls are refreshed after an
    // error too.
    const auto source = [this, status, updateControls] {
        try {
            SourceChanged(true);
        } catch (const Exception &e) {
            status->setText(e.Message());
        }
        updateControls();
    };
    for (QLineEdit *edit : {m_c.Share, m_c.Description, m_c.Ck, m_c.qkv, m_c.Efficiency})
        if (edit)
            QObject::connect(edit, &QLineEdit::editingFinished, owner, read);
    for (QAbstractButton *box : {m_c.FromUser, m_c.NoAux, m_c.Cogenerative})
        if (box)
            QObject::connect(box, &QAbstractButton::toggled, owner, read);
    QObject::connect(m_c.Tree, &QTreeWidget::itemSelectionChanged, owner, read);
    QObject::connect(m_c.Source, &QComboBox::currentIndexChanged, owner, source);
    QObject::connect(m_c.e, &QLineEdit::editingFinished, owner, source);
    QObject::connect(m_c.Esus, &QLineEdit::editingFinished, owner, source);
    QObject::connect(m_c.Add, &QPushButton::clicked, owner, [this] { Add(); });
    QObject::connect(m_c.Modify, &QPushButton::clicked, owner, [this] { ModifySelected(); });
    QObject::connect(m_c.Delete, &QPushButton::clicked, owner, [this] { DeleteSelected(); });
    TListViewWithHeader *list = m_c.List;
    // Selecting a row loads it already. The double click loads it again when it is still selected,
    // which brings back the stored values after unwanted edits.
    QObject::connect(list, &QTreeWidget::itemDoubleClicked, owner, [this, list, updateControls](QTreeWidgetItem *row) {
        Load(list->indexOfTopLevelItem(row));
        updateControls();
    });
    QObject::connect(list, &QTreeWidget::itemSelectionChanged, owner, [this, updateControls] {
        LoadSelected();
        updateControls();
    });
}

void TStokerEditor::LabelRows()
{
    const int mode = Mode ? Mode() : 0;
    const bool noAux = m_c.NoAux && m_c.NoAux->isChecked();
    // Packs both conditions into one number to compare: mode 1 gives 2 with auxiliary energy and 3
    // without, so no two cases meet.
    const int state = mode * 2 + (noAux ? 1 : 0);
    if (state == m_labelled)
        return;
    m_labelled = state;
    QList<int> families{m_ckFamily};
    // With the auxiliary energy switched off, a row is not marked for lacking a record that it
    // does not need.
    if (m_qkvFamily >= 0 && !noAux)
        families << m_qkvFamily;
    LabelLossRows(m_c.Tree, m_treeKey, mode, families);
}

// The type without auxiliary energy needs both a ticked box and a positive type number; in other
// cases the editor's ordinary type applies.
qint16 TStokerEditor::EditedType() const
{
    return m_c.NoAux && m_c.NoAux->isChecked() && m_noAuxType > 0 ? m_noAuxType : m_type;
}

void TStokerEditor::ShowChoice(bool user)
{
    SetEditReadOnlyLook(m_c.Ck, !user);
    SetEditReadOnlyLook(m_c.qkv, !user);
    if (m_c.DescriptionLabel)
        m_c.DescriptionLabel->setVisible(user);
    m_c.Description->setVisible(user);
    m_c.Tree->setVisible(!user);
}

// Takes the controls into Edited and leaves the list alone. The first bad field throws, and what
// was read before it stays in the record.
void TStokerEditor::Read()
{
    if (!Ready)
        return;
    Edited.Share = ReadField(m_c.Share, PV_NONNEGATIVE);
    Edited.UserDefined = m_c.FromUser->isChecked() ? 1 : 0;
    const bool user = Edited.UserDefined != 0;
    ShowChoice(user);
    if (user) {
        Edited.CkDescription = m_c.Description->text();
        Edited.Ck = ReadField(m_c.Ck, PV_NONNEGATIVE);
        Edited.qkv = ReadField(m_c.qkv, PV_NONNEGATIVE);
        if (m_c.Missing)
            m_c.Missing->hide();
    } else {
        const int row = SelectedTreeRow(m_c.Tree);
        // With no row selected, Ck and qkv keep their earlier values.
        if (row >= 0) {
            const double x = Area ? Area() : 0;
            const int mode = Mode ? Mode() : 0;
            Edited.CkType = qint16(row);
            Edited.Ck = GetSystemLossFit(mode, m_ckFamily, row, x);
            Edited.qkv = m_qkvFamily >= 0 ? GetSystemLossFit(mode, m_qkvFamily, row, x) : 0;
            m_c.Ck->setText(EnergyNumber(Edited.Ck));
            m_c.qkv->setText(EnergyNumber(Edited.qkv));
        }
        QList<int> families{m_ckFamily};
        if (m_qkvFamily >= 0 && !(m_c.NoAux && m_c.NoAux->isChecked()))
            families << m_qkvFamily;
        ShowMissingRecord(m_c.Missing, Mode ? Mode() : 0, families, Edited.CkType);
    }
    // Only a source with factors of its own has them read from the fields; for the others
    // SourceChanged has set the multiplier from the table.
    if (IsUniqueEnergySource(Edited.EnergySourceType)) {
        Edited.PrimerEnergyMultiplier = ReadField(m_c.e, PV_NONNEGATIVE);
        Edited.SusFactor = ReadField(m_c.Esus, PV_NONNEGATIVE);
    }
    // Built anew each time, so an unticked box also removes the cogeneration flag.
    Edited.Flags = 0;
    if (m_c.Cogenerative && m_c.Cogenerative->isChecked()) {
        Edited.Flags = TStokerItem::Cogeneration;
        Edited.CogenerativEfficiency = ReadField(m_c.Efficiency, PV_NONNEGATIVE);
    }
    UpdateButtons();
}

// Brings the factors in line with the source. fromControl gives the direction for a source with
// its own factors: true reads the fields into Edited, false writes Edited into the fields. Loading
// a row with true would overwrite its factors with those left from the row before.
void TStokerEditor::SourceChanged(bool fromControl)
{
    // While a row is being loaded this gives -1, so the combo's change signal does not touch the
    // record.
    const int source = Ready ? EnergySourceFromCombo(m_c.Source, m_norm) : -1;
    const bool unique = source >= 0 && IsUniqueEnergySource(source);
    if (source >= 0) {
        Edited.EnergySourceType = qint16(source);
        if (!unique) {
            Edited.PrimerEnergyMultiplier = GetPrimaryEnergyFactor(source, m_norm, Edited.PrimerEnergyMultiplier);
            m_c.e->setText(EnergyNumber(Edited.PrimerEnergyMultiplier));
        } else if (fromControl) {
            Edited.PrimerEnergyMultiplier = ReadField(m_c.e, PV_NONNEGATIVE);
            Edited.SusFactor = ReadField(m_c.Esus, PV_NONNEGATIVE);
        } else {
            m_c.e->setText(EnergyNumber(Edited.PrimerEnergyMultiplier));
            m_c.Esus->setText(EnergyNumber(Edited.SusFactor));
        }
    }
    SetEditReadOnlyLook(m_c.e, !unique);
    m_c.EsusLabel->setVisible(unique);
    m_c.Esus->setVisible(unique);
    UpdateButtons();
}

// Shows a row of the list in the editor; Edited is a copy, so the list does not change until
// Modify. A row outside the list is ignored.
void TStokerEditor::Load(int row)
{
    if (row < 0 || row >= m_list.size())
        return;
    Edited = m_list[row];
    // Each setChecked and combo change below fires its handler, which would otherwise read
    // controls still showing the previous row into the fresh record.
    Ready = false;
    m_c.Share->setText(EnergyNumber(Edited.Share));
    SelectEnergySourceInCombo(m_c.Source, Edited.EnergySourceType, m_norm);
    m_c.Ck->setText(EnergyNumber(Edited.Ck));
    m_c.qkv->setText(EnergyNumber(Edited.qkv));
    if (m_c.NoAux)
        m_c.NoAux->setChecked(m_noAuxType > 0 && Edited.Type == m_noAuxType);
    m_c.FromUser->setChecked(Edited.UserDefined != 0);
    m_c.FromTable->setChecked(Edited.UserDefined == 0);
    if (Edited.UserDefined != 0)
        m_c.Description->setText(Edited.CkDescription);
    else
        SelectTreeRow(m_c.Tree, Edited.CkType);
    ShowChoice(Edited.UserDefined != 0);
    if (m_c.Cogenerative) {
        m_c.Cogenerative->setChecked((Edited.Flags & TStokerItem::Cogeneration) != 0);
        m_c.Efficiency->setText((Edited.Flags & TStokerItem::Cogeneration) != 0
                                    ? EnergyNumber(Edited.CogenerativEfficiency)
                                    : QStringLiteral("0"));
    }
    Ready = true;
    // Runs after Ready is back on, because it would find no source before, and so would not show
    // this row's factors.
    SourceChanged(false);
}

void TStokerEditor::LoadSelected()
{
    QTreeWidgetItem *line = m_c.List->currentItem();
    if (!line || !line->isSelected())
        return;
    Load(m_c.List->indexOfTopLevelItem(line));
}

// Lists a copy of the edited record. The type and the zero qkv go into the copy, so the editor
// keeps its own values and can serve for the next generator.
void TStokerEditor::Add()
{
    TStokerItem s = Edited;
    s.Type = EditedType();
    if (m_noAuxType > 0 && s.Type == m_noAuxType)
        s.qkv = 0;
    m_list.append(s);
    FillList(true);
    UpdateButtons();
    if (Changed)
        Changed();
}

void TStokerEditor::ModifySelected()
{
    // indexOfTopLevelItem gives -1 for a null item, so having no current row ends at the test
    // below.
    const int row = m_c.List->indexOfTopLevelItem(m_c.List->currentItem());
    if (row < 0 || row >= m_list.size())
        return;
    TStokerItem s = Edited;
    s.Type = EditedType();
    if (m_noAuxType > 0 && s.Type == m_noAuxType)
        s.qkv = 0;
    m_list[row] = s;
    FillList(true);
    UpdateButtons();
    if (Changed)
        Changed();
}

void TStokerEditor::DeleteSelected()
{
    const int row = m_c.List->indexOfTopLevelItem(m_c.List->currentItem());
    if (row < 0 || row >= m_list.size())
        return;
    m_list.removeAt(row);
    FillList(true);
    SelectRowNear(m_c.List, row);
    UpdateButtons();
    if (Changed)
        Changed();
}

// Without rebuild the lines are rewritten in place and the selection stays, which needs as many
// lines as generators; a missing line is skipped. After an addition, change or removal the list is
// rebuilt.
void TStokerEditor::FillList(bool rebuild)
{
    if (rebuild)
        m_c.List->clear();
    const TListHeaderFormat &format = m_c.List->Header()->Format;
    for (int i = 0; i < m_list.size(); ++i) {
        TListItem row;
        m_list[i].FillListItem(row, &format);
        QStringList cells;
        cells << row.Caption << row.SubItems;
        QTreeWidgetItem *line = rebuild ? new QTreeWidgetItem(m_c.List) : m_c.List->topLevelItem(i);
        if (line)
            m_c.List->SetRowTexts(line, cells);
    }
}

// The enabled state of Add also tells ShareSum that the edited record is complete, so this must
// run before the sum is taken.
void TStokerEditor::UpdateButtons()
{
    LabelRows();
    const bool selected = m_c.List->currentItem() && m_c.List->currentItem()->isSelected();
    // What a generator needs before it is listed: its energy carrier, its
    // share and a row of the table or the user's own values.
    QStringList needs;
    if (Edited.EnergySourceType < 0)
        needs << ListedText("IDS_STOKERNEEDS+", 0);
    // Written as a negation so that a value that is not a number counts as missing too.
    if (!(Edited.Share > 0))
        needs << ListedText("IDS_STOKERNEEDS+", 1);
    if (Edited.UserDefined == 0 && Edited.CkType < 0)
        needs << ListedText("IDS_STOKERNEEDS+", 2);
    EnableOrSayWhy(m_c.Delete, true, selected, {});
    EnableOrSayWhy(m_c.Add, false, selected, needs);
    EnableOrSayWhy(m_c.Modify, true, selected, needs);
}

float TStokerEditor::ShareSum() const
{
    float sum = 0;
    for (const TStokerItem &s : m_list)
        sum += s.Share;
    // A complete generator that has not been added yet counts as the only one, so a single
    // generator passes the share check without a click on Add.
    if (sum == 0 && m_c.Add->isEnabled())
        sum = Edited.Share;
    return sum;
}

// Takes the record when it is complete and its share is exactly 1; 0.5 is refused, because the
// rest would have no generator. Changed is not called, so the caller has to go on to the
// calculation itself.
bool TStokerEditor::TakeEditedAsOnly()
{
    TStokerItem s = Edited;
    s.Type = EditedType();
    if (!s.IsComplete() || s.Share != 1.0f)
        return false;
    if (m_noAuxType > 0 && s.Type == m_noAuxType)
        s.qkv = 0;
    m_list.append(s);
    FillList(true);
    return true;
}

// A list with entries is left alone, and an edit not yet added is then not taken. With an empty
// list the fields are read first, so that a value typed last counts; a false return leaves the
// reason in the status.
bool TStokerEditor::TakeEditedOnOk(QLabel *status, const char *refusal)
{
    if (!m_list.isEmpty())
        return true;
    if (!ReadIntoStatus(status, [this] { Read(); }))
        return false;
    if (TakeEditedAsOnly())
        return true;
    status->setText(Languages().TextOrKey(QString::fromLatin1(refusal)));
    return false;
}

// The first positive area wins: total 0, system 80 and default 120 give 80. The default is
// returned unchecked, even when it is 0.
double EnergyLookupArea(float totalArea, float systemArea, double defaultArea)
{
    if (totalArea > 0)
        return totalArea;
    if (systemArea > 0)
        return systemArea;
    return defaultArea;
}

// Success leaves the status text untouched, so an earlier message has to be cleared elsewhere.
bool ReadIntoStatus(QLabel *status, const std::function<void()> &read)
{
    try {
        read();
    } catch (const Exception &e) {
        status->setText(e.Message());
        return false;
    }
    return true;
}

void SelectRowNear(QTreeWidget *list, int row)
{
    // After row 2 of three is removed two lines are left, and min(2, 1) selects row 1, the new
    // last one. An empty list gives -1 and selects nothing.
    const int next = std::min(row, list->topLevelItemCount() - 1);
    if (next >= 0) {
        list->setCurrentItem(list->topLevelItem(next));
        list->topLevelItem(next)->setSelected(true);
    }
    list->setFocus();
}

// The edited duct belongs to the dialog and is held by reference, as is the list, so both must
// outlive the editor.
TDuctEditor::TDuctEditor(const TDuctEditorControls &controls, QList<TAirCanal> &ducts, TAirCanal &edited)
    : m_c(controls), m_ducts(ducts), m_edited(edited)
{
}

// Has to run before any Read, Add or Modify, because these use the status label and the callbacks
// without testing them.
void TDuctEditor::Connect(QWidget *owner, QLabel *status, const std::function<void()> &controlsChanged,
                          const std::function<void()> &changed)
{
    m_status = status;
    m_controlsChanged = controlsChanged;
    Changed = changed;
    for (QLineEdit *edit : {m_c.d, m_c.A, m_c.B, m_c.Thickness, m_c.HeatingCond, m_c.Length, m_c.Speed, m_c.AirTemp,
                            m_c.OutsideTemp, m_c.AirTempSummer, m_c.OutsideTempSummer})
        if (edit)
            QObject::connect(edit, &QLineEdit::editingFinished, owner, [this] { Read(); });
    for (QAbstractButton *box : {m_c.Round, m_c.Rectangular, m_c.HeatingLoss, m_c.CoolingGain})
        if (box)
            QObject::connect(box, &QAbstractButton::toggled, owner, [this] { Read(); });
    QObject::connect(m_c.Add, &QPushButton::clicked, owner, [this, owner] { Add(owner); });
    QObject::connect(m_c.Modify, &QPushButton::clicked, owner, [this] { ModifySelected(); });
    // Selecting a duct refreshes the buttons but does not load it, unlike in the generator editor.
    QObject::connect(m_c.List, &QTreeWidget::itemSelectionChanged, owner, [this] { m_controlsChanged(); });
}

void TDuctEditor::Show()
{
    const TAirCanal &d = m_edited;
    // The former state is put back at the end instead of true, so showing a duct before the editor
    // is in use does not switch reading on early.
    const bool ready = Ready;
    Ready = false;
    (d.IsRound() ? m_c.Round : m_c.Rectangular)->setChecked(true);
    m_c.d->setText(EnergyNumber(d.d));
    m_c.A->setText(EnergyNumber(d.A));
    m_c.B->setText(EnergyNumber(d.B));
    m_c.Thickness->setText(EnergyNumber(d.Thickness));
    m_c.HeatingCond->setText(EnergyNumber(d.HeatingCond));
    m_c.Length->setText(EnergyNumber(d.Length));
    m_c.Speed->setText(EnergyNumber(d.Speed));
    // The winter temperatures exist as a pair: one test covers both fields, so a dialog must
    // supply both or neither.
    if (m_c.AirTemp) {
        m_c.AirTemp->setText(EnergyNumber(d.AirTemp));
        m_c.OutsideTemp->setText(EnergyNumber(d.OutsideTemp));
    }
    m_c.AirTempSummer->setText(EnergyNumber(d.AirTempSummer));
    m_c.OutsideTempSummer->setText(EnergyNumber(d.OutsideTempSummer));
    if (m_c.HeatingLoss) {
        m_c.HeatingLoss->setChecked(d.Heated & TAirCanal::HeatingLoss);
        m_c.CoolingGain->setChecked(d.Heated & TAirCanal::CoolingGain);
    }
    Ready = ready;
}

// Reads the controls into the edited duct. A bad field puts its message into the status and leaves
// the remaining values as they were; the buttons are judged again in either case.
void TDuctEditor::Read()
{
    if (!Ready)
        return;
    const bool round = m_c.Round->isChecked();
    // The diameter belongs to a round duct and the two sides to a rectangular one. Fields that do
    // not apply are locked and not read, so an empty one there is no error.
    m_c.d->setEnabled(round);
    m_c.A->setEnabled(!round);
    m_c.B->setEnabled(!round);
    try {
        TAirCanal &d = m_edited;
        d.Type = round ? 0 : 1;
        if (round) {
            d.d = ReadField(m_c.d, PV_NONNEGATIVE);
        } else {
            d.A = ReadField(m_c.A, PV_NONNEGATIVE);
            d.B = ReadField(m_c.B, PV_NONNEGATIVE);
        }
        d.Thickness = ReadField(m_c.Thickness, PV_NONNEGATIVE);
        d.HeatingCond = ReadField(m_c.HeatingCond, PV_POSITIVE);
        d.Length = ReadField(m_c.Length, PV_NONNEGATIVE);
        d.Speed = ReadField(m_c.Speed, PV_POSITIVE);
        if (m_c.AirTemp) {
            d.AirTemp = ReadField(m_c.AirTemp, PV_ANY);
            d.OutsideTemp = ReadField(m_c.OutsideTemp, PV_ANY);
        }
        d.AirTempSummer = ReadField(m_c.AirTempSummer, PV_ANY);
        d.OutsideTempSummer = ReadField(m_c.OutsideTempSummer, PV_ANY);
        if (m_c.HeatingLoss) {
            d.Heated = 0;
            if (m_c.HeatingLoss->isChecked())
                d.Heated |= TAirCanal::HeatingLoss;
            if (m_c.CoolingGain->isChecked())
                d.Heated |= TAirCanal::CoolingGain;
        } else {
            // A dialog without the two boxes has no choice to offer, so its ducts count as cooling
            // gain.
            d.Heated = TAirCanal::CoolingGain;
        }
    } catch (const Exception &e) {
        m_status->setText(e.Message());
    }
    m_controlsChanged();
}

bool TDuctEditor::Load(int row)
{
    if (row < 0 || row >= m_ducts.size())
        return false;
    m_edited = m_ducts[row];
    Show();
    // Show kept the handlers quiet, so this call enables the size fields that fit the duct and
    // refreshes the buttons.
    Read();
    return true;
}

void TDuctEditor::Add(QWidget *owner)
{
    const TAirCanal &d = m_edited;
    // The air must be strictly warmer than its surroundings for a heating loss, and strictly
    // colder for a cooling gain: 16 in 26 is accepted there, 26 in 26 is not. A duct marked for
    // both has to meet both conditions.
    if ((d.Heated & TAirCanal::HeatingLoss) && !(d.AirTemp > d.OutsideTemp)) {
        ShowMessageBox(owner, Tr(QStringLiteral("IDS_AIRINGCANALTEMPWARNING")), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    if ((d.Heated & TAirCanal::CoolingGain) && !(d.AirTempSummer < d.OutsideTempSummer)) {
        ShowMessageBox(owner, Tr(QStringLiteral("IDS_COOLINGCANALTEMPWARNING")), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    m_ducts.append(d);
    FillList();
    Changed();
}

void TDuctEditor::ModifySelected()
{
    const int row = m_c.List->indexOfTopLevelItem(m_c.List->currentItem());
    if (row < 0 || row >= m_ducts.size())
        return;
    m_ducts[row] = m_edited;
    FillList();
    Changed();
}

// Returns the removed row or -1 and does not call Changed; that is left to the caller.
int TDuctEditor::DeleteSelected()
{
    const int row = m_c.List->indexOfTopLevelItem(m_c.List->currentItem());
    if (row < 0 || row >= m_ducts.size())
        return -1;
    m_ducts.removeAt(row);
    FillList();
    return row;
}

// Rebuilds all lines, so the selection is lost and Modify and Delete wait for a new one.
void TDuctEditor::FillList()
{
    TListViewWithHeader *list = m_c.List;
    list->clear();
    for (const TAirCanal &duct : m_ducts) {
        TListItem row;
        duct.FillListItem(row, list->Header()->Format);
        QStringList cells;
        cells << row.Caption << row.SubItems;
        list->SetRowTexts(new QTreeWidgetItem(list), cells);
    }
}

void TDuctEditor::UpdateButtons(bool selected)
{
    const TAirCanal &d = m_edited;
    // What a duct needs before it is listed: its size, its air's speed, and
    // for an insulation its conductivity.
    QStringList needs;
    // A rectangular duct needs both sides: 0.3 by 0 still counts as without a size.
    if (!(d.IsRound() ? d.d > 0 : d.A > 0 && d.B > 0))
        needs << ListedText("IDS_DUCTNEEDS+", 0);
    if (!(d.Speed > 0))
        needs << ListedText("IDS_DUCTNEEDS+", 1);
    // An uninsulated duct, with thickness 0, is not asked for a conductivity.
    if (d.Thickness > 0 && !(d.HeatingCond > 0))
        needs << ListedText("IDS_DUCTNEEDS+", 2);
    EnableOrSayWhy(m_c.Delete, true, selected, {});
    EnableOrSayWhy(m_c.Add, false, selected, needs);
    EnableOrSayWhy(m_c.Modify, true, selected, needs);
}

// Reads the number before the degree sign: "180° S" gives 180. Without the sign the whole text
// must be a number, and negative angles are allowed.
float AzimuthOfText(const QString &text)
{
    const qsizetype degree = text.indexOf(QChar(0x00B0));
    return ParseValue((degree >= 0 ? text.left(degree) : text).trimmed(), PV_ANY);
}
