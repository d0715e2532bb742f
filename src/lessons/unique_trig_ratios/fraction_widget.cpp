// The fraction widget of the single-ratio lesson.
#include "lessons/unique_trig_ratios/fraction_widget.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace qirvano::unique_ratios {

namespace {

// Builds a fraction from three stacked pieces: part makes the two centred labels, and the
// constructor puts a plain filled frame between them as the bar. Each piece is a child of the
// widget, so Qt deletes them with it, and the labels handed out by the accessors live only as long
// as the widget.
QLabel* part(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("color:#EDF2FC;font-size:18px;font-weight:800;background:transparent;"));
    return l;
}

}  // namespace

FractionWidget::FractionWidget(const QString& numerator, const QString& denominator,
                               QWidget* parent)
    : QWidget(parent) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(12, 2, 12, 2);
    stack->setSpacing(1);
    _numerator = part(numerator, this);
    auto* rule = new QFrame(this);
    rule->setFixedHeight(2);
    rule->setStyleSheet(QStringLiteral("background:#EDF2FC;border:none;"));
    _denominator = part(denominator, this);
    stack->addWidget(_numerator);
    stack->addWidget(rule);
    stack->addWidget(_denominator);
}

}  // namespace qirvano::unique_ratios
