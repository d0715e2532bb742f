// The sector board of the arcs and sectors lesson: the pupil clicks the centre م, then أ (the
// radius), then ب (the central angle); the three points are then handles to drag, and the
// painted value cards open an inline editor when clicked.
#pragma once

#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <optional>

class QLineEdit;
class QPainter;

namespace qirvano::geometry {

namespace surface_area {
inline constexpr const char* CANVAS = "#0A1225";
inline constexpr const char* CANVAS_EDGE = "#2E3A4F";
inline constexpr const char* ORIGIN = "#2F9E44";
inline constexpr const char* ORIGIN_EDGE = "#1E7B32";
inline constexpr const char* RAY_A = "#1B6FD8";
inline constexpr const char* RAY_B = "#8B5CF6";
inline constexpr const char* ARC = "#E87A00";
inline constexpr const char* ARC_LABEL = "#FFB74D";
inline constexpr const char* ARC_GLOW = "#FFB020";
inline constexpr const char* SECTOR_FILL = "#F5B840";
inline constexpr const char* MUTED = "#8FA3BD";
inline constexpr const char* HANDLE_RING = "#EDF2FC";
inline constexpr const char* HOVER = "#FFD166";
inline constexpr double HANDLE_R = 22;      // grab radius of a handle, px
inline constexpr double UNITS_X = 11;       // half the units across the shorter side
inline constexpr double LARGEST_BOX_RADIUS = 12;  // the lesson's r box goes up to it
inline constexpr double FIT_MARGIN_PX = 24;       // kept free around the largest circle
inline constexpr double MIN_CLICK = 0.15;   // units a clicked point keeps from the centre
}  // namespace surface_area

class SurfacePlane : public QWidget {
    Q_OBJECT
public:
    enum class Handle { None, O, A, B };

    explicit SurfacePlane(QWidget* parent = nullptr);

    // Reset hook: the board empties and reports geometry_cleared.
    Q_INVOKABLE void clear_geometry();
    // Draws the sector of radius r (0 to 10⁶) and angle theta_deg (0 to 360) about the centre,
    // keeping the middle direction of the sector; reports arc_updated.
    void set_input_values(double r, double theta_deg);

    std::optional<QPointF> center() const { return _center; }
    std::optional<QPointF> point_a() const { return _pt_a; }
    std::optional<QPointF> point_b() const { return _pt_b; }
    double radius() const { return _r; }
    double theta_deg() const { return _theta_deg; }
    double arc_length() const { return _length; }
    double sector_mid_angle() const { return _sector_mid_angle; }
    int sweep_sign() const { return _sweep_sign; }
    int step() const { return _step; }
    Handle dragged() const { return _drag; }
    Handle hovered() const { return _hover; }
    // The value cards painted last, by key "r", "theta" and "L".
    const QMap<QString, QRectF>& label_rects() const { return _label_rects; }
    // The centre handle with its letter, where no value card may stand.
    QRectF centre_rect() const;
    // Where the figure is drawn (its circle of the largest box radius fits inside) and where
    // the hint line stands under it.
    QRectF figure_area() const;
    QRectF hint_rect() const;
    QLineEdit* editor() const { return _editor; }
    QString editing_key() const { return _editing_key; }

    // Pixels per unit, and the mapping between board units (y up) and widget pixels.
    double scale() const;
    QPointF to_pixel(QPointF board) const;
    QPointF to_board(QPointF pixel) const;

signals:
    void arc_updated(double r, double theta_deg, double L);
    void geometry_cleared();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Handle handle_at(QPointF pixel) const;
    void click_board(QPointF board);
    void arc_from_points();
    void report_after_move(bool keep_wide_angle);
    void open_editor(const QString& key);
    void close_editor();
    void commit_editor();
    // The turn from أ to ب the sector is painted with: the short way, or for a typed angle
    // above 180° the way that holds the middle direction.
    double painted_sweep() const;
    void paint_figure(QPainter& p);
    void paint_handle(QPainter& p, QPointF board, const QColor& color, const QString& letter,
                      Handle which) const;
    void paint_centre(QPainter& p) const;
    void paint_value_card(QPainter& p, const QString& key, QPointF centre, double text_width,
                          const QString& text, const QColor& color);

    std::optional<QPointF> _center;
    std::optional<QPointF> _pt_a;
    std::optional<QPointF> _pt_b;
    double _view_radius = surface_area::LARGEST_BOX_RADIUS;  // the radius the view fits
    double _r = 0;
    double _theta_deg = 0;
    double _length = 0;
    double _sector_mid_angle = 0;
    int _sweep_sign = 1;
    int _step = 0;
    Handle _drag = Handle::None;
    Handle _hover = Handle::None;
    QMap<QString, QRectF> _label_rects;
    QLineEdit* _editor = nullptr;
    QString _editing_key;
};

}  // namespace qirvano::geometry
