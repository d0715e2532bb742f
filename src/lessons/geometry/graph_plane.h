// The coordinate plane of the linear-graph lesson: the whole line revealed from left to right,
// the domain as a band on the x axis, glowing end points and the equation label.
#pragma once

#include <optional>

#include "lessons/geometry/coordinate_plane.h"
#include "lessons/geometry/linear_problem.h"

namespace qirvano::geometry {

namespace line_graph {
inline constexpr const char* LINE_COLOR = "#4FC3F7";
inline constexpr const char* LINE_GLOW = "#4FC3F7";
inline constexpr const char* DOMAIN = "#FFD54F";
inline constexpr const char* POINT = "#69F0AE";
inline constexpr int REVEAL_MS = 2200;
}  // namespace line_graph

class GraphPlane : public CoordinatePlane {
    Q_OBJECT
public:
    explicit GraphPlane(QWidget* parent = nullptr);

    // Stores the line and restarts its reveal from 0.
    void set_line(double slope, double intercept, double domain_start, double domain_end,
                  const QString& label = {});
    // Reset hook: drops the line and its label; the reveal stops at 1.
    Q_INVOKABLE void clear_line();

    std::optional<LinearProblem> line() const { return _line; }
    QString label() const { return _label; }
    double reveal() const { return _progress; }
    QVariantAnimation* reveal_animation() const { return _reveal; }
    // Where the equation label stands: beside the line near its drawn part, never across
    // the line, over a tick number or off the grid.
    QRectF label_rect() const;
    QList<BoardLabel> label_layout() const override;
    void _on_reveal_value(const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<LinearProblem> _line;
    QString _label;
    double _progress = 1.0;
    QVariantAnimation* _reveal;
};

}  // namespace qirvano::geometry
