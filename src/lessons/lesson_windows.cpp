/*
 * Ties the window class names used by the catalogue to functions that build those windows.
 * register_lesson_windows calls the add template once per class, and each call hands the registry
 * a name and a small factory. No window is built while registering: a dialog comes into being when
 * its factory is called with a host widget, which becomes its parent. The factory goes through
 * LessonDialog::create, so the caller gets a window whose layout is already built.
 */
#include "lessons/lesson_windows.h"

#include <QString>

#include "lessons/algebra/derivative_product_dialog.h"
#include "lessons/algebra/determinants_dialog.h"
#include "lessons/algebra/exponents_dialog.h"
#include "lessons/algebra/fraction_calculator_dialog.h"
#include "lessons/compound_angles/compound_angles_dialog.h"
#include "lessons/geometry/coordinate_geometry_dialog.h"
#include "lessons/geometry/line_lessons_dialogs.h"
#include "lessons/geometry/linear_graph_dialog.h"
#include "lessons/geometry/surface_area_dialog.h"
#include "lessons/intervals/inequality_dialog.h"
#include "lessons/intervals/interval_dialog.h"
#include "lessons/kit/lesson_dialog.h"
#include "lessons/number_line/fixed_lesson_dialogs.h"
#include "lessons/number_line/integer_ordering_dialog.h"
#include "lessons/number_line/line_operations_dialog.h"
#include "lessons/number_line/number_questions_dialog.h"
#include "lessons/number_line/signed_multiplication_dialog.h"
#include "lessons/trig_ratios/trig_ratios_dialog.h"
#include "lessons/trigonometry/trigonometry_dialog.h"
#include "lessons/unique_trig_ratios/unique_trig_ratios_dialog.h"
#include "ui/lesson_host.h"

namespace qirvano {

namespace {

// One window class under its catalogue name, built in both phases with the host as parent.
template <class T>
void add(LessonRegistry& registry, const char* window_class) {
    // The lambda captures nothing, as T is fixed by the template, so it holds no reference to the
    // registry or the name. T must derive from LessonDialog and have a constructor that takes just
    // the parent. If building the layout throws, create deletes the dialog and the exception goes
    // on to the factory's caller.
    registry.add(QString::fromLatin1(window_class),
                 [](QWidget* host) -> QDialog* { return kit::LessonDialog::create<T>(host); });
}

}  // namespace

// The string is what a lookup goes by, and the compiler does not compare it with the type beside
// it: after renaming a class, check both against the catalogue. Each type must be complete here,
// hence one include for every header that declares a window.
void register_lesson_windows(LessonRegistry& registry) {
    // One line per lesson window. A class without a line opens as a lesson that cannot be
    // opened (the host's error box).
    add<number_line::WholeNumbersDialog>(registry, "WholeNumbersDialog");
    add<number_line::IntegersDialog>(registry, "IntegersDialog");
    add<number_line::NumberQuestionsDialog>(registry, "NumberQuestionsDialog");
    add<number_line::IntegerOrderingDialog>(registry, "IntegerOrderingDialog");
    add<number_line::NumberLineOperationsDialog>(registry, "NumberLineOperationsDialog");
    add<number_line::SignedMultiplicationDialog>(registry, "SignedMultiplicationDialog");
    add<geometry::CoordinateGeometryDialog>(registry, "CoordinateGeometryDialog");
    add<geometry::CoordPickerDialog>(registry, "CoordPickerDialog");
    add<geometry::LinearGraphDialog>(registry, "LinearGraphDialog");
    add<geometry::EquationDialog>(registry, "EquationDialog");
    add<geometry::SurfaceAreaDialog>(registry, "SurfaceAreaDialog");
    add<trig::TrigonometryDialog>(registry, "TrigonometryDialog");
    add<algebra::ExponentsDialog>(registry, "ExponentsDialog");
    add<algebra::DeterminantsDialog>(registry, "DeterminantsDialog");
    add<algebra::DerivativeProductDialog>(registry, "DerivativeProductDialog");
    add<algebra::FractionCalculatorDialog>(registry, "FractionCalculatorDialog");
    add<intervals::IntervalDialog>(registry, "IntervalDialog");
    add<intervals::InequalityDialog>(registry, "InequalityDialog");
    add<trig_ratios::TrigRatiosDialog>(registry, "TrigRatiosDialog");
    add<compound_angles::CompoundAnglesDialog>(registry, "CompoundAnglesDialog");
    add<unique_ratios::UniqueTrigRatiosDialog>(registry, "UniqueTrigRatiosDialog");
}

}  // namespace qirvano
