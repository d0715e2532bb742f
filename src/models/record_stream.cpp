/*
 * Turns problems, steps and solutions into Qt data streams and back, field by field. No field
 * names or tags are written, so each reader must take the fields in exactly the order and types
 * its writer put them. A solution's step list goes through the step operators, so a change there
 * alters the solution's form too.
 */
#include "models/record_stream.h"

namespace qirvano {

QDataStream& operator<<(QDataStream& out, const Problem& p) {
    out << p.raw_text << p.normalized << p.language << p.problem_type << p.sub_type
        << p.variables << p.operations << p.expression << p.limits.has_value();
    // The two doubles follow only when the flag just written is true; without limits the stream
    // goes straight on to parsed_successfully.
    if (p.limits) out << p.limits->first << p.limits->second;
    return out << p.parsed_successfully << p.error << p.lesson_hint;
}

QDataStream& operator>>(QDataStream& in, Problem& p) {
    bool has_limits = false;
    in >> p.raw_text >> p.normalized >> p.language >> p.problem_type >> p.sub_type >>
        p.variables >> p.operations >> p.expression >> has_limits;
    // Clears limits left in a reused p, which would otherwise survive reading a record written
    // without any.
    p.limits.reset();
    if (has_limits) {
        std::pair<double, double> limits;
        in >> limits.first >> limits.second;
        p.limits = limits;
    }
    return in >> p.parsed_successfully >> p.error >> p.lesson_hint;
}

QDataStream& operator<<(QDataStream& out, const SolutionStep& s) {
    return out << s.step << s.equation_before << s.operation << s.value << s.equation_intermediate
               << s.equation_after << s.explanation << s.highlight << s.note << s.warning
               << s.formula << s.animation;
}

QDataStream& operator>>(QDataStream& in, SolutionStep& s) {
    return in >> s.step >> s.equation_before >> s.operation >> s.value >>
           s.equation_intermediate >> s.equation_after >> s.explanation >> s.highlight >>
           s.note >> s.warning >> s.formula >> s.animation;
}

QDataStream& operator<<(QDataStream& out, const Solution& s) {
    return out << s.problem << s.problem_type << s.sub_type << s.language << s.steps
               << s.final_answer << s.verification << s.verification_ok << s.method
               << s.alternative_methods << s.error << s.solved;
}

QDataStream& operator>>(QDataStream& in, Solution& s) {
    return in >> s.problem >> s.problem_type >> s.sub_type >> s.language >> s.steps >>
           s.final_answer >> s.verification >> s.verification_ok >> s.method >>
           s.alternative_methods >> s.error >> s.solved;
}

}  // namespace qirvano
