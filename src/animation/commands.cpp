/*
 * Turns command members into their text and builds the command records that plans are made of. One
 * table supplies both the text of a member and the list of members. The factory that takes a
 * member looks its text up there and hands it to the factory that takes text, where the colour
 * name is resolved and the record is filled, so both give equal records for the same command.
 */
#include "animation/commands.h"

namespace qirvano::animation {

namespace {

struct CmdName {
    Cmd cmd;
    const char* name;
};

// Rows must stay in the enum's declaration order, because all_cmds returns them as they stand
// here. The compiler does not check the table: a member without a row gets empty text and is
// absent from all_cmds.
constexpr CmdName CMD_NAMES[] = {
    {Cmd::WRITE, "WRITE"},
    {Cmd::HIGHLIGHT, "HIGHLIGHT"},
    {Cmd::CIRCLE, "CIRCLE"},
    {Cmd::UNDERLINE, "UNDERLINE"},
    {Cmd::ARROW, "ARROW"},
    {Cmd::BRACE, "BRACE"},
    {Cmd::MOVE, "MOVE"},
    {Cmd::SCALE, "SCALE"},
    {Cmd::ROTATE, "ROTATE"},
    {Cmd::TRANSFORM, "TRANSFORM"},
    {Cmd::FADE_IN, "FADE_IN"},
    {Cmd::FADE_OUT, "FADE_OUT"},
    {Cmd::SUBSTITUTE, "SUBSTITUTE"},
    {Cmd::SIMPLIFY, "SIMPLIFY"},
    {Cmd::ADD_BOTH_SIDES, "ADD_BOTH_SIDES"},
    {Cmd::SUBTRACT_BOTH_SIDES, "SUBTRACT_BOTH_SIDES"},
    {Cmd::MULTIPLY_BOTH_SIDES, "MULTIPLY_BOTH_SIDES"},
    {Cmd::DIVIDE_BOTH_SIDES, "DIVIDE_BOTH_SIDES"},
    {Cmd::FACTOR, "FACTOR"},
    {Cmd::EXPAND, "EXPAND"},
    {Cmd::CANCEL, "CANCEL"},
    {Cmd::CROSS_MULTIPLY, "CROSS_MULTIPLY"},
    {Cmd::DRAW_GRAPH, "DRAW_GRAPH"},
    {Cmd::SHADE_AREA, "SHADE_AREA"},
    {Cmd::DRAW_SHAPE, "DRAW_SHAPE"},
    {Cmd::SHOW_FORMULA, "SHOW_FORMULA"},
    {Cmd::SHOW_NOTE, "SHOW_NOTE"},
    {Cmd::SHOW_WARNING, "SHOW_WARNING"},
    {Cmd::VERIFY, "VERIFY"},
    {Cmd::FINAL_ANSWER, "FINAL_ANSWER"},
    {Cmd::PAUSE, "PAUSE"},
    {Cmd::CLEAR, "CLEAR"},
    {Cmd::STEP_ROW, "STEP_ROW"},
};

}  // namespace

QString cmd_text(Cmd command) {
    for (const auto& entry : CMD_NAMES) {
        if (entry.cmd == command) return QString::fromLatin1(entry.name);
    }
    // Reached only by a value with no row; cmd would then store an empty command text.
    return {};
}

const QList<Cmd>& all_cmds() {
    static const QList<Cmd> cmds = [] {
        QList<Cmd> list;
        for (const auto& entry : CMD_NAMES) list.append(entry.cmd);
        return list;
    }();
    return cmds;
}

const QMap<QString, QString>& COLORS() {
    static const QMap<QString, QString> colors = {
        {QStringLiteral("yellow"), QStringLiteral("#FFFF00")},
        {QStringLiteral("red"), QStringLiteral("#FF5D73")},
        {QStringLiteral("green"), QStringLiteral("#69F0AE")},
        {QStringLiteral("blue"), QStringLiteral("#4FC3F7")},
        {QStringLiteral("orange"), QStringLiteral("#FFB74D")},
        {QStringLiteral("purple"), QStringLiteral("#B39DDB")},
        {QStringLiteral("white"), QStringLiteral("#FFFFFF")},
    };
    return colors;
}

AnimationCommand cmd(Cmd command, const QString& target, const QString& value, const QString& color,
                     double duration, double wait, const QString& voice_text, const QString& note) {
    // The QString first argument selects the text overload, so this does not call itself.
    return cmd(cmd_text(command), target, value, color, duration, wait, voice_text, note);
}

AnimationCommand cmd(const QString& command, const QString& target, const QString& value,
                     const QString& color, double duration, double wait, const QString& voice_text,
                     const QString& note) {
    AnimationCommand c;
    c.command = command;
    c.target = target;
    c.value = value;
    // The colour is its own fallback: "red" is stored as "#FF5D73", while "#123456" or an empty
    // text passes through. Lookup is case-sensitive, so "Red" also stays as it is.
    c.color = COLORS().value(color, color);
    c.duration = duration;
    c.wait = wait;
    c.voice_text = voice_text;
    c.note = note;
    return c;
}

}  // namespace qirvano::animation
