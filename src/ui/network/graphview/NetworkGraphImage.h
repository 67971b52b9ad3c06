#pragma once

#include <QWidget>

#include <functional>

// The paint box that holds the graph: it hands painting, clicks and double
// clicks to its window.
class TNetworkGraphImage : public QWidget {
    Q_OBJECT
public:
    explicit TNetworkGraphImage(QWidget *parent = nullptr) : QWidget(parent) {}

    std::function<void(QPainter &)> OnPaint;
    std::function<void(QMouseEvent *)> OnMouseDown;
    std::function<void()> OnDoubleClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
