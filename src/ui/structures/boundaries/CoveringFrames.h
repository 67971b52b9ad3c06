#pragma once

#include <QString>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <array>
#include <memory>

class Boundary;
class QLabel;
class QLineEdit;
namespace Ui {
class TCoveringFrame;
class TFarCoveringFrame;
}

// What a shading frame calls after it changed the boundary: the owning
// dialog recomputes what depends on the shading.
using CoveringChangedCallback = void (*)(QWidget *owner);

// The near shading of a glazed boundary: for each side of the window (0 left,
// 1 right, 2 up, 3 down) the computed glazing size and frame depth, and the
// entered distance s and depth d of the shading element. Writes into the
// bound boundary; shows the explanatory picture of the side being edited.
class TCoveringFrame : public QWidget {
    Q_OBJECT
public:
    explicit TCoveringFrame(QWidget *parent = nullptr);
    ~TCoveringFrame() override;

    QLabel *Uph, *Upk, *Leftw, *Leftk, *Rightw, *Rightk, *Downh, *Downk;
    QLineEdit *Ups, *Upd, *Lefts, *Leftd, *Rights, *Rightd, *Downs, *Downd;
    QLabel *Image1;

    void Setup(Boundary *boundary, bool bind, bool full, CoveringChangedCallback callback, QWidget *owner);
    void ShowValues(const Boundary *boundary, bool withEdits);
    void Refresh();
    // Raises Exception on a refused number (that edit keeps the focus).
    void ReadValues();
    // The same into another record than the bound one (the sides read
    // before a refused number keep their new values there).
    void ReadValuesInto(Boundary &boundary);
    void SetCoveringType(int side);
    // An edit of a side got or lost the focus.
    void UpdEnter(QLineEdit *edit);
    void UpsExit(QLineEdit *edit);

    int CurrentSide() const { return m_side; }
    // The name of the picture on show ("Covering_0" to "Covering_5"), empty
    // before the first.
    QString ShownPicture() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void DrawPicture(int index);

    std::unique_ptr<Ui::TCoveringFrame> m_ui;
    Boundary *m_boundary = nullptr;
    CoveringChangedCallback m_callback = nullptr;
    QWidget *m_owner = nullptr;
    int m_side = 2;
    int m_shown = -1;
};

// The far obstructions in front of a vertical glazed boundary as a grid of
// 12 columns of 15 degrees across the view and 6 rows of 15 degrees of
// height; the left button marks cells, the right button clears them.
class TFarCoveringFrame : public QWidget {
    Q_OBJECT
public:
    enum PaintMode { None, Set, Clear };

    explicit TFarCoveringFrame(QWidget *parent = nullptr);
    ~TFarCoveringFrame() override;

    QLabel *Covering;

    void Setup(Boundary *boundary, CoveringChangedCallback callback, QWidget *owner);
    void ShowValues();
    // Pointer events on the picture, in picture pixels.
    void CoveringMouseDown(Qt::MouseButton button, int x, int y);
    void CoveringMouseMove(int x, int y);
    void CoveringMouseUp();

    // The scale texts and the points of the picture's grid lines they stand
    // for, in the frame's coordinates: 90°, 60°, 30°, 0° of elevation at the
    // right edge, the seven azimuths 90° ... 90° under the bottom edge.
    struct ScaleText {
        QString Text;
        QPoint Anchor;
        bool Right = false;
    };
    QList<ScaleText> ScaleTexts() const;
    // Where a scale text is drawn, in the frame's coordinates.
    QRect ScaleTextRect(const ScaleText &text) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PaintCell(int x, int y);
    void PaintScale(QWidget *scale, bool right);

    std::unique_ptr<Ui::TFarCoveringFrame> m_ui;
    Boundary *m_boundary = nullptr;
    CoveringChangedCallback m_callback = nullptr;
    QWidget *m_owner = nullptr;
    PaintMode m_mode = None;
};
