// The eight narration sentences of a plotted point, one for each phase of the plane's
// animation: the axes, the origin, the scale, the walk, the point, its guides and its label.
#pragma once

#include <QString>
#include <QStringList>

namespace qirvano::geometry {

// A coordinate as spoken: "سالب " and the words of its size for a negative value.
QString spoken_coordinate(double value);
// A distance along an axis: "وحدة واحدة", "ثلاث وحدات", "اثنان ونصف وحدات".
QString spoken_distance(double value);

// Sentence k (from 1) describes animation phase k of the point labelled with letter.
QStringList point_sentences(const QString& letter, double x, double y);

}  // namespace qirvano::geometry
