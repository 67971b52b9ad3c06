/*
 * Common ground of the material and structure dialogs: texts and numbers for display, the modal
 * run, the filling of lists and combos, in-place renaming and the stored pane sizes. Most
 * functions work only on the widgets and data passed in. What must last between dialogs sits in
 * slots of the program's state (the group last picked from, the table pickers) or in the registry
 * (pane sizes, column order). Rows carry their item's name in a data role, so that code can tell
 * the stored name from the text on show.
 */
#include "FabricFormSupport.h"

#include "model/fabric/Layer.h"
#include "model/fabric/Panel.h"

#include "core/DBItem.h"
#include "core/ItemKinds.h"
#include "core/ListCollation.h"
#include "core/FloatFormat.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "widgets/DiscardQuestion.h"
#include "widgets/FormPlacement.h"
#include "core/ListHeaderFormat.h"
#include "platform/Registry.h"
#include "widgets/listview/FormScaling.h"
#include "widgets/listview/ListHeader.h"
#include "storage/DataModuleForm.h"
#include "storage/ListFontAttributes.h"
#include "storage/ProgramOptions.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cmath>

QString FabricNumberText(float value, int digits)
{
    return UserFloatToStrF(value, ffGeneral, digits, 0);
}

void SetFabricNumber(QLineEdit *edit, float value, int digits)
{
    edit->setText(FabricNumberText(value, digits));
}

void ShowFabricStatus(QLabel *status, const QString &text)
{
    if (!status)
        return;
    // An empty text also drops the style sheet, so the label falls back to its normal look.
    status->setStyleSheet(text.isEmpty() ? QString() : QStringLiteral("color: red"));
    status->setText(text);
}

QString FabricText(const QString &key)
{
    return Languages().TextOrKey(key);
}

QString WindowCalculationSource()
{
    return FabricText(QStringLiteral("IDS_WINDOWCALCSOURCE"));
}

QStringList FabricTextList(const QString &key)
{
    QStringList texts;
    for (int n = 0;; ++n) {
        // Asks for the plain language text and not through FabricText, whose fallback to the key
        // would never be empty and would keep the loop running. A gap ends the list: with keys 0,
        // 1 and 3 present, two texts come back.
        const QString text = Languages().GetLanguageText(key + QString::number(n));
        if (text.isEmpty())
            return texts;
        texts.append(text);
    }
}

QString FabricTableMissingText(const QStringList &tables)
{
    return FabricText(QStringLiteral("IDS_FABRICTABLEMISSING")).arg(tables.join(QStringLiteral(", ")));
}

QString FabricItemCaption(const DBItem &item)
{
    return item.GetPath().isEmpty() ? item.GetName() : item.GetPath() + QStringLiteral(" - ") + item.GetName();
}

bool RunFabricDialog(QDialog &dialog)
{
    ReadFormPlacement(&dialog);
    // Esc on a structure's or material's dialog with changed fields asks
    // before they go.
    SetAsksBeforeDiscarding(dialog, true);
    AskBeforeDiscardingChanges(dialog);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // Written after a cancel too, so the placement is kept however the dialog closes.
    WriteFormPlacement(&dialog);
    return ok;
}

QStringList LayerRowTexts(const Layer &layer, const TListHeaderFormat &format)
{
    QStringList texts;
    // Hidden columns give no text at all, so a text's position counts visible columns only and is
    // not the column's index in the format.
    for (int i = 0; i < format.ColumnCount(); ++i)
        if (const TListHeaderFormatCol *column = format.GetColumn(i); column && column->Visible)
            texts << layer.GetColumnText(*column);
    return texts;
}

void FillLayerRows(TListViewWithHeader *list, const std::vector<Layer> &layers, bool rebuild)
{
    const TListHeaderFormat &format = list->Header()->Format;
    // Changing cells makes the list emit itemChanged, which a rename handler would take for the
    // user's edit.
    const QSignalBlocker block(list);
    if (rebuild || list->topLevelItemCount() != int(layers.size())) {
        list->clear();
        list->scrollToTop();
        for (const Layer &layer : layers) {
            auto *row = new QTreeWidgetItem(list);
            list->SetRowTexts(row, LayerRowTexts(layer, format));
            row->setData(0, LayerNameRole, layer.GetName());
            row->setFlags(row->flags() | Qt::ItemIsEditable);
        }
        return;
    }
    // With an unchanged count the rows themselves stay, and with them the selection and the scroll
    // position.
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = list->topLevelItem(i);
        // Emptied first, so that a cell the new texts do not reach, after a column was hidden for
        // instance, keeps no old text.
        for (int c = 0; c < row->columnCount(); ++c)
            row->setText(c, QString());
        list->SetRowTexts(row, LayerRowTexts(layers[size_t(i)], format));
        row->setData(0, LayerNameRole, layers[size_t(i)].GetName());
    }
}

void ApplyListFont(std::initializer_list<QWidget *> widgets)
{
    const ListFontAttributes listFont(ListFontAttributes::ListFont, true);
    for (QWidget *w : widgets) {
        QFont font = w->font();
        listFont.AssignToFont(font, false);
        w->setFont(font);
    }
}

void SetUpListHeader(TListHeader *header, const QString &formatName, const QString &registryName,
                     void (*defaults)(TListHeaderFormat &))
{
    header->SetFormatName(formatName);
    // The format name has to be set before this test, since the defaults may fill only a layout
    // that still has no columns. The user's stored order is loaded last, on top of the finished
    // columns.
    if (defaults && header->Format.ColumnCount() == 0)
        defaults(header->Format);
    header->RegistryName = registryName;
    header->StyleChanged();
    header->LoadFromRegistry(ProductKeyName());
}

QStringList ListItemTexts(const TListItem &cells)
{
    return QStringList{cells.Caption} + cells.SubItems;
}

void AddRowsByName(TListViewWithHeader *list, std::vector<std::pair<QString, QStringList>> &rows, int nameRole)
{
    // Sorted before any row is made, so rows are simply appended; the stable sort leaves items of
    // equal names in the order they were given.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto &a, const auto &b) { return ListNameLess(a.first, b.first); });
    for (const auto &[name, texts] : rows) {
        auto *row = new QTreeWidgetItem(list);
        list->SetRowTexts(row, texts);
        row->setData(0, nameRole, name);
    }
}

namespace {

struct LastPickedGroupsSlot {
    QHash<qint16, qint32> Groups;
};

} // namespace

qint32 &LastPickedGroup(qint16 itemCode)
{
    QHash<qint16, qint32> &groups = Program().Slot<LastPickedGroupsSlot>().Groups;
    // Without this insert, operator[] would create the entry as 0, which a caller would take for a
    // group and not for "none". The result refers into the hash: use it before asking for another
    // item code, as an insertion can move the entries.
    if (!groups.contains(itemCode))
        groups.insert(itemCode, -1);
    return groups[itemCode];
}

qint32 OpenPickerOnGroup(QTreeWidget *groups, TDataModuleForm *container, qint16 itemCode,
                         std::initializer_list<qint32> preferred)
{
    if (!groups || !container)
        return -1;
    // The nodes of the groups that hold an item, in the tree's order.
    std::vector<QTreeWidgetItem *> holding;
    // Each probe starts a new item search in the container, so this function must not be called
    // inside a FindFirstInGroup/FindNextInGroup loop. With groups 3, 7 and 9 holding items,
    // preferred {-1, 7} opens 7, while preferred {5} falls back to 3.
    for (QTreeWidgetItemIterator it(groups); *it; ++it)
        if (container->FindFirstInGroup(itemCode, (*it)->data(0, Qt::UserRole).toInt()))
            holding.push_back(*it);
    QTreeWidgetItem *chosen = nullptr;
    for (const qint32 group : preferred) {
        if (group < 0)
            continue;
        for (QTreeWidgetItem *node : holding)
            if (node->data(0, Qt::UserRole).toInt() == group) {
                chosen = node;
                break;
            }
        if (chosen)
            break;
    }
    QTreeWidgetItem *firstWithItems = holding.empty() ? nullptr : holding.front();
    if (!chosen)
        chosen = firstWithItems;
    if (!chosen)
        return -1;
    // Expanding a node does not open its ancestors, so the whole chain up to the root is opened.
    for (QTreeWidgetItem *up = chosen->parent(); up; up = up->parent())
        up->setExpanded(true);
    groups->setCurrentItem(chosen);
    groups->scrollToItem(chosen);
    return chosen->data(0, Qt::UserRole).toInt();
}

// Leaves the list empty when the group path is empty or there is no container. Repainting is off
// from the clearing to the last row, so there must be no return in between that skips turning it
// on again.
void FillPanelRows(TListViewWithHeader *list, TDataModuleForm *container, qint32 group, const QString &groupPath,
                   int nameRole)
{
    list->setUpdatesEnabled(false);
    {
        // Blocked for the clearing only, so that the list does not report the loss of its current
        // row.
        const QSignalBlocker block(list);
        list->clear();
    }
    list->scrollToTop();
    if (!groupPath.isEmpty() && container) {
        const TListHeaderFormat &format = list->Header()->Format;
        std::vector<std::pair<QString, QStringList>> rows;
        // The container holds the position of the search, so nothing in the body may start another
        // one.
        for (bool found = container->FindFirstInGroup(ItemCode::Panel, group); found;
             found = container->FindNextInGroup()) {
            Panel panel;
            panel.SetNameAndID(container->CurrentItemName(), container->CurrentItemID());
            panel.SetPath(groupPath, group);
            if (!panel.LoadFromRecord(*container))
                continue;
            TListItem cells;
            panel.FillListItem(cells, &format);
            rows.emplace_back(panel.GetName(), ListItemTexts(cells));
        }
        AddRowsByName(list, rows, nameRole);
    }
    list->setUpdatesEnabled(true);
}

bool TakeSizeEntry(const QString &entry, QLineEdit *width, QLineEdit *height)
{
    // "80 * 120" gives "80" and "120". Only the first star splits: "80*120*5" puts "120*5" into
    // the height. Neither part is checked for being a number.
    const qsizetype star = entry.indexOf(QLatin1Char('*'));
    if (star < 0)
        return false;
    width->setText(entry.left(star).trimmed());
    height->setText(entry.mid(star + 1).trimmed());
    return true;
}

void RestorePaneSize(QSplitter *splitter, const QString &name, int factor, int minimumRest)
{
    TRegistry reg;
    if (!OpenProductRegistryKey(reg) || !reg.OpenKey(QStringLiteral("SplitPositions"), true))
        return;
    if (const std::optional<qint32> size = reg.ReadInteger(name); size && *size > 0)
        splitter->setSizes({*size, std::max(minimumRest, factor * *size)});
}

void StorePaneSize(const QString &name, int pixels)
{
    // A scaling that is not positive counts as 1, which keeps the division below valid. At scaling
    // 1.5 a pane of 300 pixels is stored as 200.
    const float scaling = DialogScaling() > 0 ? DialogScaling() : 1.0f;
    TRegistry reg;
    if (OpenProductRegistryKey(reg) && reg.OpenKey(QStringLiteral("SplitPositions"), true))
        reg.WriteInteger(name, qint32(std::lround(pixels / scaling)));
}

int SelectedRowIndex(const QTreeWidget *list)
{
    QTreeWidgetItem *row = list->currentItem();
    // A row can be current without being selected, and then counts as none; so does a row that is
    // not at the top level.
    return row && row->isSelected() ? list->indexOfTopLevelItem(row) : -1;
}

void SelectRowIndex(QTreeWidget *list, int index)
{
    if (index < 0 || index >= list->topLevelItemCount()) {
        list->setCurrentItem(nullptr);
        list->clearSelection();
    } else {
        list->setCurrentItem(list->topLevelItem(index));
        // Selected explicitly, because making a row current need not select it in every selection
        // mode, and SelectedRowIndex wants both.
        list->topLevelItem(index)->setSelected(true);
    }
}

// Compares the row's text with the name kept in LayerNameRole to detect a rename. Relies on rows
// and layers having the same order, as FillLayerRows builds them; a row without a layer is ignored
// and leaves the restore flag set.
void TakeLayerNameEdit(QTreeWidget *list, QTreeWidgetItem *row, std::vector<Layer> &layers, bool &restore)
{
    const int i = list->indexOfTopLevelItem(row);
    if (i < 0 || i >= int(layers.size()))
        return;
    const QString caption = row->data(0, LayerNameRole).toString();
    if (restore) {
        restore = false;
        // Putting the old text back is a change of the row as well; unblocked, it would call an
        // itemChanged handler again.
        const QSignalBlocker block(list);
        row->setText(0, caption);
        return;
    }
    const QString text = row->text(0);
    if (text != caption) {
        layers[size_t(i)].SetName(text);
        // This emits itemChanged too, but by then text and stored name agree, so a nested call
        // finds nothing to do.
        row->setData(0, LayerNameRole, text);
    }
}

QLineEdit *NameEditor(QTreeWidget *list)
{
    // Qt opens the editor as a child of the viewport and deletes a closed one later, so a hidden
    // editor may still be found and must be passed over.
    for (QLineEdit *editor : list->viewport()->findChildren<QLineEdit *>())
        if (editor->isVisible())
            return editor;
    return nullptr;
}

void EndNameEdit(QTreeWidget *list, QLineEdit *editor, bool keep)
{
    // The text is set on the row directly, because the Escape sent next closes the editor without
    // committing what it holds. Setting it emits itemChanged, the way by which a rename can reach
    // TakeLayerNameEdit.
    if (keep)
        if (QTreeWidgetItem *row = list->currentItem())
            row->setText(0, editor->text());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(editor, &escape);
}

void FillGradientCombo(QComboBox *combo, int tilt)
{
    const QSignalBlocker block(combo);
    combo->clear();
    int selected = -1;
    for (int i = 0; i < 7; ++i) {
        combo->addItem(Languages().GetLanguageText(QStringLiteral("IDS_GRADIENT+%1").arg(i)));
        if (GradientSteps[i] == tilt)
            selected = i;
    }
    // A tilt of 45 selects entry 3. A tilt of 50 matches no step: the selection is cleared first,
    // then an editable list shows "50°"; a list that cannot be edited stays blank.
    combo->setCurrentIndex(selected);
    if (selected < 0 && combo->isEditable())
        combo->setEditText(QString::number(tilt) + QStringLiteral("°"));
}

int ReadGradientCombo(const QComboBox *combo)
{
    // The text is compared and not the current index, since the text typed into an editable list
    // can differ from the entry last selected.
    const QString text = combo->currentText();
    for (int i = 0; i < combo->count() && i < 7; ++i)
        if (combo->itemText(i) == text)
            return GradientSteps[i];
    // A typed tilt: the number before a "°".
    const qsizetype degree = text.indexOf(QChar(0x00B0));
    try {
        const float value = ParseValue((degree < 0 ? text : text.left(degree)).trimmed(), PV_ANY, false);
        // "120°" becomes 90. Text that cannot be parsed, an empty one included, raises an
        // Exception and ends as 0, the same result as a real tilt of 0.
        return std::clamp(int(std::lround(value)), 0, 90);
    } catch (const Exception &) {
        return 0;
    }
}

void FillPanelTypeCombo(QComboBox *combo, int count, qint16 kind)
{
    combo->clear();
    int selected = -1;
    for (int i = 0; i < count && i < int(std::size(PanelTypeOrder)); ++i) {
        // The number in the key is the kind, not the position: entry 2 shows the text of kind 18,
        // and SelectedPanelType turns index 2 back into 18. Kind 11 stands beyond the first 15, so
        // a list of OpaqueTypeCount entries shows no selection for it. Signals are not blocked
        // here, unlike in FillGradientCombo.
        combo->addItem(Languages().GetLanguageText(QStringLiteral("IDS_PANELTYPES+%1").arg(PanelTypeOrder[i])));
        if (PanelTypeOrder[i] == kind)
            selected = i;
    }
    combo->setCurrentIndex(selected);
}

qint16 SelectedPanelType(const QComboBox *combo)
{
    const int i = combo->currentIndex();
    return i >= 0 && i < int(std::size(PanelTypeOrder)) ? PanelTypeOrder[i] : qint16(-1);
}

QString FabricFieldCaption(const QWidget *field)
{
    if (!field)
        return QString();
    // Trims before and after removing the colons, so "&Width : " becomes "Width".
    const auto clean = [](QString text) {
        text.remove(QLatin1Char('&'));
        text = text.trimmed();
        while (text.endsWith(QLatin1Char(':')))
            text.chop(1);
        return text.trimmed();
    };
    // A buddy label anywhere in the window wins over the grid position.
    if (const QWidget *form = field->window())
        for (const QLabel *label : form->findChildren<QLabel *>())
            if (label->buddy() == field && !clean(label->text()).isEmpty())
                return clean(label->text());
    if (const QWidget *parent = field->parentWidget())
        for (const QGridLayout *grid : parent->findChildren<QGridLayout *>()) {
            const int index = grid->indexOf(field);
            if (index < 0)
                continue;
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(index, &row, &column, &rows, &columns);
            // Goes left from the field to the nearest label with text, passing over other widgets
            // and empty cells. If the row has none, the search stops at this grid and the object
            // name is used.
            for (int c = column - 1; c >= 0; --c)
                if (const QLayoutItem *item = grid->itemAtPosition(row, c))
                    if (const auto *label = qobject_cast<const QLabel *>(item->widget()))
                        if (!clean(label->text()).isEmpty())
                            return clean(label->text());
            break;
        }
    return field->objectName();
}

QString FabricWrongValueText(const QWidget *field)
{
    return FabricText(QStringLiteral("IDS_WRONGVALUE")).trimmed() + QLatin1Char(' ') + FabricFieldCaption(field);
}

FabricTablePickers &FabricPickers()
{
    // Returned by reference, so pickers installed through it are seen by later callers; an entry
    // not yet installed is an empty function.
    return Program().Slot<FabricTablePickers>();
}

void ShowFabricPickerMissing(QWidget *owner)
{
    ShowMessageBox(owner, FabricText(QStringLiteral("IDS_NOTAVAILABLE")), MB_ICONINFORMATION | MB_OK);
}

bool PickBuFactors(QWidget *owner, QLineEdit *winter, QLineEdit *summer)
{
    const FabricTablePickers &pickers = FabricPickers();
    // Calling an empty std::function would throw, so it is tested first.
    if (!pickers.BuTable) {
        ShowFabricPickerMissing(owner);
        return false;
    }
    // Local texts take the choice, so a cancelled table leaves both edits as they were.
    QString winterText;
    QString summerText;
    if (!pickers.BuTable(owner, winterText, summerText))
        return false;
    winter->setText(winterText);
    summer->setText(summerText);
    return true;
}
