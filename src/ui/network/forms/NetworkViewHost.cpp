/*
 * Helpers shared by the network result lists. A size step runs inside the host's EditStep, so that
 * a successful one becomes one undo step and a failed one only shows a message. Lists get the same
 * font, header and selection behaviour from one place, and a selection is read and restored by row
 * position, not by item pointer.
 */
#include "NetworkViewHost.h"

#include "core/Languages.h"
#include "core/Messages.h"
#include "hydraulics/network/HydraulicSizing.h"
#include "platform/Registry.h"
#include "widgets/listview/ListHeader.h"
#include "storage/ListFontAttributes.h"

#include <QColor>
#include <QKeyEvent>

#include <algorithm>
#include <vector>
#include <QTreeWidget>

QString NetworkEditStepName(const QString &caption)
{
    return Tr(QStringLiteral("IDS_SSMODIFY")) + caption;
}

bool StepNetworkRowSize(NetworkViewHost &host, THydraulic *hydraulic, bool up, const QString &caption)
{
    if (!hydraulic)
        return false;
    // The callback's answer decides what follows: in the default EditStep only true leads to
    // NetworkChanged, so a failed step must answer false after its message.
    return host.EditStep(NetworkEditStepName(caption), [&] {
        if (up ? IncreaseSize(*hydraulic) : DecreaseSize(*hydraulic))
            return true;
        ShowMessageBox(host.MainWindow(),
                       Tr(up ? QStringLiteral("IDS_INCREMENTERROR") : QStringLiteral("IDS_DECREMENTERROR")),
                       MB_ICONEXCLAMATION | MB_OK);
        return false;
    });
}

void SetUpNetworkList(QTreeWidget *list, TListHeader *header, const QString &registryName)
{
    const ListFontAttributes listFont(ListFontAttributes::ListFont, true);
    for (QWidget *w : {static_cast<QWidget *>(list), static_cast<QWidget *>(header)}) {
        QFont font = w->font();
        // font() returns a copy, so the changed font has to be set on the widget again.
        listFont.AssignToFont(font, false);
        w->setFont(font);
    }
    header->setObjectName(QStringLiteral("ListHeader1"));
    header->setToolTip(Tr(QStringLiteral("IDS_LISTHEADERSORTHINT")));
    header->SetFormatName(QStringLiteral("NetworkConsumerTitle"));
    // Set before LoadFromRegistry below, which looks up the user's column order under this name.
    header->RegistryName = registryName;
    header->StyleChanged();
    header->LoadFromRegistry(ProductKeyName());
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setRootIsDecorated(false);
}

int SelectedRowPosition(QTreeWidget *list)
{
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    // indexOfTopLevelItem also gives -1 for an item that is not at the top level.
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.front());
}

void SelectRowPosition(QTreeWidget *list, int position)
{
    if (position < 0 || list->topLevelItemCount() == 0)
        return;
    // A position beyond the end falls back to the last row: position 5 in a list of 3 rows selects
    // row 2.
    QTreeWidgetItem *item = list->topLevelItem(std::min(position, list->topLevelItemCount() - 1));
    list->setCurrentItem(item);
    item->setSelected(true);
}

void SetColoredRowTexts(TListViewWithHeader *list, QTreeWidgetItem *row, const QStringList &texts)
{
    QStringList plain;
    std::vector<QColor> colours;
    for (const QString &text : texts) {
        QColor colour;
        // A text without one of these tags leaves the colour invalid, and the last loop then sets
        // no foreground for that cell.
        if (text.startsWith(QLatin1String("\\red")))
            colour = Qt::red;
        else if (text.startsWith(QLatin1String("\\green")))
            colour = Qt::darkGreen;
        else if (text.startsWith(QLatin1String("\\blue")))
            colour = Qt::blue;
        colours.push_back(colour);
        plain << TListHeader::ColoredStringWithoutColor(text);
    }
    list->SetRowTexts(row, plain);
    for (int c = 0; c < int(colours.size()); ++c)
        if (colours[size_t(c)].isValid())
            row->setForeground(c, colours[size_t(c)]);
}

bool NetworkListKey(QEvent *event, QChar &key)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *press = static_cast<QKeyEvent *>(event);
    // Qt reports the main Return key and the keypad's Enter as different keys; both become '\r'.
    if (press->key() == Qt::Key_Return || press->key() == Qt::Key_Enter) {
        key = QLatin1Char('\r');
        return true;
    }
    // Compares the typed text and not the key code, so it does not matter which key produces "+"
    // or "-". For other input key keeps its old value.
    const QString text = press->text();
    if (text == QLatin1String(" ") || text == QLatin1String("+") || text == QLatin1String("-")) {
        key = text.front();
        return true;
    }
    return false;
}
