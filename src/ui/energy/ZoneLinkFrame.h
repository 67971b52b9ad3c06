#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class TZoneAreaClass;
namespace Ui {
class TZoneLinkFrame;
}

// The served part of an energy system in its dialog: which part of the
// building the system's link (TZoneAreaClass) names, the served and the
// total floor area. It stands in the dialogs where the zone-selection
// frame of the zones goes; that frame edits the same link through the same
// calls (Init, SetAreaMode, ReadAreas) and calls the change callback after
// every change the user makes.
class TZoneLinkFrame : public QWidget {
    Q_OBJECT
public:
    explicit TZoneLinkFrame(QWidget *parent = nullptr);
    ~TZoneLinkFrame() override;

    // Binds the frame to the item's link and shows its areas; partsArea is
    // what the building's parts' systems of the kind already serve (shown on
    // the area button under the 2006 rules).
    void Init(TZoneAreaClass &links, float systemArea, float totalArea, float partsArea, int mode,
              std::function<void()> changed);
    // 0 the 2006 rules, else the 2023 rules: the caption of the area group.
    void SetAreaMode(int mode);
    void HideTotalArea();
    // The two areas as typed (any sign); raises naming the field.
    void ReadAreas(float &systemArea, float &totalArea) const;

private:
    void ShowLink();
    std::unique_ptr<Ui::TZoneLinkFrame> m_ui;
    TZoneAreaClass *m_links = nullptr;
    float m_partsArea = 0;
    int m_mode = 0;
    std::function<void()> m_changed;
};
