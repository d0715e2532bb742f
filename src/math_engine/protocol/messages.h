// What the maths layer asks of the algebra library and what comes back, and the text form
// both travel in between this program and its algebra worker processes. The text is our
// own: every number exact (floats by their bit pattern), every name length-prefixed, so a
// tree crosses unchanged and no text of the library's own notation is ever read.
// Compiles as C++17 and C++20.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "math_engine/protocol/node.h"

namespace qirvano::math_protocol {

enum class Operation {
    Expand,
    Factor,       // over the rationals
    Gcd,          // args: a, b
    Lcm,          // args: a, b
    Normal,       // one reduced fraction
    Simplify,
    TrigCollect,  // products of sines and cosines as multiple angles
    Quorem,       // args: a, b, var; values: quotient, remainder
    Solve,        // args: equation, var; number: 1 for complex roots too; values: roots
    SolveSystem,  // args: equations then vars; number: how many equations; values: Lists
    Diff,         // args: e, var; number: order
    Integrate,    // args: e, var [, lower, upper]
    Limit,        // args: e, var, point; number: +1 from above, -1 from below, 0 both
};

// The name an operation goes by in messages and errors ("factor", "solve", ...).
const char* operation_name(Operation op);

struct Request {
    Operation op = Operation::Expand;
    std::vector<Node> args;
    int number = 0;
    // Wall-clock bound of the computation; the library is asked to stop past it.
    int time_limit_ms = 5000;
    // How long the worker keeps watching for the next request after answering before it
    // sleeps: a solve's calls follow each other closely, and a sleeping process is slow to
    // wake. 0: it sleeps at once.
    int linger_us = 0;
};

struct Answer {
    bool ok = true;
    std::string error;  // when not ok: the failure's message
    std::vector<Node> values;
    std::string log;  // what the library wrote to its log during the call
};

std::string encode(const Request& request);
std::string encode(const Answer& answer);
// Each throws std::invalid_argument on text that is not a whole message of its kind.
Request decode_request(std::string_view text);
Answer decode_answer(std::string_view text);

// A message on a byte stream: its length in decimal digits, a newline, then the message.
std::string frame(std::string_view message);
// Moves the first whole message out of buffer into message; false while it is incomplete.
// Throws std::invalid_argument when the buffer does not start with a frame.
bool take_frame(std::string& buffer, std::string& message);

}  // namespace qirvano::math_protocol
