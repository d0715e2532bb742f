// The lesson catalogue: 27 lessons in six school grades, and where each card leads.
#pragma once

#include <QList>
#include <QString>

namespace qirvano {

struct LessonEntry {
    int number = 0;  // shown on the card: the position in the catalogue, from 1
    QString emoji;
    QString title;
    QString accent;
    QString description;
    // A lesson window: its class name in the lesson registry, the main window's opener and
    // the name its error box gives. An inline lesson: its key instead.
    QString window_class;
    QString opener;
    QString error_name;
    QString inline_key;
};

struct GradeButtonSpec {
    QString key;
    QString first_line;
    QString subtitle;
    int row = 0;
    int column = 0;
    // Both lines: the first as given, the second six spaces and the subtitle.
    QString text() const;
};

const QList<LessonEntry>& lesson_catalogue();
const QList<GradeButtonSpec>& grade_buttons();

// The grade a title belongs to; "prep3" for every title outside the five small sets.
QString lesson_grade(const QString& title);
// The card text under the title; "شرح تفاعلي مبسط." for a title without one.
QString lesson_description(const QString& title);
// The entry of that exact title, or nullptr.
const LessonEntry* find_lesson(const QString& title);
// The hint the solver gets for an inline lesson key: empty for expansion and outside lessons.
QString solver_hint_for_lesson(const QString& lesson_key);

}  // namespace qirvano
