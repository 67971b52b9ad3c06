#pragma once

#include "reports/Report.h"

#include "model/fabric/Material.h"

#include <QImage>

#include <memory>

// The report of materials: a table with one row per material (print mode
// 0), or each material's data rows one after the other (mode 1), with the
// chart of the material beside them when the printing options ask for it.
class TMaterialReport : public TBReport {
public:
    // The material list window's column layout, by the name it is kept under:
    // the table prints the columns the list shows.
    static inline const QString ListLayoutName = QStringLiteral("MaterialList");
    TMaterialReport(const std::vector<Reference> *references, TDataModuleForm *container, const TMarginsMM &marginsMM);
    ~TMaterialReport() override;

    int PrintSection(int kind, TRect &rect) override;
    int WriteRTFSection(int kind, TClipboardStream &target) override;
    DBItem *GetItem(bool renew) override;
    void GetColumnText(const TListHeaderFormatCol &column, QString &text) override;

    std::unique_ptr<Material> CurrentMaterial;
    // The chart still to be drawn beside the current material's rows.
    bool DiagramPending = false;

private:
    int m_diagramBottom = 0;
};
