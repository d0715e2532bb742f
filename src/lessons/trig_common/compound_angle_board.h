// The painted board of the compound angle lessons: a circle with its axes on which the ray of
// the first angle, of the second and of their sum or difference appear one after another on a
// fixed clock, under a title that names the ratio and the two angles.
#pragma once

#include <QString>
#include <QWidget>
#include <optional>

class QTimer;

namespace qirvano::trig {

// What the board shows; the lessons build it.
struct CompoundBoardRecord {
    double a = 0.0;      // first angle, degrees (أ)
    double b = 0.0;      // second angle (ب)
    QString sign;        // as the lesson writes it: "+", "-" or "−"
    double angle = 0.0;  // a + b or a − b
    QString name;        // "جا", "جتا" or "ظا"
};

// The title: name(a sign b) with the angles by the display rule ("جا(30 + 45)").
QString compound_board_title(const CompoundBoardRecord& record);
// The label of a ray: "أ = 30°", "أ ± ب = -15°".
QString compound_ray_label(const QString& letter, double degrees);
// The caption announcing the next ray at a stage below 3, empty at 3.
QString compound_stage_caption(int stage);

class CompoundAngleBoard : public QWidget {
    Q_OBJECT
public:
    explicit CompoundAngleBoard(QWidget* parent = nullptr);

    // The first ray 260 ms after the record, then one every 760 ms: at 260, 1020 and 1780 ms.
    static constexpr int FIRST_RAY_MS = 260;
    static constexpr int NEXT_RAY_MS = 760;

    // Shows the record and starts its reveal from no ray, also when it is the same record.
    void set_data(const CompoundBoardRecord& record);
    // The reset hook: back to the empty picture.
    Q_INVOKABLE void set_data();

    const std::optional<CompoundBoardRecord>& data() const { return _data; }
    // How many rays show: 0 none, 1 the first angle, 2 both, 3 the result too.
    int reveal_stage() const { return _reveal_stage; }
    QTimer* reveal_timer() const { return _reveal_timer; }
    // The timer's timeout: one more ray (tests drive it).
    void _advance_reveal();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<CompoundBoardRecord> _data;
    int _reveal_stage = 0;
    QTimer* _reveal_timer;
};

}  // namespace qirvano::trig
