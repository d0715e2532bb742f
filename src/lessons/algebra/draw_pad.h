// A freehand pad under the determinants lesson where the pupil practises writing
// determinants with the pen or the mouse; nothing reads its strokes.
#pragma once

#include <QList>
#include <QPolygonF>
#include <QWidget>

namespace qirvano::algebra {

class DrawPad : public QWidget {
    Q_OBJECT
public:
    explicit DrawPad(QWidget* parent = nullptr);

    void clear();
    int stroke_count() const { return static_cast<int>(_strokes.size()); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QPolygonF> _strokes;
    bool _drawing = false;
};

}  // namespace qirvano::algebra
