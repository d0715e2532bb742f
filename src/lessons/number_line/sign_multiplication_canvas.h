// The board of the signed multiplication lesson: the factor cards, the four-row sign rule
// with the row of the factors' signs lit, and the coloured equation of the product.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "lessons/number_line/lesson_board.h"
#include "lessons/number_line/signed_multiplication.h"

class QTimer;

namespace qirvano::number_line {

inline constexpr double STAGE_INCREMENT = 0.035;

class SignMultiplicationCanvas : public QWidget, public LessonBoard {
    Q_OBJECT
public:
    explicit SignMultiplicationCanvas(QWidget* parent = nullptr);

    // The factors on show, at stage "start" with nothing animating.
    Q_INVOKABLE void configure(const QList<int>& factors);
    // A stage word ("start", "sign", "multiply", "finish") and its entrance animation.
    Q_INVOKABLE void show_stage(const QString& stage);
    // Stops the entrance animation where it stands (the lesson's pause leaves it running).
    Q_INVOKABLE void stop_animation() override;
    Q_INVOKABLE void rest() override;
    Q_INVOKABLE void apply_key(const QVariant& key) override;

    // One tick of the entrance animation (the timer calls it; tests drive it by hand).
    void advance_frame();

    const QList<int>& factors() const { return _factors; }
    const QString& stage() const { return _stage; }
    double progress() const { return _progress; }
    QTimer* timer() const { return _timer; }
    // How much of factor card i shows: at stage "start" the cards come in one after another.
    double card_visibility(int i) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _draw_signed_value(QPainter& p, const QRectF& band, int value) const;
    void _draw_coloured_equation(QPainter& p, const QList<ColouredToken>& tokens, double top,
                                 double height, const QFont& font, double gap) const;
    void _sign_rule_table(QPainter& p, double top, double height, int first, int second,
                          bool highlight, double pulse) const;
    void _equation_panel(QPainter& p, double top, double height, const QString& heading,
                         bool large) const;

    QList<int> _factors;
    QString _stage = QStringLiteral("start");
    double _progress = 0.0;
    QTimer* _timer;
};

}  // namespace qirvano::number_line
