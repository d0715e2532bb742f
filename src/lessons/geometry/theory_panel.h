// The written solution of the arcs and sectors lesson: the school law arc length = angle ÷ 360
// × 2 × 22/7 × radius, laid out with stacked fractions in a scrolling panel.
#pragma once

#include <QScrollArea>
#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace qirvano::geometry {

// A fraction drawn as numerator, bar and denominator.
class _StackedFraction : public QWidget {
    Q_OBJECT
public:
    _StackedFraction(const QString& numerator, const QString& denominator,
                     QWidget* parent = nullptr);
};

class TheoryExplanationPanel : public QScrollArea {
    Q_OBJECT
public:
    explicit TheoryExplanationPanel(QWidget* parent = nullptr);

    // The invitation shown before any explanation.
    void show_placeholder();
    // The worked solution for radius r and angle theta_deg under the question's title.
    void show_explanation(double r, double theta_deg, const QString& question);

    QWidget* page() const { return _page; }
    // The texts of the page's labels, top to bottom (what the pupil reads).
    QStringList texts() const;

private:
    void clear_page();
    void add_label(const QString& text, const QString& color, double point_size, bool bold,
                   bool wrap = false);
    void add_equation_row(const QString& label, const QString& numerator1,
                          const QString& denominator1, const QString& middle,
                          const QString& numerator2, const QString& denominator2,
                          const QString& tail, const QString& background);

    QWidget* _page;
    QVBoxLayout* _layout;
};

}  // namespace qirvano::geometry
