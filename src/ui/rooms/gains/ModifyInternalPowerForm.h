#pragma once

#include "app/dialogs/KVDialog.h"

#include "model/rooms/InternalPower.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QLabel;
class QListWidget;
class QPainter;
class QPushButton;
class QRect;

// Draws the 24 hour cells of a schedule: hour h takes the cell from
// x0 + width x h / 24, red when on, white when off, outlined with the pen.
void DrawHours(QPainter &painter, const InternalPower &gain, int x0, int y0, int width, int bottom);

// The frame shared by the five gain dialogs of a room: the groups of one
// kind as rows of a list, each with its working hours, the fields of the
// selected group and a strip on which the hours are painted with the mouse
// (left button on, right button off). The dialog edits a copy of the room's
// list and writes it back only on OK.
class TModifyInternalPowerForm : public TKVDialog {
    Q_OBJECT
public:
    enum PaintMode { PaintNone, PaintOn, PaintOff };

    ~TModifyInternalPowerForm() override;

    QListWidget *ItemList = nullptr;
    QLabel *Working = nullptr;
    QPushButton *AddButton = nullptr;
    QPushButton *DeleteButton = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;

    int CurrentGroup() const { return m_current; }
    PaintMode CurrentPaintMode() const { return m_paintMode; }

    // The kind's records.
    virtual int ItemCount() const = 0;
    virtual InternalPower *GetItem(int index) = 0;

    // The group operations.
    void StoreCurrent();
    void SelectCurrent();
    void UpdateButtons();
    void AddGroup();
    void DeleteGroup();
    void OKClick();
    // The hour under a pointer position of the strip, -1 outside the hours.
    int HourAt(int x) const;
    // Paints the hour under x with the paint mode.
    void PaintAt(int x);
    // The texts of a row's data columns, in the order of their captions.
    virtual QStringList ColumnTexts(int index) const = 0;
    // Draws one row of ItemList.
    void DrawRow(QPainter &painter, const QRect &rect, int index);

protected:
    TModifyInternalPowerForm(QWidget *owner, qint32 helpContext);

    // After setupUi: finds the common controls, translates, fills the list.
    void Setup();
    // Focus leaving one of these stores the group.
    void StoreOnLeave(const QList<QWidget *> &fields);

    virtual void StoreItem(int index) = 0;
    virtual void LoadItem(int index) = 0;
    virtual void AppendItem() = 0;
    virtual void DeleteItem(int index) = 0;
    // Replaces the room's list with the dialog's.
    virtual void WriteBack() = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;
    void showEvent(QShowEvent *event) override;

private:
    void ItemListClick();
    void DrawStrip();
    void SelectRow(int row);

    int m_current = -1;
    PaintMode m_paintMode = PaintNone;
    int m_lastPaintedHour = -1; // of the drag under way
    bool m_selecting = false;
    QList<QWidget *> m_leaveFields;
};

// The records of one kind, held by value, copied from the room's list.
template <class Record>
class TInternalPowerKindForm : public TModifyInternalPowerForm {
public:
    std::vector<Record> Items;

    int ItemCount() const override { return int(Items.size()); }
    InternalPower *GetItem(int index) override
    {
        return index >= 0 && index < ItemCount() ? &Items[size_t(index)] : nullptr;
    }

protected:
    TInternalPowerKindForm(QWidget *owner, qint32 helpContext, std::vector<Record> &target)
        : TModifyInternalPowerForm(owner, helpContext), Items(target), m_target(target)
    {
    }
    Record &Item(int index) { return Items[size_t(index)]; }
    const Record &Item(int index) const { return Items[size_t(index)]; }
    void AppendItem() override { Items.emplace_back(); }
    void DeleteItem(int index) override { Items.erase(Items.begin() + index); }
    void WriteBack() override
    {
        m_target.clear();
        for (const Record &r : Items)
            m_target.push_back(r);
    }

private:
    std::vector<Record> &m_target;
};

// Picks a luminaire ventilation factor from its table; false when the user
// cancelled. The table dialog installs it; without it the factor is typed.
using LightingFactorPicker = std::function<bool(QWidget *owner, float &factor)>;
LightingFactorPicker &LightingFactorPickerHook();
