// The single-ratio lesson's reading of an expanded identity (sin a cos b ± cos a sin b and its
// kin) and what the lesson shows for it: the message cards stage by stage, the board record
// and the narration sentence.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "lessons/trig_common/compound_angle_board.h"

namespace qirvano::unique_ratios {

// The expression read: the single ratio of the answer and its angle a + b or a − b.
struct UniqueRatio {
    QString kind;  // "sin", "cos" or "tan"
    double a = 0.0;
    double b = 0.0;
    QString sign;  // "+" or "-"
};

// The canonical form the reader matches: Western digits, Arabic ratio symbols, no blanks,
// products or brackets.
QString _normalise(const QString& text);

// One of the four shapes, typed in the rule's own order, or nothing.
std::optional<UniqueRatio> parse_unique_ratio(const QString& text);

// One card of the message list: a message, or a fraction (numerator over denominator).
struct MessageCard {
    QString text;
    QString colour = QStringLiteral("#DCE7F7");
    int size = 15;
    bool framed = false;
    bool fraction = false;
    QString numerator;
    QString denominator;
    bool operator==(const MessageCard&) const = default;
};

// The cards of an expression (16, or 17 for the tangent shapes); typed is the pupil's text,
// which the tangent cards repeat.
QList<MessageCard> solution_cards(const UniqueRatio& r, const QString& typed);
// The board record of the expression: the sign written "+" or "−".
trig::CompoundBoardRecord board_record(const UniqueRatio& r);

// The four presentation stages: the stage label and the last card position shown.
struct PresentationStage {
    QString label;
    int last_card;
};
const QList<PresentationStage>& presentation_stages();

// The narration: one sentence for the whole rewrite.
QString voice_sentence(const UniqueRatio& r);

// The welcome card and the red card of an expression that matches no shape.
MessageCard welcome_card();
MessageCard unrecognised_card();
MessageCard bound_card();

}  // namespace qirvano::unique_ratios
