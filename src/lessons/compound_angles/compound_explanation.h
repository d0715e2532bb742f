// The rich texts of the compound angles window: the rules card, the welcome text, the
// three-step explanation of a solved question and the red message for what cannot be read.
#pragma once

#include <QString>

#include "lessons/compound_angles/compound_question.h"

namespace qirvano::compound_angles {

QString rules_html();
QString welcome_html();
QString explanation_html(const SolvedQuestion& solved);
QString message_html(const QString& message);

// What the window shows for a question it cannot read, and for angles beyond the bound or a
// value the maths layer could not find.
QString example_message();
QString failure_message();

}  // namespace qirvano::compound_angles
