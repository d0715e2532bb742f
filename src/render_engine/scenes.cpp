#include "render_engine/scenes.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <exception>
#include <optional>

#include "core/errors.h"
#include "core/logging_config.h"
#include "render_engine/board_tables.h"
#include "render_engine/display_text.h"
#include "utils/math_text.h"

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
constexpr double NOTE_FADE_IN = 0.6;
constexpr double NOTE_RISE = 0.1;
constexpr double NOTE_LONGEST_PAUSE = 1.5;
// The fade-out of a replaced note or badge.
constexpr double FADE_OUT = 1.0;
constexpr double FORMULA_WRITE = 0.8;
// The rows taking their new places when the column makes room.
constexpr double ROWS_RELAYOUT = 0.5;
constexpr double SHORTEST_PAUSE = 0.1;
constexpr double FAILED_COMMAND_PAUSE = 0.3;
constexpr double CLOSING_PAUSE = 0.8;

const QColor WHITE(QStringLiteral("#FFFFFF"));

// A plan's time as the scene reads it: negative or not finite counts as 0.
double seconds_of(double value) { return to_seconds(to_micros(value)); }

constexpr double LEFT_EDGE = -FRAME_WIDTH / 2 + SIDE_MARGIN;
constexpr double RIGHT_EDGE = FRAME_WIDTH / 2 - SIDE_MARGIN;
// How far a final row's frame reaches beyond its equation, at the equation's full size.
constexpr double FRAME_REACH = FRAME_BUFF + FRAME_LINE_WIDTH / 2;

struct Row {
    Scene::Id badge = -1;
    Scene::Id equation = -1;
    Scene::Id frame = -1;
    bool final_row = false;
    // The scales at which badge and equation stand when the column has room for them.
    double badge_scale = 1.0;
    double equation_scale = 1.0;
    // The equation's scale when its frame was drawn: the frame scales with it from there.
    double framed_at = 1.0;
};

// Where one row's parts stand.
struct RowPlace {
    double y = 0.0;
    double badge_x = OP_X;
    double badge_scale = 1.0;
    double equation_x = EQ_X;
    double equation_scale = 1.0;
};

bool boxes_meet(const QRectF& a, const QRectF& b) {
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() &&
           b.top() < a.bottom();
}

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
            if (!after_the_final_row()) show_op_badge(QStringLiteral("verify"), {});
            pause(wait);
        } else if (name == QLatin1String("FINAL_ANSWER")) {
            current_equation_ = c.value;
            // The framed row is the answer itself, written in its colours, whatever equation
            // last stood above the rows (the problem's, when the step that stated the answer
            // draws no row): that equation gives way.
            if (preview_ && !c.value.isEmpty() && c.value != preview_value_) {
                scene.fade_out(*preview_, duration);
                preview_.reset();
            }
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
        const QString shown = _display_math(text);
        // Titles, notes and rows in Arabic words read right to left; their mathematics keeps
        // its own order inside them.
        const bool rtl = plain || reads_right_to_left(shown);
        TextShape shape =
            shaper_(rtl ? math_text::isolated_math(shown) : shown, font_size_for(kind, size),
                    rtl ? Qt::RightToLeft : Qt::LeftToRight,
                    plain ? plain_text_families() : math_text_families());
        shape.text = math_text::without_isolates(shape.text);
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
        title_ = title;
        put(title, {0.0, 0.0});
        const double height = scene.box(title).height();
        scene.place(title, {0.0, FRAME_HEIGHT / 2 - TITLE_TOP_BUFF - height / 2});
        scene.write(title, TITLE_WRITE);
    }

    // The preview stands at its place unless it would reach down into the rows (a tall
    // integral sign) or up into the title: then it stands between them, smaller if it must.
    void place_preview(Scene::Id preview) {
        put(preview, {0.0, PREVIEW_Y});
        double below = -FRAME_HEIGHT / 2, above = FRAME_HEIGHT / 2;
        for (const Row& row : rows_)
            for (const Scene::Id id : {row.badge, row.equation, row.frame})
                if (id >= 0) below = std::max(below, scene.box(id).bottom() + ROW_CLEARANCE);
        if (title_) above = scene.box(*title_).top() - ROW_CLEARANCE;
        const QRectF box = scene.box(preview);
        if (box.top() >= below && box.bottom() <= above) return;
        const double room = above - below;
        if (room > 0 && box.height() > room)
            scene.set_scale(preview, scene.scale(preview) * room / box.height());
        const double h = scene.box(preview).height();
        scene.place(preview, {0.0, std::clamp(PREVIEW_Y, below + h / 2,
                                              std::max(below + h / 2, above - h / 2))});
    }

    void show_preview(const QString& value) {
        const Scene::Id preview = make_math(value, PREVIEW_SIZE, QStringLiteral("preview"));
        place_preview(preview);
        scene.write(preview, PREVIEW_WRITE);
        preview_ = preview;
        preview_value_ = value;
    }

    void morph_preview(const QString& value, double seconds) {
        const Scene::Id next = make_math(value, PREVIEW_SIZE, QStringLiteral("preview"));
        place_preview(next);
        // A wider equation would run into the waiting badge: the badge steps aside while
        // the equation changes.
        if (pending_badge_) {
            const QPointF clear = badge_place_clear_of(*pending_badge_, scene.box(next));
            if (clear != scene.centre(*pending_badge_)) {
                Pose to = scene.object(*pending_badge_).pose;
                to.centre = clear;
                scene.begin_change(*pending_badge_, to);
            }
        }
        scene.morph(*preview_, next, seconds);
        preview_ = next;
        preview_value_ = value;
    }

    // The badge place, or beside or above the preview when the preview reaches it.
    QPointF badge_place_clear_of(Scene::Id badge, const QRectF& preview) const {
        const QRectF own = scene.box(badge);
        const QPointF offset = own.center() - scene.centre(badge);
        auto box_at = [&](QPointF centre) {
            return QRectF(centre + offset - QPointF(own.width(), own.height()) / 2, own.size());
        };
        if (!boxes_meet(box_at(BADGE_PLACE), preview)) return BADGE_PLACE;
        const double beside = preview.left() - BADGE_GAP - own.width() / 2;
        if (beside - own.width() / 2 >= LEFT_EDGE) return {beside, BADGE_PLACE.y()};
        return {BADGE_PLACE.x(), preview.bottom() + BADGE_GAP + own.height() / 2};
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
        if (preview_) scene.place(badge, badge_place_clear_of(badge, scene.box(*preview_)));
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
        // The formula stands above the note under it, never across it.
        double low = -FRAME_HEIGHT / 2 + FORMULA_BOTTOM_BUFF;
        if (note_) low = std::max(low, scene.box(*note_).bottom() + ROW_CLEARANCE);
        scene.place(formula, {0.0, low + height / 2});
        scene.write(formula, FORMULA_WRITE);
    }

    // The places of every row: badge on the left, the equation to its right and never
    // under it, each row clear of the next. When the rows at full size would reach below
    // the board's bottom, the whole column shrinks, so the first row and the last stay in
    // view; a row too wide for the frame shrinks on its own.
    std::vector<RowPlace> column_places(const std::vector<Row>& rows) const {
        struct Measure {
            double badge_w = 0, badge_h = 0, eq_w = 0, eq_h = 0;
            double half_h() const { return std::max(badge_h, eq_h) / 2; }
        };
        std::vector<Measure> m(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Row& r = rows[i];
            if (r.badge >= 0) {
                const QRectF b = scene.object(r.badge).local_box();
                m[i].badge_w = b.width() * r.badge_scale;
                m[i].badge_h = b.height() * r.badge_scale;
            }
            const QRectF e = scene.object(r.equation).local_box();
            const double reach = r.final_row ? 2 * FRAME_REACH : 0.0;
            m[i].eq_w = e.width() * r.equation_scale + reach;
            m[i].eq_h = e.height() * r.equation_scale + reach;
        }
        // Centre-to-centre drops at full size, then the one factor that keeps the last row
        // above the bottom.
        std::vector<double> drop(rows.size(), 0.0);
        double total = 0.0;
        for (std::size_t i = 1; i < rows.size(); ++i) {
            drop[i] = std::max(ROW_SPACING, m[i - 1].half_h() + m[i].half_h() + ROW_CLEARANCE);
            total += drop[i];
        }
        double factor = 1.0;
        if (!rows.empty()) {
            const double reach = total + m.back().half_h();
            if (reach > 0 && ROW_START_Y - reach < ROWS_BOTTOM)
                factor = (ROW_START_Y - ROWS_BOTTOM) / reach;
        }

        std::vector<RowPlace> places(rows.size());
        double y = ROW_START_Y;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            y -= drop[i] * factor;
            RowPlace& p = places[i];
            p.y = y;
            p.badge_scale = rows[i].badge_scale * factor;
            double left = LEFT_EDGE;  // where the equation may begin
            if (rows[i].badge >= 0) {
                const double w = m[i].badge_w * factor;
                p.badge_x = std::max(OP_X, LEFT_EDGE + w / 2);
                left = p.badge_x + w / 2 + BADGE_GAP;
            }
            double w = m[i].eq_w * factor;
            double row_factor = 1.0;
            if (w > RIGHT_EDGE - left) {
                row_factor = (RIGHT_EDGE - left) / w;
                w = RIGHT_EDGE - left;
            }
            // At its own place when that leaves room, else as near to it as the badge and
            // the right edge allow.
            p.equation_x = std::clamp(EQ_X, left + w / 2, RIGHT_EDGE - w / 2);
            p.equation_scale = rows[i].equation_scale * factor * row_factor;
        }
        return places;
    }

    // Begins the moves of the standing rows whose place changed; true when any did.
    bool begin_row_moves(const std::vector<RowPlace>& places, std::size_t count) {
        bool any = false;
        auto change = [&](Scene::Id id, QPointF centre, double scale) {
            Pose to = scene.object(id).pose;
            if (std::abs(to.centre.x() - centre.x()) < 1e-9 &&
                std::abs(to.centre.y() - centre.y()) < 1e-9 && std::abs(to.sx - scale) < 1e-9)
                return;
            to.centre = centre;
            to.sx = to.sy = scale;
            scene.begin_change(id, to);
            any = true;
        };
        for (std::size_t i = 0; i < count; ++i) {
            const Row& row = rows_[i];
            const RowPlace& p = places[i];
            if (row.badge >= 0) change(row.badge, {p.badge_x, p.y}, p.badge_scale);
            change(row.equation, {p.equation_x, p.y}, p.equation_scale);
            if (row.frame >= 0)
                change(row.frame, {p.equation_x, p.y}, p.equation_scale / row.framed_at);
        }
        return any;
    }

    void commit_row(const QString& operation, const QString& operand) {
        const int index = row_count_;
        const QString prefix = QStringLiteral("row %1 ").arg(index);
        const bool final_row = operation == QLatin1String("final");
        const double size = final_row ? FINAL_ROW_EQ_SIZE : ROW_EQ_SIZE;
        const auto gradient = op_gradient(operation);
        Row row;
        row.final_row = final_row;

        // The row's equation: the standing preview moves in, or the current equation is
        // written fresh.
        const bool moves_in = preview_.has_value();
        if (moves_in) {
            row.equation = *preview_;
            preview_.reset();
            scene.set_role(row.equation, prefix + QStringLiteral("equation"));
            row.equation_scale = scene.scale(row.equation) * size / PREVIEW_SIZE;
        } else {
            const QString role = prefix + QStringLiteral("equation");
            row.equation = final_row ? make_grad(current_equation_, size, gradient, role)
                                     : make_math(current_equation_, size, role);
        }

        const bool badge_moves_in = pending_badge_.has_value();
        if (badge_moves_in) {
            row.badge = *pending_badge_;
            pending_badge_.reset();
            scene.set_role(row.badge, prefix + QStringLiteral("badge"));
            row.badge_scale = scene.scale(row.badge) * BADGE_ROW_SCALE;
        } else if (const QString label = badge_label(operation, operand); !label.isEmpty()) {
            row.badge = make_grad(label, BADGE_SIZE, gradient, prefix + QStringLiteral("badge"));
        }

        rows_.push_back(row);
        const std::vector<RowPlace> places = column_places(rows_);
        if (begin_row_moves(places, rows_.size() - 1)) scene.play(ROWS_RELAYOUT);
        const RowPlace& at = places.back();

        if (row.badge >= 0) {
            Pose to = scene.object(row.badge).pose;
            to.centre = {at.badge_x, at.y};
            to.sx = to.sy = at.badge_scale;
            if (badge_moves_in) {
                scene.begin_change(row.badge, to);
                scene.play(BADGE_TO_ROW);
            } else {
                scene.set_scale(row.badge, at.badge_scale);
                scene.place(row.badge, to.centre);
                scene.write(row.badge, BADGE_WRITE);
            }
        }

        if (moves_in) {
            Pose to = scene.object(row.equation).pose;
            to.centre = {at.equation_x, at.y};
            to.sx = to.sy = at.equation_scale;
            scene.begin_change(row.equation, to);
            scene.play(EQUATION_TO_ROW);
        } else {
            scene.set_scale(row.equation, at.equation_scale);
            scene.place(row.equation, {at.equation_x, at.y});
            scene.write(row.equation, EQUATION_TO_ROW);
        }

        if (final_row) {
            const double buff = FRAME_BUFF * at.equation_scale / row.equation_scale;
            const QRectF around =
                scene.box(row.equation).adjusted(-buff, -buff, buff, buff);
            rows_.back().frame = scene.add_outline(around, gradient.first, FRAME_LINE_WIDTH,
                                                   prefix + QStringLiteral("frame"));
            rows_.back().framed_at = at.equation_scale;
            scene.draw_on(rows_.back().frame, FRAME_DRAW);
        }
        ++row_count_;
    }

    // The check that follows the final answer never waits at the badge place for a row
    // that will not come: the final row always has a badge ("✓", or the operation that
    // moved in with it), and that badge stands for the check.
    bool after_the_final_row() const { return !rows_.empty() && rows_.back().final_row; }

    const TextShaper& shaper_;
    std::optional<Scene::Id> title_;
    std::optional<Scene::Id> note_;
    std::optional<Scene::Id> preview_;
    QString preview_value_;  // the plan's text of the preview
    std::optional<Scene::Id> pending_badge_;
    QString current_equation_;
    std::vector<Row> rows_;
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
