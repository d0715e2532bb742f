// The fixed command set of animation plans, its colour names and the command factory.
#pragma once

#include <QMap>
#include <QString>

#include "models/records.h"

namespace qirvano::animation {

// Every command a plan may hold; a command's text is its member name, and consumers compare
// that text, so a command built from a member equals one whose text was typed by hand.
enum class Cmd {
    WRITE,
    HIGHLIGHT,
    CIRCLE,
    UNDERLINE,
    ARROW,
    BRACE,
    MOVE,
    SCALE,
    ROTATE,
    TRANSFORM,
    FADE_IN,
    FADE_OUT,
    SUBSTITUTE,
    SIMPLIFY,
    ADD_BOTH_SIDES,
    SUBTRACT_BOTH_SIDES,
    MULTIPLY_BOTH_SIDES,
    DIVIDE_BOTH_SIDES,
    FACTOR,
    EXPAND,
    CANCEL,
    CROSS_MULTIPLY,
    DRAW_GRAPH,
    SHADE_AREA,
    DRAW_SHAPE,
    SHOW_FORMULA,
    SHOW_NOTE,
    SHOW_WARNING,
    VERIFY,
    FINAL_ANSWER,
    PAUSE,
    CLEAR,
    STEP_ROW,
};

// The text value of a member ("WRITE" for Cmd::WRITE).
QString cmd_text(Cmd command);
// All members in declaration order.
const QList<Cmd>& all_cmds();

// Colour names a command may be given instead of a hex colour.
const QMap<QString, QString>& COLORS();

// A new command; a colour that names a COLORS entry is stored as its hex value, any other
// colour text unchanged.
AnimationCommand cmd(Cmd command, const QString& target = {}, const QString& value = {},
                     const QString& color = QStringLiteral("yellow"), double duration = 1.0,
                     double wait = 0.0, const QString& voice_text = {}, const QString& note = {});
// The same for a command given as text, stored unchanged.
AnimationCommand cmd(const QString& command, const QString& target = {}, const QString& value = {},
                     const QString& color = QStringLiteral("yellow"), double duration = 1.0,
                     double wait = 0.0, const QString& voice_text = {}, const QString& note = {});

}  // namespace qirvano::animation
