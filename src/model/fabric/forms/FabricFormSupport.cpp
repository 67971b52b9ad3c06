#include "FabricFormSupport.h"

#include "model/fabric/Layer.h"

#include "core/DBItem.h"
#include "core/FloatFormat.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "core/forms/FormPlacement.h"
#include "core/ListHeaderFormat.h"
#include "reports/listview/ListHeader.h"
#include "storage/ListFontAttributes.h"
#include "storage/ProgramOptions.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

QString FabricNumberText(float value, int digits)
{
    return FloatToStrF(value, ffGeneral, digits, 0);
}

void SetFabricNumber(QLineEdit *edit, float value, int digits)
{
    edit->setText(FabricNumberText(value, digits));
}

void ShowFabricStatus(QLabel *status, const QString &text)
{
    if (!status)
        return;
    status->setStyleSheet(text.isEmpty() ? QString() : QStringLiteral("color: red"));
    status->setText(text);
}

QString FabricText(const QString &key)
{
    return Languages().TextOrKey(key);
}

QString FabricItemCaption(const DBItem &item)
{
    return item.GetPath().isEmpty() ? item.GetName() : item.GetPath() + QStringLiteral(" - ") + item.GetName();
}

bool ConfirmFabricCancel()
{
    TProgramOptions *options = Program().ProgramOptions;
    if (!options)
        return true;
    TCloseAction action = caHide;
    options->ConfirmFormClose(mrCancel, action);
    return action != caNone;
}

bool RunFabricDialog(QDialog &dialog)
{
    ReadFormPlacement(&dialog);
    const bool ok = dialog.exec() == QDialog::Accepted;
    WriteFormPlacement(&dialog);
    return ok;
}

QStringList LayerRowTexts(const Layer &layer, const TListHeaderFormat &format)
{
    QStringList texts;
    for (int i = 0; i < format.ColumnCount(); ++i)
        if (const TListHeaderFormatCol *column = format.GetColumn(i); column && column->Visible)
            texts << layer.GetLayerColumnText(*column);
    return texts;
}

void FillLayerRows(TListViewWithHeader *list, const std::vector<Layer> &layers, bool rebuild)
{
    const TListHeaderFormat &format = list->Header()->Format;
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
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = list->topLevelItem(i);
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

int SelectedRowIndex(const QTreeWidget *list)
{
    QTreeWidgetItem *row = list->currentItem();
    return row && row->isSelected() ? list->indexOfTopLevelItem(row) : -1;
}

void SelectRowIndex(QTreeWidget *list, int index)
{
    if (index < 0 || index >= list->topLevelItemCount()) {
        list->setCurrentItem(nullptr);
        list->clearSelection();
    } else {
        list->setCurrentItem(list->topLevelItem(index));
        list->topLevelItem(index)->setSelected(true);
    }
}

void TakeLayerNameEdit(QTreeWidget *list, QTreeWidgetItem *row, std::vector<Layer> &layers, bool &restore)
{
    const int i = list->indexOfTopLevelItem(row);
    if (i < 0 || i >= int(layers.size()))
        return;
    const QString caption = row->data(0, LayerNameRole).toString();
    if (restore) {
        restore = false;
        const QSignalBlocker block(list);
        row->setText(0, caption);
        return;
    }
    const QString text = row->text(0);
    if (text != caption) {
        layers[size_t(i)].SetName(text);
        row->setData(0, LayerNameRole, text);
    }
}

QLineEdit *NameEditor(QTreeWidget *list)
{
    for (QLineEdit *editor : list->viewport()->findChildren<QLineEdit *>())
        if (editor->isVisible())
            return editor;
    return nullptr;
}

void EndNameEdit(QTreeWidget *list, QLineEdit *editor, bool keep)
{
    if (keep)
        if (QTreeWidgetItem *row = list->currentItem())
            row->setText(0, editor->text());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(editor, &escape);
}

void FillGradientCombo(QComboBox *combo, int tilt)
{
    combo->clear();
    int selected = -1;
    for (int i = 0; i < 7; ++i) {
        combo->addItem(Languages().GetLanguageText(QStringLiteral("IDS_GRADIENT+%1").arg(i)));
        if (GradientSteps[i] == tilt)
            selected = i;
    }
    combo->setCurrentIndex(selected);
    if (selected < 0 && combo->isEditable())
        combo->setEditText(QString::number(tilt) + QStringLiteral("°"));
}

int ReadGradientCombo(const QComboBox *combo)
{
    const QString text = combo->currentText();
    for (int i = 0; i < combo->count() && i < 7; ++i)
        if (combo->itemText(i) == text)
            return GradientSteps[i];
    QString number = text.trimmed();
    if (number.endsWith(QStringLiteral("°")))
        number.chop(1);
    try {
        const float value = ParseValue(number, PV_ANY, false);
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
