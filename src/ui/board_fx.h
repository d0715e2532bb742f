// The painted layers under the step board's text: the glass card with its grid and pulsing
// glow, and the strip of numbered step pills.
#pragma once

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QList>
#include <QPair>
#include <QVariantAnimation>
#include <QWidget>

namespace qirvano {

inline constexpr const char* BG_TOP = "#070D1F";
inline constexpr const char* BG_MID = "#0A1225";
inline constexpr const char* BG_BOT = "#0E1830";
inline constexpr const char* GRID = "#1B2A4A";
inline constexpr const char* FX_MUTED = "#7A95B8";
inline constexpr const char* FX_ACCENT = "#4F8CFF";

// A colour from a text or a colour; an unreadable one is the default accent. A given alpha
// is clamped to 0..255.
QColor _col(const QString& color, std::optional<double> alpha = std::nullopt);
QColor _col(const QColor& color, std::optional<double> alpha = std::nullopt);

// The alphas and sizes of the board's pulse-dependent layers at pulse p (0..1).
struct BoardPulseLook {
    int glow_alpha;
    int sweep_alpha;
    int border_alpha;
    int dot_alpha;
    double dot_radius;
};
BoardPulseLook board_pulse_look(double p);

class AnimatedBoard : public QFrame {
    Q_OBJECT
public:
    explicit AnimatedBoard(QWidget* parent = nullptr);

    void set_accent(const QString& color);
    void set_accent(const QColor& color);
    void start_pulse();
    void stop_pulse();

    QColor accent() const { return _accent; }
    double pulse() const { return _p; }
    bool pulsing() const { return _anim->state() == QAbstractAnimation::Running; }
    // Feeds one animation value as the running animation would.
    void _on_pulse_value(const QVariant& value);

    // How often the layers that do not move were drawn (once per size and accent).
    int layer_builds() const { return _layer_builds; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The card's layers as images of the board's size: what never moves (gradient, grid,
    // corner light, top edge), the accent glow at its brightest and the sweep band at its
    // first place (drawn white once per size, tinted when the accent changes). A frame only
    // blends them, the glow and sweep at the pulse's strength.
    void _ensure_layers();

    QColor _accent;
    double _p = 0.0;
    QVariantAnimation* _anim;
    QImage _static_layer;
    QImage _glow_mask;
    QImage _sweep_mask;
    QImage _glow_layer;
    QImage _sweep_layer;
    QColor _layers_accent;
    int _layer_builds = 0;
};

// Pill geometry of the strip: diameter, gap and each pill's left edge (first pill rightmost).
struct StripGeometry {
    double d = 0;
    double gap = 0;
    QList<double> lefts;
};
StripGeometry strip_geometry(int width, int n);

class StepStrip : public QWidget {
    Q_OBJECT
public:
    explicit StepStrip(QWidget* parent = nullptr);

    void set_steps(const QList<QPair<QString, QString>>& steps);
    void set_current(int index);
    // Ends a running slide at once, the marker on the current pill (a still picture).
    void finish_slide();

    const QList<QPair<QString, QString>>& steps() const { return _steps; }
    int current() const { return _current; }
    double marker() const { return _marker; }
    bool sliding() const { return _anim->state() == QAbstractAnimation::Running; }
    void _on_slide_value(const QVariant& value);
    StripGeometry _geometry() const {
        return strip_geometry(width(), static_cast<int>(_steps.size()));
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QPair<QString, QString>> _steps;
    int _current = -1;
    double _marker = -1.0;
    QVariantAnimation* _anim;
};

}  // namespace qirvano
