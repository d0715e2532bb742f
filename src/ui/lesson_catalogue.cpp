/*
 * Builds the fixed tables behind the lesson cards and answers questions about a lesson from them.
 * The lesson list is put together once, by two small makers: one for lessons with a window of
 * their own, one for lessons known by a key. Lookups by title walk that list, while a lesson's
 * grade comes from separate title sets, so the Arabic title links the two and must be spelled the
 * same in both. The tables do not change once built, so the references and pointers handed out
 * stay good until the program exits.
 */
#include "ui/lesson_catalogue.h"

#include <QSet>

namespace qirvano {

namespace {

// The fields every lesson has, whatever opens it; its errors name it by its title.
LessonEntry lesson(int n, const char* emoji, const char* accent, const char* title,
                   const char* desc) {
    LessonEntry e;
    e.number = n;
    e.emoji = QString::fromUtf8(emoji);
    // Accents are plain ASCII, as are the class names, openers and keys below, so Latin-1 reads
    // them correctly. Emoji and Arabic take several bytes a character and need the UTF-8
    // conversion.
    e.accent = QString::fromLatin1(accent);
    e.title = QString::fromUtf8(title);
    e.description = QString::fromUtf8(desc);
    e.error_name = e.title;
    return e;
}

// Leaves inline_key empty, just as inline_lesson leaves window_class and opener empty, so the
// filled fields tell which way an entry opens. The names are only stored here; a misspelt one is
// not noticed at this point.
LessonEntry window_lesson(int n, const char* emoji, const char* accent, const char* title,
                          const char* desc, const char* window_class, const char* opener,
                          const char* error_name = nullptr) {
    LessonEntry e = lesson(n, emoji, accent, title, desc);
    e.window_class = QString::fromLatin1(window_class);
    e.opener = QString::fromLatin1(opener);
    // Has to follow lesson(), which has already put the title there. Lesson 3 passes a shorter
    // name than its long title; lesson 1 passes none and keeps its title.
    if (error_name) e.error_name = QString::fromUtf8(error_name);
    return e;
}

LessonEntry inline_lesson(int n, const char* emoji, const char* accent, const char* title,
                          const char* desc, const char* key) {
    LessonEntry e = lesson(n, emoji, accent, title, desc);
    e.inline_key = QString::fromLatin1(key);
    return e;
}

// The numbers are written by hand and run from 1 to 27 in list order, so a lesson put in the
// middle means renumbering those after it. Titles must stay unique, because find_lesson stops at
// the first match. A new or renamed title also needs its place in lesson_grade, unless it belongs
// to prep3.
QList<LessonEntry> build_catalogue() {
    return {
        window_lesson(1, "🔢", "#22C55E", "الأعداد الكلية",
                      "اكتشف الأعداد على خط الأعداد بطريقة مرئية.", "WholeNumbersDialog",
                      "_open_whole_numbers"),
        window_lesson(2, "➕", "#38BDF8", "الأعداد الصحيحة",
                      "تعرف إلى الأعداد الموجبة والسالبة والصفر.", "IntegersDialog",
                      "_open_integers"),
        window_lesson(3, "🎯", "#A855F7", "أسئلة حول الأعداد الكلية والأعداد الصحيحة",
                      "اختر الأعداد المناسبة للشروط على خط الأعداد.", "NumberQuestionsDialog",
                      "_open_number_questions", "أسئلة الأعداد"),
        window_lesson(4, "↕️", "#F97316", "ترتيب الأعداد الصحيحة",
                      "رتّب الأعداد من الأصغر إلى الأكبر أو العكس.", "IntegerOrderingDialog",
                      "_open_integer_ordering"),
        window_lesson(5, "➕", "#14B8A6", "الجمع والطرح على خط الأعداد",
                      "تحرك بالأسهم على خط الأعداد لتصل للناتج.", "NumberLineOperationsDialog",
                      "_open_number_line_operations"),
        window_lesson(6, "✖️", "#EC4899", "ضرب الأعداد بالإشارات",
                      "افهم قاعدة الإشارات وحل عملية الضرب.", "SignedMultiplicationDialog",
                      "_open_signed_multiplication"),
        inline_lesson(7, "🟰", "#14B8A6", "المعادلات",
                      "حل المعادلات البسيطة ومتعددة الخطوات، مع فك الأقواس عند الحاجة.",
                      "multi_step_equations"),
        window_lesson(8, "📈", "#A855F7", "الأسس",
                      "تعلم مفهوم الأس وقوانينه الستة بشرح متحرك وصوتي.", "ExponentsDialog",
                      "_open_exponents"),
        window_lesson(9, "🔲", "#38BDF8", "المحددات",
                      "احسب محددات ٢×٢ عددية ورمزية مع تلوين القطرين.", "DeterminantsDialog",
                      "_open_determinants"),
        inline_lesson(10, "🧮", "#4F8CFF", "المفكوك", "تدرب على توسيع العبارات الجبرية.",
                      "expand"),
        inline_lesson(11, "🧮", "#7C3AED", "العامل المشترك الأعلى",
                      "استخرج العامل المشترك خطوة بخطوة.", "gcf"),
        inline_lesson(12, "🧮", "#EC4899", "التحليل", "حلل العبارات الجبرية بطريقة منظمة.",
                      "factor"),
        inline_lesson(13, "🧮", "#F97316", "التحليل بالتجميع",
                      "استخدم التجميع للوصول إلى التحليل الصحيح.", "grouping"),
        inline_lesson(14, "🧮", "#8B5CF6", "تحليل المقادير الثلاثية التربيعية",
                      "حلل المقادير التربيعية بوضوح.", "trinomial"),
        window_lesson(15, "📏", "#06B6D4", "الفترات", "مثّل الفترات واقرأها بسهولة.",
                      "IntervalDialog", "_open_interval"),
        window_lesson(16, "📏", "#F59E0B", "المتباينات", "افهم المتباينات وتمثيلها على خط الأعداد.",
                      "InequalityDialog", "_open_inequality"),
        window_lesson(17, "📐", "#22C55E", "النسب المثلثية والزاوية الأساسية",
                      "تعلم الزوايا والنسب على الدائرة المثلثية.", "TrigRatiosDialog",
                      "_open_trig_ratios"),
        window_lesson(18, "📐", "#06B6D4", "الدوال والنسب المثلثية",
                      "حل الدوال والنسب المثلثية بالشرح المرئي.", "TrigonometryDialog",
                      "_open_trigonometry"),
        window_lesson(19, "📐", "#F59E0B", "الزوايا المركبة",
                      "احسب قيم جا وجتا وظا لمجموع أو فرق زاويتين خطوة بخطوة.",
                      "CompoundAnglesDialog", "_open_compound_angles"),
        window_lesson(20, "📐", "#A855F7", "النسب المثلثية بصورة فريدة",
                      "حوّل التعابير المثلثية إلى نسبة واحدة باستخدام القواعد.",
                      "UniqueTrigRatiosDialog", "_open_unique_trig_ratios"),
        window_lesson(21, "📘", "#38BDF8", "تفاضل حاصل ضرب دالتين",
                      "اشتق حاصل ضرب دالتين خطوة بخطوة مع التبسيط.", "DerivativeProductDialog",
                      "_open_derivative_product"),
        window_lesson(22, "🔢", "#10B981", "الكسور والصيغ الجبرية", "بسّط الكسور والصيغ الجبرية.",
                      "FractionCalculatorDialog", "_open_fraction_calculator"),
        window_lesson(23, "📐", "#F59E0B", "هندسة الإحداثيات", "ارسم النقاط واقرأ الإحداثيات.",
                      "CoordinateGeometryDialog", "_open_coordinate_geometry"),
        window_lesson(24, "🎯", "#06B6D4", "حدّد إحداثيات النقطة", "تدرب على تحديد موضع النقطة بدقة.",
                      "CoordPickerDialog", "_open_coord_picker", "تحديد الإحداثيات"),
        window_lesson(25, "📈", "#8B5CF6", "ارسم المستقيم", "ارسم المستقيم من معادلته.",
                      "LinearGraphDialog", "_open_linear_graph", "رسم المستقيم"),
        window_lesson(26, "📏", "#14B8A6", "حدد المعادلة", "استخرج معادلة المستقيم من الرسم.",
                      "EquationDialog", "_open_equation_dialog", "تحديد المعادلة"),
        window_lesson(27, "📐", "#F97316", "مساحات السطوح", "احسب مساحة القطاعات والأقواس بالرسم.",
                      "SurfaceAreaDialog", "_open_surface_area"),
    };
}

// Uses the same UTF-8 conversion as lesson(), so that a title written here compares equal to the
// catalogue's.
QSet<QString> titles_of(std::initializer_list<const char*> titles) {
    QSet<QString> out;
    for (const char* t : titles) out.insert(QString::fromUtf8(t));
    return out;
}

}  // namespace

QString GradeButtonSpec::text() const { return first_line + QStringLiteral("\n      ") + subtitle; }

const QList<LessonEntry>& lesson_catalogue() {
    // Built on the first call, so code that runs during static initialisation can already ask for
    // it. find_lesson returns addresses of elements in this one object.
    static const QList<LessonEntry> catalogue = build_catalogue();
    return catalogue;
}

const QList<GradeButtonSpec>& grade_buttons() {
    // The keys are the six values lesson_grade can return, so a button can be matched to its
    // lessons by comparing the two strings. Rows and columns count from 0: the prep grades fill
    // row 0 and the sec grades row 1, three columns each.
    static const QList<GradeButtonSpec> buttons = {
        {QStringLiteral("prep1"), QStringLiteral("📙  الصف الأول الإعدادي"),
         QStringLiteral("الأعداد والعمليات"), 0, 0},
        {QStringLiteral("prep2"), QStringLiteral("📒  الصف الثاني الإعدادي"),
         QStringLiteral("المعادلات الأساسية"), 0, 1},
        {QStringLiteral("prep3"), QStringLiteral("📘  الصف الثالث الإعدادي"),
         QStringLiteral("الجبر والهندسة"), 0, 2},
        {QStringLiteral("sec1"), QStringLiteral("📕  الصف الأول الثانوي"), QStringLiteral("الأسس"),
         1, 0},
        {QStringLiteral("sec2"), QStringLiteral("📗  الصف الثاني الثانوي"),
         QStringLiteral("الدوال والنسب المثلثية"), 1, 1},
        {QStringLiteral("sec3"), QStringLiteral("📙  الصف الثالث الثانوي"),
         QStringLiteral("الزوايا والتفاضل"), 1, 2},
    };
    return buttons;
}

QString lesson_grade(const QString& title) {
    // No title stands in two sets, so their order does not matter. Changing a title here or in the
    // catalogue alone raises no error; the lesson just moves to prep3.
    static const QList<std::pair<QString, QSet<QString>>> sets = {
        {QStringLiteral("prep1"),
         titles_of({"الأعداد الكلية", "الأعداد الصحيحة",
                    "أسئلة حول الأعداد الكلية والأعداد الصحيحة", "ترتيب الأعداد الصحيحة",
                    "الجمع والطرح على خط الأعداد", "ضرب الأعداد بالإشارات"})},
        {QStringLiteral("prep2"), titles_of({"المعادلات"})},
        {QStringLiteral("sec1"), titles_of({"الأسس"})},
        {QStringLiteral("sec2"),
         titles_of({"الفترات", "المتباينات", "النسب المثلثية والزاوية الأساسية",
                    "الدوال والنسب المثلثية"})},
        {QStringLiteral("sec3"),
         titles_of({"المحددات", "الزوايا المركبة", "النسب المثلثية بصورة فريدة",
                    "تفاضل حاصل ضرب دالتين"})},
    };
    for (const auto& [grade, titles] : sets)
        if (titles.contains(title)) return grade;
    // Eleven catalogue titles end here, those of lessons 10 to 14 and 22 to 27. So does a title
    // that is not in the catalogue at all, so this answer does not show that the lesson exists.
    return QStringLiteral("prep3");
}

QString lesson_description(const QString& title) {
    const LessonEntry* e = find_lesson(title);
    // The null test comes first because an unknown title has no entry to read. An unknown title
    // and an empty description both give the general sentence.
    return e && !e->description.isEmpty() ? e->description : QStringLiteral("شرح تفاعلي مبسط.");
}

const LessonEntry* find_lesson(const QString& title) {
    // The list is const and the loop takes references, so the address returned is that of the
    // stored entry and not of a passing copy.
    for (const LessonEntry& e : lesson_catalogue())
        if (e.title == title) return &e;
    return nullptr;
}

QString solver_hint_for_lesson(const QString& lesson_key) {
    static const QSet<QString> hinted = {QStringLiteral("gcf"),
                                         QStringLiteral("factor"),
                                         QStringLiteral("grouping"),
                                         QStringLiteral("trinomial"),
                                         QStringLiteral("basic_equations"),
                                         QStringLiteral("multi_step_equations")};
    // A listed key is its own hint: "factor" gives "factor", while "expand" or an empty key gives
    // an empty string.
    return hinted.contains(lesson_key) ? lesson_key : QString();
}

}  // namespace qirvano
