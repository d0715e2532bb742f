// Arbitrary bytes, read as UTF-8, through the problem reader and the classifier: neither may
// crash, hang or throw, and a failed read always carries its message.
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "arabic_nlp/numbers.h"
#include "arabic_nlp/parser.h"
#include "math_engine/classifier.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qirvano::Problem problem = qirvano::arabic_nlp::ArabicMathParser().parse(text);
    if (!problem.parsed_successfully && problem.error.isEmpty()) std::abort();
    qirvano::ProblemClassifier().classify(problem.raw_text, problem.expression);
    // The stages on the whole text, past the reader's length bound.
    qirvano::arabic_nlp::insert_implicit_multiplication(text);
    qirvano::arabic_nlp::strip_narration(text);
    qirvano::arabic_nlp::number_words_in_text(text);
    return 0;
}
