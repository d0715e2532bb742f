// What a lesson reader's answer is held to in the fuzz runs: a record whose numbers are
// finite and whose texts show no "nan" or "inf" the pupil did not type, or a message in
// Arabic; never a crash, an exception the lesson does not catch, or a run past the limit.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace qirvano::fuzz {

// A failed check names itself on standard error before the crash the fuzzer reports.
inline void require(bool ok, const char* what = "a reader check") {
    if (ok) return;
    std::fprintf(stderr, "failed: %s\n", what);
    std::abort();
}

inline void require_finite(double v, const char* what = "a number is finite") {
    if (!std::isfinite(v)) std::fprintf(stderr, "not finite: %g\n", v);
    require(std::isfinite(v), what);
}

// A text on screen or in the narration: a number that is not finite never shows as
// "nan" or "inf" unless the pupil typed those letters.
inline void require_shown(const QString& shown, const QString& typed) {
    // The readers drop invisible characters: "in\rf" is the pupil's own "inf".
    QString visible;
    for (QChar c : typed)
        if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format &&
            !c.isSpace())
            visible += c;
    for (const char* bad : {"nan", "inf"})
        if (shown.contains(QLatin1String(bad), Qt::CaseInsensitive) &&
            !visible.contains(QLatin1String(bad), Qt::CaseInsensitive)) {
            std::fprintf(stderr, "shown: %s\n", qPrintable(shown.left(300)));
            require(false, "no nan or inf on screen");
        }
}

inline void require_shown(const QStringList& shown, const QString& typed) {
    for (const QString& s : shown) require_shown(s, typed);
}

inline void require_arabic(const QString& message) {
    require(std::any_of(message.begin(), message.end(),
                        [](QChar c) { return c.script() == QChar::Script_Arabic; }),
            "the message is Arabic");
}

// The input names its reader before a tab ("interval\t(2 ، 5]"); an input without a known
// name goes, whole, to the reader its first byte picks, so random bytes reach every reader.
inline std::pair<int, QString> pick_reader(const uint8_t* data, size_t size,
                                           const QStringList& readers) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype tab = bytes.indexOf('\t');
    if (tab >= 0) {
        const int named = static_cast<int>(readers.indexOf(QString::fromUtf8(bytes.left(tab))));
        if (named >= 0) return {named, QString::fromUtf8(bytes.mid(tab + 1))};
    }
    const int picked = size == 0 ? 0 : data[0] % static_cast<int>(readers.size());
    return {picked, QString::fromUtf8(bytes)};
}

}  // namespace qirvano::fuzz
