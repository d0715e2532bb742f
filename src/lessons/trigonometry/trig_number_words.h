// Numbers and degrees read aloud in diacritised Arabic for the trigonometry narration: the
// whole part in words (digits from 1000 on); values with at most two decimals, never
// rounded; angles as the screen writes them.
#pragma once

#include <QString>

namespace qirvano::trig {

// A whole number in words, accusative when `obj` is set: 0..999 from the tables, larger
// numbers as Western digits (the tables stop at the hundreds).
QString _ar_compound(long long n, bool obj);

// A number in the nominative: "صِفْر فَاصِلَة خَمْسَة" for 0.05, "وَاحِد" for 1 - 1e-12,
// "سَالِبٌ ثَلَاثُونَ" for -30. Only the first two decimals are read.
QString number_to_arabic(double v);
// An angle read as the lessons write it (trig_format's angle_decimals): two decimals, more
// near a quarter turn, so that 89.999943° is never said as ninety; `decimals` as the
// screen's (0 where it writes whole degrees).
QString degree_to_arabic(double v, int decimals = 2);
// The accusative reading, after "يُسَاوِي" and prepositions.
QString degree_to_arabic_obj(double v);

}  // namespace qirvano::trig
