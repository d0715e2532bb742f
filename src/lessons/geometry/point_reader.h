// Reading a typed point and naming the points of the plot-a-point lesson.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace qirvano::geometry {

struct PlanePoint {
    double x = 0.0;
    double y = 0.0;
};

// The right-to-left mark that keeps the point field's paragraph anchored at the right edge.
inline constexpr char16_t RTL_MARK = u'\u200F';

// The first two numbers of a typed point ("(٣، ٤)", "3,4", "س=3، ص=4"), or nothing when the
// text holds fewer than two. Blanks are dropped first, so "3 4" is the single number 34.
std::optional<PlanePoint> _parse_point(const QString& text);

// The 28 label letters in abjad order; point n since the last Clear takes letter n mod 28.
const QStringList& point_letters();
QString point_letter(int n);
// How the narration says a label letter ("أ" -> "أَلِف").
QString spoken_letter_name(const QString& letter);

// "أ(3، -2)": the letter and both coordinates in the general six-digit form.
QString point_label(const QString& letter, double x, double y);

}  // namespace qirvano::geometry
