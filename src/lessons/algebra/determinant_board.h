// The painted board of the determinants lesson: the 2×2 grid with its two bars, the main
// diagonal lit from stage 1, the other from stage 2, and the value from stage 3.
#pragma once

#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>

namespace qirvano::algebra {

struct DeterminantSolution;

class DeterminantBoard : public QWidget {
    Q_OBJECT
public:
    explicit DeterminantBoard(QWidget* parent = nullptr);

    // Shows the solution at stage 0, or the prompt without one.
    void set_solution(const DeterminantSolution* solution);
    void reveal(int stage);

    int stage() const { return _stage; }
    bool has_solution() const { return _shown.has_value(); }
    // The four cells at the board's present size (a, b, c, d).
    QList<QRect> cell_rects() const;
    // Where the four entries, and from stage 3 the value line, are written: each long text
    // in a font small enough to fit its cell or the board.
    QList<QRectF> written_rects() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Layout {
        std::array<QRect, 4> cells;
        std::array<QFont, 4> entry_fonts;
        std::array<QRectF, 4> entry_rects;
        int caption_top = 0;
        QRect value_box;
        QString value_text;
        QFont value_font;
        QRectF value_rect;
    };
    Layout _layout() const;

    // The display forms the board paints: a, b, c, d and the value.
    struct Shown {
        std::array<QString, 4> entries;
        QString result;
    };
    std::optional<Shown> _shown;
    int _stage = 0;
};

}  // namespace qirvano::algebra
