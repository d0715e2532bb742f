// Runs one request of the maths layer on the algebra library in the calling process: the
// body of the algebra worker program, and the in-process path benchmarks compare it with.
#pragma once

#include "math_engine/protocol/messages.h"

namespace qirvano::giac_bridge {

// Never throws: every failure becomes an answer that is not ok, with its message.
math_protocol::Answer execute(const math_protocol::Request& request);

}  // namespace qirvano::giac_bridge
