// The records in a byte form, so a solve can be handed between this program's processes (a
// whole solve runs in an algebra worker): every field, exactly, in Qt's data stream form of
// this build; read back only by the same build of the program.
#pragma once

#include <QDataStream>

#include "models/records.h"

namespace qirvano {

QDataStream& operator<<(QDataStream& out, const Problem& problem);
QDataStream& operator>>(QDataStream& in, Problem& problem);
QDataStream& operator<<(QDataStream& out, const SolutionStep& step);
QDataStream& operator>>(QDataStream& in, SolutionStep& step);
QDataStream& operator<<(QDataStream& out, const Solution& solution);
QDataStream& operator>>(QDataStream& in, Solution& solution);

}  // namespace qirvano
