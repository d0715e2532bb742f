/*
 * Reads a typed point into two coordinates and supplies the written and spoken names of points.
 * Reading first reduces the text to ASCII digits, hyphens and commas where it can, then takes a
 * strict path if a fraction bar is present and a lenient one otherwise. The names come from tables
 * built once, on first use.
 */
#include "lessons/geometry/point_reader.h"

#include <QHash>

#include "core/text_helpers.h"
#include "lessons/geometry/lesson_numbers.h"
#include "utils/math_text.h"

namespace qirvano::geometry {

std::optional<PlanePoint> _parse_point(const QString& text) {
    QString t;
    t.reserve(text.size());
    for (const QChar c : math_text::clean_input(text)) {
        const char16_t u = c.unicode();
        if (u == u'(' || u == u')') continue;
        // Arabic-Indic digits are consecutive, so the offset from U+0660 is the value: "٣" is
        // U+0663 and becomes "3".
        if (u >= 0x0660 && u <= 0x0669) {
            t += QChar(u'0' + (u - 0x0660));
        } else if (u == 0x2212) {
            t += u'-';
        } else if (u == u'،' || u == u'؛') {
            t += u',';
        } else if (!c.isSpace()) {
            t += c;
        }
    }
    // A coordinate written as a fraction ("(1/2، -3/4)") is that fraction, never its two
    // figures: each of the two parts is one number or one number over another.
    t.replace(u'÷', u'/').replace(u'⁄', u'/');
    if (t.contains(u'/')) {
        // With a fraction there must be exactly two parts, each holding one number per side of the
        // bar. "(1/2، 3)" gives 0.5 and 3; a third part or a zero denominator gives nothing.
        const QStringList parts = t.split(u',');
        if (parts.size() != 2) return std::nullopt;
        QList<double> xy;
        for (const QString& part : parts) {
            const QStringList over = part.split(u'/');
            if (over.size() > 2) return std::nullopt;
            const std::optional<QList<double>> top = signed_numbers_in(over[0]);
            if (!top || top->size() != 1) return std::nullopt;
            double v = top->first();
            if (over.size() == 2) {
                const std::optional<QList<double>> bottom = signed_numbers_in(over[1]);
                if (!bottom || bottom->size() != 1 || bottom->first() == 0) return std::nullopt;
                v /= bottom->first();
            }
            xy << v;
        }
        return PlanePoint{xy[0], xy[1]};
    }
    const std::optional<QList<double>> numbers = signed_numbers_in(t);
    // Without a fraction, numbers after the second are ignored.
    if (!numbers || numbers->size() < 2) return std::nullopt;
    return PlanePoint{(*numbers)[0], (*numbers)[1]};
}

const QStringList& point_letters() {
    static const QStringList letters = QStringLiteral(
        "أ ب ج د ه و ز ح ط ي ك ل م ن س ع ف ص ق ر ش ت ث خ ذ ض ظ غ").split(u' ');
    return letters;
}

QString point_letter(int n) {
    const QStringList& letters = point_letters();
    const int size = static_cast<int>(letters.size());
    // In C++ the remainder of a negative number is not positive, so the size is added before the
    // second remainder: -1 gives 27, the last letter, and 29 gives 1.
    return letters[((n % size) + size) % size];
}

QString spoken_letter_name(const QString& letter) {
    static const QHash<QString, QString> names = [] {
        const QStringList spoken = QStringLiteral(
            "أَلِف باء جيم دال هاء واو زاي حاء طاء ياء كاف لام ميم نون سِين عين فاء صَاد قاف "
            "راء شين تاء ثاء خاء ذال ضاد ظاء غين").split(u' ');
        QHash<QString, QString> table;
        // Names are paired with letters by position, so both lists must keep the same order and
        // length.
        for (qsizetype i = 0; i < spoken.size(); ++i) table.insert(point_letters()[i], spoken[i]);
        return table;
    }();
    // A label outside the table is returned as it is.
    return names.value(letter, letter);
}

QString point_label(const QString& letter, double x, double y) {
    return letter + u'(' + math_text::shown_number(x) + QStringLiteral("، ") +
           math_text::shown_number(y) + u')';
}

}  // namespace qirvano::geometry
