// The interval the pupil types ("(2 ، 5]", "(-∞ ، 1)"), read into its two ends.
#pragma once

#include <QString>
#include <optional>

namespace qirvano::intervals {

// One end: a finite number, or an infinity token as typed, in lower case ("-∞", "inf"...).
// A token at the first end stands for minus infinity, at the second for plus infinity.
struct IntervalEnd {
    double value = 0.0;
    QString token;
    // A fraction or a root as the pupil wrote it ("1/2", "-√3"), in Western digits; empty for
    // a decimal, which the lesson writes in its own form.
    QString written = {};

    bool infinite() const { return !token.isEmpty(); }
    friend bool operator==(const IntervalEnd&, const IntervalEnd&) = default;
};

// First and second are the ends in typed order; the first is the lower one.
struct IntervalInfo {
    bool left_open = true;
    IntervalEnd left_val;
    bool right_open = true;
    IntervalEnd right_val;

    friend bool operator==(const IntervalInfo&, const IntervalInfo&) = default;
};

// The typed interval, or nothing: a bracket facing either way at each end, one comma
// (Arabic or Latin) between the ends, each end a finite decimal, a fraction of two of them
// ("1/2", "-3/4"), a square root of one ("√3", "-√2") or an infinity token.
// A first end above a finite second end is no interval (its shading would run backwards).
std::optional<IntervalInfo> _normalise_interval(const QString& text);

// Why a typed interval is refused, when the pupil can be told more than that its form is
// wrong: an end with too many digits or too large to hold, or a first end above the second
// (the message gives the interval the right way round). Empty otherwise.
QString interval_refusal(const QString& text);

}  // namespace qirvano::intervals
