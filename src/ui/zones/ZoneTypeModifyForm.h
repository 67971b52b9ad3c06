#pragma once

#include "app/dialogs/KVDialog.h"

#include <QString>

#include <memory>

class Building;
class QMenu;
class TDataModuleForm;
class TSelectOnlyZonesFrame;
class TZoneType;
namespace Ui {
class TZoneTypeModifyForm;
}

// The usage-condition zone dialog: the rooms or zones the zone covers, and
// its type (a standard zone type or the user's own data) with its
// set-points, fresh-air demand, illumination, internal gain, use times and
// summer correction. It edits the caller's working copy; OK stores the
// controls into it and closes only when every value reads.
class TZoneTypeModifyForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 302;

    // position: the zone's place in the building's list, -1 for a new zone.
    TZoneTypeModifyForm(QWidget *owner, TZoneType &zone, Building &building, TDataModuleForm *project,
                        int position = -1);
    ~TZoneTypeModifyForm() override;

    // load: the controls from the zone; otherwise only their states.
    void LoadControls(bool load);
    // False, with the focus on the field, at the first value that does not
    // read (the fields before it are stored).
    bool ApplyControls();

    void OkButtonClick();
    void ZoneTypeChange();
    void UserDefinedClick();
    void FillUsingTimeButtonClick();
    void UsingTimeClick(int index);

    TSelectOnlyZonesFrame *Frame() const { return m_frame; }
    QMenu *UsingTimePopupMenu() const { return m_usingTimeMenu; }

private:
    // The standard type's name when the box shows one of its items, else the
    // text typed.
    QString ChosenName() const;
    void ShowUseTimes(bool monthly, float dailyUseTime, int dayInYear, const qint16 *dayInMonth);

    std::unique_ptr<Ui::TZoneTypeModifyForm> m_ui;
    TZoneType &m_zone;
    Building &m_building;
    TSelectOnlyZonesFrame *m_frame = nullptr;
    QMenu *m_usingTimeMenu = nullptr;
    bool m_events = false;
};

// Runs the dialog on the working copy with its stored placement; true on OK.
bool RunZoneTypeModifyForm(QWidget *owner, TZoneType &zone, Building &building, TDataModuleForm *project,
                           int position);
