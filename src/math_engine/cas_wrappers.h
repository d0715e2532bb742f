// The algebra services backed by the computer algebra library (solve, differentiate,
// integrate, limit, simplify, factor, expand). Declared here, implemented under giac/.
#pragma once
