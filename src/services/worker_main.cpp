// The algebra worker program: the library's calls one at a time, and whole solves with the
// solver at hand, whose calls go to the library in this process.
#include "math_engine/engine.h"
#include "math_engine/giac/worker_loop.h"
#include "services/pipeline.h"
#include "services/worker_solve.h"

int main() {
    qirvano::services::use_safe_expression_reader();
    qirvano::math::engine::set_in_process_executor(&qirvano::giac_worker::watched_execute);
    return qirvano::giac_worker::run(&qirvano::services::solve_in_worker);
}
