#include "render_engine/scenes.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <limits>
#include <optional>

#include "core/errors.h"
#include "core/logging_config.h"
#include "render_engine/board_tables.h"
#include "render_engine/display_text.h"

namespace qirvano::render_engine {

namespace {

// Run times of the board's animations, in seconds.
constexpr double TITLE_WRITE = 1.0;
constexpr double PREVIEW_WRITE = 0.7;
constexpr double BADGE_WRITE = 0.4;
constexpr double BADGE_POP = 0.12;
constexpr double BADGE_POP_UP = 1.15;
constexpr double BADGE_POP_DOWN = 0.87;
constexpr double BADGE_TO_ROW = 0.5;
constexpr double BADGE_ROW_SCALE = 0.9;
constexpr double EQUATION_TO_ROW = 0.6;
constexpr double FRAME_BUFF = 0.15;
constexpr double FRAME_DRAW = 0.4;
constexpr double FRAME_LINE_WIDTH = 0.04;
// The least room between a framed final row and the row above it.
constexpr double ROW_CLEARANCE = 0.05;
constexpr double NOTE_FADE_IN = 0.6;
constexpr double NOTE_RISE = 0.1;
constexpr double NOTE_LONGEST_PAUSE = 1.5;
// The fade-out of a replaced note or badge.
constexpr double FADE_OUT = 1.0;
constexpr double FORMULA_WRITE = 0.8;
constexpr double ROWS_MOVE_UP = 0.5;
constexpr double SHORTEST_PAUSE = 0.1;
constexpr double FAILED_COMMAND_PAUSE = 0.3;
constexpr double CLOSING_PAUSE = 0.8;

const QColor WHITE(QStringLiteral("#FFFFFF"));

// A plan's time as the scene reads it: negative or not finite counts as 0.
double seconds_of(double value) { return to_seconds(to_micros(value)); }

struct Row {
    Scene::Id badge = -1;
    Scene::Id equation = -1;
    Scene::Id frame = -1;
};

// The board while one plan plays.
class Board {
public:
    explicit Board(const TextShaper& shaper) : shaper_(shaper) {}

    Scene scene;

    void play(const AnimationCommand& c) {
        const QString& name = c.command;
        const double duration = seconds_of(c.duration);
        const double wait = seconds_of(c.wait);
        if (name == QLatin1String("WRITE") && c.target == QLatin1String("title")) {
            show_title(c.value);
            pause(wait);
        } else if (name == QLatin1String("WRITE") && c.target == QLatin1String("eq")) {
            current_equation_ = c.value;
            if (!preview_) show_preview(c.value);
            pause(wait);
        } else if (const QString op = both_sides_operation(name); !op.isEmpty()) {
            show_op_badge(op, c.value);
            pause(wait);
        } else if ((name == QLatin1String("TRANSFORM") || name == QLatin1String("SIMPLIFY")) &&
                   !c.value.isEmpty()) {
            current_equation_ = c.value;
            if (!preview_)
                show_preview(c.value);
            else
                morph_preview(c.value, duration);
            pause(wait);
        } else if (name == QLatin1String("STEP_ROW")) {
            commit_row(c.value, c.note);
            pause(wait);
        } else if (name == QLatin1String("VERIFY")) {
            current_equation_ = c.value;
            show_op_badge(QStringLiteral("verify"), {});
            pause(wait);
        } else if (name == QLatin1String("FINAL_ANSWER")) {
            current_equation_ = c.value;
            pause(wait);
        } else if (name == QLatin1String("SHOW_NOTE")) {
            show_note(c.value);
            pause(std::min(duration, NOTE_LONGEST_PAUSE));
        } else if (name == QLatin1String("SHOW_FORMULA") && !c.value.isEmpty()) {
            show_formula(c.value);
            pause(wait);
        } else {
            pause(duration + wait);
        }
    }

    void pause(double seconds) { scene.wait(std::max(seconds, SHORTEST_PAUSE)); }

private:
    static QString both_sides_operation(const QString& command) {
        if (command == QLatin1String("SUBTRACT_BOTH_SIDES")) return QStringLiteral("subtract");
        if (command == QLatin1String("ADD_BOTH_SIDES")) return QStringLiteral("add");
        if (command == QLatin1String("MULTIPLY_BOTH_SIDES")) return QStringLiteral("multiply");
        if (command == QLatin1String("DIVIDE_BOTH_SIDES")) return QStringLiteral("divide");
        return {};
    }

    Scene::Id make(TextKind kind, const QString& text, double size, QColor from, QColor to,
                   const QString& role) {
        const bool plain = kind == TextKind::Plain;
        TextShape shape =
            shaper_(plain ? _display_text(text) : _display_math(text), font_size_for(kind, size),
                    plain ? Qt::RightToLeft : Qt::LeftToRight,
                    plain ? plain_text_families() : math_text_families());
        return scene.add_text(std::move(shape), from, to, role);
    }
    Scene::Id make_text(const QString& text, double size, const QString& role) {
        return make(TextKind::Plain, text, size, WHITE, WHITE, role);
    }
    Scene::Id make_math(const QString& text, double size, const QString& role) {
        return make(TextKind::Math, text, size, WHITE, WHITE, role);
    }
    Scene::Id make_grad(const QString& text, double size, std::pair<QColor, QColor> gradient,
                        const QString& role) {
        return make(TextKind::Gradient, text, size, gradient.first, gradient.second, role);
    }

    // The largest scale factor up to `wanted` at which the object, centred at x, keeps the
    // side margin on both sides of the frame.
    double fitting_factor(Scene::Id id, double x, double wanted) const {
        const double width = scene.box(id).width() * wanted;
        const double half_room =
            std::min(x + FRAME_WIDTH / 2 - SIDE_MARGIN, FRAME_WIDTH / 2 - SIDE_MARGIN - x);
        if (width <= 0.0 || width <= 2.0 * half_room) return wanted;
        return wanted * std::max(0.0, 2.0 * half_room) / width;
    }
    // Places a new object centred at a point, scaled down when it would not fit there.
    void put(Scene::Id id, QPointF centre) {
        scene.set_scale(id, fitting_factor(id, centre.x(), 1.0));
        scene.place(id, centre);
    }

    void show_title(const QString& value) {
        const Scene::Id title = make_text(value, TITLE_SIZE, QStringLiteral("title"));
        put(title, {0.0, 0.0});
        const double height = scene.box(title).height();
        scene.place(title, {0.0, FRAME_HEIGHT / 2 - TITLE_TOP_BUFF - height / 2});
        scene.write(title, TITLE_WRITE);
    }

    void show_preview(const QString& value) {
        const Scene::Id preview = make_math(value, PREVIEW_SIZE, QStringLiteral("preview"));
        put(preview, {0.0, PREVIEW_Y});
        scene.write(preview, PREVIEW_WRITE);
        preview_ = preview;
    }

    void morph_preview(const QString& value, double seconds) {
        const Scene::Id next = make_math(value, PREVIEW_SIZE, QStringLiteral("preview"));
        put(next, scene.centre(*preview_));
        scene.morph(*preview_, next, seconds);
        preview_ = next;
    }

    void show_op_badge(const QString& operation, const QString& operand) {
        const QString label = badge_label(operation, operand);
        if (label.isEmpty()) return;
        // Only the newest badge moves into the next row; an older one would stay behind
        // on the board for good.
        if (pending_badge_) {
            scene.fade_out(*pending_badge_, FADE_OUT);
            pending_badge_.reset();
        }
        const Scene::Id badge =
            make_grad(label, BADGE_SIZE, op_gradient(operation), QStringLiteral("badge"));
        put(badge, BADGE_PLACE);
        scene.write(badge, BADGE_WRITE);
        scene.scale_by(badge, BADGE_POP_UP, BADGE_POP);
        scene.scale_by(badge, BADGE_POP_DOWN, BADGE_POP);
        pending_badge_ = badge;
    }

    void show_note(const QString& value) {
        if (note_) scene.fade_out(*note_, FADE_OUT);
        const Scene::Id note = make_text(value, NOTE_SIZE, QStringLiteral("note"));
        put(note, {0.0, 0.0});
        const double height = scene.box(note).height();
        scene.place(note, {0.0, -FRAME_HEIGHT / 2 + NOTE_BOTTOM_BUFF + height / 2});
        scene.fade_in(note, NOTE_FADE_IN, {0.0, NOTE_RISE});
        note_ = note;
    }

    void show_formula(const QString& value) {
        const Scene::Id formula = make_grad(
            value, FORMULA_SIZE, op_gradient(QStringLiteral("default")), QStringLiteral("formula"));
        put(formula, {0.0, 0.0});
        const double height = scene.box(formula).height();
        scene.place(formula, {0.0, -FRAME_HEIGHT / 2 + FORMULA_BOTTOM_BUFF + height / 2});
        scene.write(formula, FORMULA_WRITE);
    }

    // The oldest standing row fades out while the others move up one place.
    void make_room_for_a_row() {
        const Row oldest = rows_.front();
        rows_.pop_front();
        for (const Scene::Id id : {oldest.badge, oldest.equation, oldest.frame}) {
            if (id < 0) continue;
            Pose gone = scene.object(id).pose;
            gone.opacity = 0.0;
            scene.begin_hide(id, gone);
        }
        for (const Row& row : rows_)
            for (const Scene::Id id : {row.badge, row.equation, row.frame}) {
                if (id < 0) continue;
                Pose up = scene.object(id).pose;
                up.centre.ry() += ROW_SPACING;
                scene.begin_change(id, up);
            }
        scene.play(ROWS_MOVE_UP);
    }

    // The y at which a framed final row keeps clear of the row above it: the final answer
    // is larger than the other rows and its frame reaches past the spacing of the places.
    double clear_of_row_above(double y, double half_height) const {
        if (rows_.empty()) return y;
        double lowest = std::numeric_limits<double>::infinity();
        for (const Scene::Id id : {rows_.back().badge, rows_.back().equation, rows_.back().frame})
            if (id >= 0) lowest = std::min(lowest, scene.box(id).top());
        return std::min(y, lowest - ROW_CLEARANCE - half_height);
    }

    void commit_row(const QString& operation, const QString& operand) {
        if (static_cast<int>(rows_.size()) >= STANDING_ROWS) make_room_for_a_row();
        const int index = row_count_;
        const QString prefix = QStringLiteral("row %1 ").arg(index);
        const bool final_row = operation == QLatin1String("final");
        const double size = final_row ? FINAL_ROW_EQ_SIZE : ROW_EQ_SIZE;
        const auto gradient = op_gradient(operation);
        Row row;

        // The row's equation: the standing preview moves in, or the current equation is
        // written fresh.
        const bool moves_in = preview_.has_value();
        double factor = 1.0;
        if (moves_in) {
            row.equation = *preview_;
            preview_.reset();
            scene.set_role(row.equation, prefix + QStringLiteral("equation"));
            factor = fitting_factor(row.equation, EQ_X, size / PREVIEW_SIZE);
        } else {
            const QString role = prefix + QStringLiteral("equation");
            row.equation = final_row ? make_grad(current_equation_, size, gradient, role)
                                     : make_math(current_equation_, size, role);
            scene.set_scale(row.equation, fitting_factor(row.equation, EQ_X, 1.0));
        }
        double y = _row_y(index);
        if (final_row)
            y = clear_of_row_above(y, scene.box(row.equation).height() * factor / 2 + FRAME_BUFF +
                                          FRAME_LINE_WIDTH / 2);

        if (pending_badge_) {
            scene.set_role(*pending_badge_, prefix + QStringLiteral("badge"));
            scene.move_scale(*pending_badge_, {OP_X, y}, BADGE_ROW_SCALE, BADGE_TO_ROW);
            row.badge = *pending_badge_;
            pending_badge_.reset();
        } else if (const QString label = badge_label(operation, operand); !label.isEmpty()) {
            row.badge = make_grad(label, BADGE_SIZE, gradient, prefix + QStringLiteral("badge"));
            put(row.badge, {OP_X, y});
            scene.write(row.badge, BADGE_WRITE);
        }

        if (moves_in) {
            scene.move_scale(row.equation, {EQ_X, y}, factor, EQUATION_TO_ROW);
        } else {
            scene.place(row.equation, {EQ_X, y});
            scene.write(row.equation, EQUATION_TO_ROW);
        }

        if (final_row) {
            const QRectF around =
                scene.box(row.equation).adjusted(-FRAME_BUFF, -FRAME_BUFF, FRAME_BUFF, FRAME_BUFF);
            row.frame = scene.add_outline(around, gradient.first, FRAME_LINE_WIDTH,
                                          prefix + QStringLiteral("frame"));
            scene.draw_on(row.frame, FRAME_DRAW);
        }
        rows_.push_back(row);
        ++row_count_;
    }

    const TextShaper& shaper_;
    std::optional<Scene::Id> note_;
    std::optional<Scene::Id> preview_;
    std::optional<Scene::Id> pending_badge_;
    QString current_equation_;
    std::deque<Row> rows_;
    int row_count_ = 0;
};

QString error_text(const std::exception& e) {
    if (const auto* value = dynamic_cast<const ValueError*>(&e)) return value->message();
    return QString::fromUtf8(e.what());
}

}  // namespace

GeneratedSolutionScene::GeneratedSolutionScene(QList<AnimationCommand> commands, QString language)
    : commands_(std::move(commands)), language_(std::move(language)), shaper_(shape_text) {}

Scene GeneratedSolutionScene::construct() const {
    Board board(shaper_);
    for (const AnimationCommand& c : commands_) {
        try {
            board.play(c);
        } catch (const std::exception& e) {
            board.scene.drop_unplayed();
            LOGGER.warning(
                QStringLiteral("Scene command %1 failed: %2").arg(c.command, error_text(e)));
            board.scene.wait(FAILED_COMMAND_PAUSE);
        }
    }
    board.scene.wait(CLOSING_PAUSE);
    return std::move(board.scene);
}

GeneratedSolutionScene build_scene_class(const AnimationPlan& plan, const QString& language) {
    return GeneratedSolutionScene(plan.commands, language);
}

}  // namespace qirvano::render_engine
