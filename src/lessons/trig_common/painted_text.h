// Texts painted on the trigonometry boards: fonts, and numbers that keep their sign on the
// left when the board lays its texts out right to left.
#pragma once

#include <QFont>
#include <QString>

namespace qirvano::trig {

// Each signed number (with its degree sign) held left to right inside the text, so that
// "-70°" never shows as "°70-" beside Arabic words. Only what is painted is wrapped; the
// texts themselves stay as the lesson wrote them.
QString numbers_left_to_right(const QString& text);

// The boards' font ("Segoe UI", then the Arabic fonts found here) at a size in points.
QFont board_font(double points, bool bold);

}  // namespace qirvano::trig
