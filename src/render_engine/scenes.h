// The solution board as a scene: a plan's commands played in order onto a cumulative board
// (title at the top, the equation being worked on under it, one row per committed step,
// notes and formulas at the bottom).
#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "models/records.h"
#include "render_engine/scene.h"
#include "render_engine/text_shape.h"

namespace qirvano::render_engine {

// Makes the outlines of one text; the scene uses shape_text unless given another.
using TextShaper =
    std::function<TextShape(const QString& text, int font_size, Qt::LayoutDirection direction,
                            const QStringList& families)>;

class GeneratedSolutionScene {
public:
    GeneratedSolutionScene(QList<AnimationCommand> commands, QString language);

    static QString name() { return QStringLiteral("GeneratedSolutionScene"); }
    const QList<AnimationCommand>& commands() const { return commands_; }
    const QString& language() const { return language_; }
    void set_text_shaper(TextShaper shaper) { shaper_ = std::move(shaper); }

    // Plays every command into a new scene and ends with the closing pause. A command that
    // fails is logged and stands for a short pause; the others play on.
    Scene construct() const;

private:
    QList<AnimationCommand> commands_;
    QString language_;
    TextShaper shaper_;
};

// The scene of a plan; the command list is taken now. The language does not change the
// drawing.
GeneratedSolutionScene build_scene_class(const AnimationPlan& plan,
                                         const QString& language = QStringLiteral("ar"));

}  // namespace qirvano::render_engine
