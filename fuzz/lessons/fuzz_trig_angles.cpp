// The angle lessons' readers with whatever the pupil types: the reference-angle and ratio
// tabs of the ratios lesson, the expanded identities of the single-ratio lesson and the
// compound angles question. Each answer is a record of finite angles whose cards, board
// and narration hold no "nan" or "inf", or the Arabic message the lesson shows.
//
// Input: a reader's name and a tab, then its text.
#include <QStringList>
#include <cstdint>
#include <exception>

#include "../quiet_log.h"
#include "lessons/compound_angles/compound_explanation.h"
#include "lessons/compound_angles/compound_question.h"
#include "lessons/trig_common/angle_bounds.h"
#include "lessons/trig_common/compound_angle_board.h"
#include "lessons/trig_ratios/ratio_lessons.h"
#include "lessons/trig_ratios/ratio_narration.h"
#include "lessons/unique_trig_ratios/unique_ratio.h"
#include "reader_checks.h"

using namespace qirvano;

namespace {

void require_board(const trig::CompoundBoardRecord& record, const QString& typed) {
    fuzz::require_finite(record.a, "record.a");
    fuzz::require_finite(record.b, "record.b");
    fuzz::require_finite(record.angle, "record.angle");
    fuzz::require_shown(trig::compound_board_title(record), typed);
    fuzz::require_shown(trig::compound_ray_label(QStringLiteral("أ"), record.a), typed);
    fuzz::require_shown(trig::compound_ray_label(QStringLiteral("ب"), record.b), typed);
}

void ratio_tab(const trig_ratios::LessonReading& reading, const QString& typed) {
    if (!reading.lesson) {
        fuzz::require_arabic(reading.error);
        return;
    }
    const trig_ratios::RatioLesson& lesson = *reading.lesson;
    for (double v : {lesson.given, lesson.basic, lesson.reference}) fuzz::require_finite(v, "v");
    fuzz::require_shown(lesson.title, typed);
    fuzz::require_shown(lesson.cards, typed);
    fuzz::require_shown(lesson.result, typed);
    fuzz::require_shown(trig_ratios::narration_lines(lesson), typed);
}

void unique_ratio(const QString& text) {
    const std::optional<unique_ratios::UniqueRatio> r = unique_ratios::parse_unique_ratio(text);
    if (!r) {
        fuzz::require_arabic(unique_ratios::unrecognised_card().text);
        return;
    }
    if (!trig::angle_in_bounds(r->a) || !trig::angle_in_bounds(r->b)) {
        fuzz::require_arabic(trig::angle_bound_message());
        return;
    }
    for (const unique_ratios::MessageCard& card : unique_ratios::solution_cards(*r, text)) {
        fuzz::require_shown(card.text, text);
        fuzz::require_shown(card.numerator, text);
        fuzz::require_shown(card.denominator, text);
    }
    require_board(unique_ratios::board_record(*r), text);
    fuzz::require_shown(unique_ratios::voice_sentence(*r), text);
}

void compound(const QString& text) {
    const std::optional<compound_angles::CompoundQuestion> q =
        compound_angles::_parse_question(text);
    if (!q) return;
    // The lesson's bound comes before anything is solved or drawn.
    if (!trig::angle_in_bounds(q->a) || !trig::angle_in_bounds(q->b)) {
        fuzz::require_arabic(trig::angle_bound_message());
        return;
    }
    try {
        const compound_angles::SolvedQuestion solved = compound_angles::_solve(*q);
        fuzz::require_finite(solved.angle, "solved.angle");
        fuzz::require_shown(QStringList{solved.substitution, solved.result_text, solved.result_html,
                                        compound_angles::explanation_html(solved)},
                            text);
        fuzz::require_shown(compound_angles::voice_lines(solved), text);
        require_board(solved.board_record(), text);
    } catch (const std::exception&) {
        // The lesson catches every failure of the maths layer and shows its message.
        fuzz::require_arabic(compound_angles::failure_message());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet_log();
    if (size > 4096) return 0;
    const auto [reader, text] =
        fuzz::pick_reader(data, size,
                          {QStringLiteral("angle"), QStringLiteral("ratio"),
                           QStringLiteral("unique"), QStringLiteral("compound")});
    switch (reader) {
        case 0:
            ratio_tab(trig_ratios::angle_lesson(text), text);
            break;
        case 1:
            ratio_tab(trig_ratios::ratio_lesson(text), text);
            break;
        case 2:
            unique_ratio(text);
            break;
        default:
            compound(text);
            break;
    }
    return 0;
}
