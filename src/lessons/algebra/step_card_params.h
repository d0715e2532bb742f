// What the three step-card lessons differ in: timing, status texts, card bodies, when the
// panel resets for narration, the voice button's texts and style.
#pragma once

#include <QString>

#include "lessons/algebra/step_cards.h"

namespace qirvano::algebra {

struct StepCardParams {
    int card_interval_ms = 1500;
    QString status_start;
    QString status_complete;
    CardBody body = CardBody::RightToLeft;
    // Replay without a solution solves the current input first.
    bool replay_solves = false;
    // A tick while narration is busy does nothing, and a card is never appended twice.
    bool tick_guard = false;
    // The panel and board empty when the playlist starts rather than when voice is pressed.
    bool reset_on_first_clip = false;
    QString voice_idle;
    QString voice_preparing;
    QString voice_playing;
    // Status texts; an empty one leaves the status as it is.
    QString status_pause;
    QString status_resume;
    QString status_run_end;
    QString status_stop;
    // The voice, pause and stop buttons follow the theme instead of the fixed sheet.
    bool theme_voice_style = false;
};

extern const StepCardParams PRODUCT_RULE_CARDS;
extern const StepCardParams DETERMINANT_CARDS;
extern const StepCardParams EXPONENT_CARDS;

// The fixed style of the determinants and exponents windows' voice buttons.
extern const QString FIXED_VOICE_BUTTON_SHEET;

}  // namespace qirvano::algebra
