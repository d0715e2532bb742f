// Arbitrary text into the robust reader and the equation reader: they either give an
// expression that prints, or fail with the reader's error; nothing else, and no output.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "../quiet_log.h"
#include "core/errors.h"
#include "math_engine/printer.h"
#include "math_engine/solver.h"

namespace {

void exercise(const QString& text) {
    using namespace qirvano::math;
    try {
        Expr e = parse_expr_robust(text);
        (void)to_str(e);
        (void)to_str(evalf(e));
        (void)free_symbols(e);
    } catch (const qirvano::ValueError&) {
    }
    try {
        Expr eq = parse_equation(text);
        (void)to_str(eq);
        (void)variables_in(eq);
    } catch (const qirvano::ValueError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qirvano::fuzz::quiet_log();
    if (size > 4096) return 0;
    exercise(QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
