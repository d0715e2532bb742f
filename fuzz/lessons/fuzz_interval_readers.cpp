// The interval and inequality lessons' readers with whatever the pupil types or pastes:
// an interval whose finite ends are finite numbers and whose ends are in order, an
// inequality whose bounds are finite with one circle each, or nothing (the lesson then
// shows its Arabic message).
#include <cstdint>

#include "../quiet_log.h"
#include "lessons/intervals/inequality_reader.h"
#include "lessons/intervals/inequality_texts.h"
#include "lessons/intervals/interval_reader.h"
#include "lessons/intervals/interval_texts.h"
#include "reader_checks.h"

using namespace qirvano;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet_log();
    if (size > 4096) return 0;
    const auto [reader, text] =
        fuzz::pick_reader(data, size, {QStringLiteral("interval"), QStringLiteral("inequality")});
    if (reader == 0) {
        const std::optional<intervals::IntervalInfo> info = intervals::_normalise_interval(text);
        if (!info) return 0;
        for (const intervals::IntervalEnd& end : {info->left_val, info->right_val})
            if (!end.infinite()) fuzz::require_finite(end.value, "end.value");
        if (!info->left_val.infinite() && !info->right_val.infinite())
            fuzz::require(info->left_val.value <= info->right_val.value);
        fuzz::require_shown(intervals::_interval_text(*info), text);
        fuzz::require_shown(intervals::_build_explanation_html(*info), text);
        fuzz::require_shown(intervals::_voice_steps(*info), text);
    } else {
        const std::optional<intervals::InequalityRecord> record = intervals::parse_inequality(text);
        if (!record) return 0;
        fuzz::require(!record->nums.isEmpty() && record->nums.size() <= 2);
        fuzz::require(record->open.size() == record->nums.size());
        for (double v : record->nums) fuzz::require_finite(v, "v");
        fuzz::require_shown(record->interval, text);
        fuzz::require_shown(record->voice, text);
        fuzz::require_shown(intervals::_interval_from_data(*record), text);
        fuzz::require_shown(intervals::_build_voice_texts(*record), text);
        const auto [low, high] = intervals::board_range(*record);
        fuzz::require_finite(low, "low");
        fuzz::require_finite(high, "high");
    }
    return 0;
}
