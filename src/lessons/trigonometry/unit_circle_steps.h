// What the unit circle board shows, worked out without painting: its step lines, how many of
// them each phase and each narration line reveals, and which rays that brings into view.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "lessons/trigonometry/trig_equation.h"

namespace qirvano::trig {

// The index value meaning "no such heading"; a count of visible lines never reaches it.
inline constexpr int NO_HEADING = 999;

struct BoardSteps {
    QStringList lines;
    int ext_reveal = NO_HEADING;  // index of the further-turns heading
    int div_reveal = NO_HEADING;  // index of the scaling heading
};

// The step lines of an equation and the solutions the board holds (possibly replaced by the
// practice windows). Nothing without an equation.
BoardSteps build_board_steps(const std::optional<TrigEquation>& eq,
                             const QList<TrigSolution>& sols);

// One entry per narration line of build_voice_solution: how many step lines must be visible
// while that line is spoken. Empty without an equation.
QList<int> build_reveal_schedule(const std::optional<TrigEquation>& eq,
                                 const QList<TrigSolution>& sols, int step_line_count);

// The lines a phase reveals: min(total, max(1, ⌊total × phase ÷ 5⌋)).
int lines_for_phase(int total, int phase);

// The base rays in view for a visible count: one per quadrant line shown.
int base_rays_shown(int visible, int base_n);
// The further-turn rays in view: one per extended line shown after its heading.
int extended_rays_shown(int visible, double scale, int ext_reveal, int solution_count, int base_n);
// How many base rays should have moved to their final angle: one per division line shown.
int scale_target_for(bool has_data, int visible, double scale, int div_reveal, int base_n);

// The Arabic ordinal of a quadrant as the board writes it: "الأول" ... "الرابع".
QString board_quadrant_word(int quadrant);

}  // namespace qirvano::trig
