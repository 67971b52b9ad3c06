#pragma once

#include "ui/devicedb/items/CatalogueAddress.h"

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class RadiatorDBItem;
class TDeviceDataModuleForm;
namespace Ui {
class TRadiatorDBItemViewForm;
}

// The check view of a radiator family: the sizes of one main type at a time
// with their outputs at the temperatures entered, and the macro tool that
// turns the explicit sizes into generating rules and saves the family back.
class TRadiatorDBItemViewForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 211;

    // The store the macro tool saves into; none saves nothing.
    TRadiatorDBItemViewForm(QWidget *owner, RadiatorDBItem &item, TDeviceDataModuleForm *store);
    ~TRadiatorDBItemViewForm() override;

    static void ShowView(QWidget *owner, RadiatorDBItem &item);

    QLabel *Catalog;
    QComboBox *Types;
    QLineEdit *ForwardTemperature;
    QLineEdit *BackwardTemperature;
    QLineEdit *RoomTemperature;
    QPushButton *GenerateMacro;
    QPushButton *Cancel;
    QPushButton *Help;
    QTreeWidget *Items;

    // The overwrite question of the macro tool (path, name); without one
    // nothing is saved.
    std::function<bool(QWidget *owner, const QString &path, const QString &name)> AskOverwrite;
    std::function<void()> ResetOverwriteAnswers;

    // Fills the list; true when it could. Input errors are shown.
    bool Refresh();
    void TypesChange() { Refresh(); }
    // A temperature edit finished: the list is worked out again only when
    // the temperatures differ from the last ones worked out, so that leaving
    // an edit whose error was just shown does not show it again.
    void TemperatureEdited();
    void HelpClick();
    void GenerateMacroClick();

private:
    std::unique_ptr<Ui::TRadiatorDBItemViewForm> m_ui;
    RadiatorDBItem &m_item;
    TDeviceDataModuleForm *m_store;
    QString m_refreshedTemperatures;
};

