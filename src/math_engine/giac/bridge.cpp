// Conversion between bridge nodes and Giac values, and every call into Giac.
//
// Giac is not thread-safe (its reference counts are plain integers, its settings global),
// so one mutex covers everything that creates, copies or destroys a giac::gen. Symbols
// cross under generated names ("qv0000"...) given in the sorted order of the caller's
// names, so a pupil's "i", "e" or "pi" never meets Giac's constants or commands.

#include "math_engine/giac/bridge.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <complex>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "core/errors.h"
#include "math_engine/giac/giac_include.h"

namespace qirvano::giac_bridge {

namespace {

// ---------------------------------------------------------------------------------------
// The engine: one context, one lock, one log stream, one watchdog.

std::atomic<int> g_time_limit_ms{5000};
// A value of 0 means this thread has no limit of its own and follows the shared one.
thread_local int t_time_limit_ms = 0;
// Giac's log lines of this thread's calls, until taken.
thread_local std::string t_log;

// Read at the start of each call, so a changed limit applies from the next call on and not to one
// already running.
int effective_time_limit_ms() {
    return t_time_limit_ms > 0 ? t_time_limit_ms : g_time_limit_ms.load();
}

// Sets giac::ctrl_c when the call in progress outlives its deadline. Giac polls the flag
// inside its long loops and unwinds with "Stopped by user interruption."
//
// Arming is a store: the watchdog thread looks at the deadline every tick while calls come,
// so a call never pays for waking it. After a second without calls it parks, and only the
// first call after that wakes it. Firing lands up to a tick late, well inside the grace the
// caller gives the library to stop on its own.
class Watchdog {
public:
    // The thread starts while the object is still being constructed. That works only because
    // thread_ is declared last, after the lock, the condition variable and the atomics that run()
    // uses.
    Watchdog() : thread_([this] { run(); }) {}
    ~Watchdog() {
        {
            // stop_ is a plain bool, so it is written under the lock that run() holds while
            // reading it. Setting it there also keeps the wake-up from falling between the loop's
            // test and its wait.
            std::lock_guard<std::mutex> g(m_);
            stop_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }

    void arm(int ms) {
        const long long now = now_ns();
        // The deadline must be stored before parked_ is read. The watchdog does the reverse,
        // setting parked_ and then reading the deadline, so with these sequentially consistent
        // atomics at least one side notices the other and a call cannot go unwatched.
        last_arm_ns_.store(now);
        // Widened before multiplying: the default 5000 ms is 5,000,000,000 ns, which does not fit
        // in 32 bits.
        deadline_ns_.store(now + static_cast<long long>(ms) * 1000000LL);
        if (parked_.load()) {
            // The watchdog gives up this lock only while it waits, so the notification cannot
            // arrive before the wait has begun.
            std::lock_guard<std::mutex> g(m_);
            cv_.notify_all();
        }
    }

    // True when the deadline was hit during the call.
    bool disarm() {
        // This exchange and the compare-exchange in run() compete for the same value, so exactly
        // one side takes the deadline. A nonzero result means the call finished first and ctrl_c
        // was not set for it.
        if (deadline_ns_.exchange(0) != 0) return false;
        // The watchdog took the deadline: it sets ctrl_c under its lock, so once the lock is
        // free the flag is set and the caller's reset that follows cannot be overtaken.
        std::lock_guard<std::mutex> g(m_);
        return true;
    }

private:
    // A limit shorter than one tick may be noticed late: a call armed just after the watchdog went
    // to sleep is first seen when that sleep of up to 20 ms ends.
    static constexpr long long kTickNs = 20LL * 1000000LL;
    static constexpr long long kParkAfterNs = 1000LL * 1000000LL;

    // The steady clock is used so that a change of the system time neither fires a deadline early
    // nor postpones it.
    static long long now_ns() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    // Holds the lock all the time except inside the two waits. disarm() depends on this to know
    // that ctrl_c has been written once it gets the lock.
    void run() {
        std::unique_lock<std::mutex> lk(m_);
        while (!stop_) {
            const long long now = now_ns();
            long long deadline = deadline_ns_.load();
            // The compare-exchange succeeds only if the deadline is still the one just read. If
            // the call has ended, or another has been armed in between, the value differs and
            // nothing is interrupted.
            if (deadline != 0 && now >= deadline &&
                deadline_ns_.compare_exchange_strong(deadline, 0)) {
                giac::ctrl_c = true;
                continue;
            }
            if (deadline == 0 && now - last_arm_ns_.load() > kParkAfterNs) {
                parked_.store(true);
                // A call armed between the two looks is seen here, or it saw parked_ and
                // notifies once this thread waits (it takes the lock held until then).
                if (deadline_ns_.load() == 0) cv_.wait(lk);
                parked_.store(false);
                continue;
            }
            long long sleep_ns = kTickNs;
            // Sleeps until the deadline if that is nearer than a tick: with 5 ms left it waits 5
            // ms, with 300 ms left only 20 ms. The extra nanosecond avoids waking just short of
            // the deadline, and the lower bound of 0 covers one that has just passed.
            if (deadline != 0) sleep_ns = std::min(sleep_ns, std::max(0LL, deadline - now) + 1);
            cv_.wait_for(lk, std::chrono::nanoseconds(sleep_ns));
        }
    }

    std::mutex m_;
    std::condition_variable cv_;
    bool stop_ = false;
    std::atomic<long long> deadline_ns_{0};  // 0: no call in progress
    // Time of the latest arm(), used only to tell how long the engine has been idle.
    std::atomic<long long> last_arm_ns_{0};
    // True from just before the long wait until after it; arm() takes the lock and notifies only
    // when it sees this set.
    std::atomic<bool> parked_{false};
    // Must remain the last member, since the thread uses the ones above as soon as it starts.
    std::thread thread_;
};

struct Engine {
    // Guards Giac, the log stream and the context. It is not recursive, so code running inside
    // call() must not start another public operation of this file.
    std::mutex lock;
    std::ostringstream log;
    giac::context* ctx = nullptr;
    Watchdog watchdog;

    Engine() {
        ctx = new giac::context;
        // The null context gets the same stream, so text logged without this engine's context is
        // collected as well.
        giac::logptr(&log, ctx);
        giac::logptr(&log, nullptr);
        giac::withsqrt(false, ctx);
        giac::complex_mode(false, ctx);
    }
    // The context is left to the end of the process: Giac's own static objects may go
    // before this one, and deleting a context after them is not safe.
};

Engine& engine() {
    // Built once on first use, with initialisation guarded by the language. It is never deleted,
    // so the watchdog thread and the context stay usable while other static objects are being
    // destroyed.
    static Engine* e = new Engine;
    return *e;
}

void flush_log(Engine& en) {
    // Runs inside call() with the engine lock held. It moves the shared stream's text to the
    // calling thread's log, so threads do not see each other's messages.
    std::string text = en.log.str();
    if (text.empty()) return;
    // str() replaces only the text; clear() resets the state flags, since a stream left in a
    // failed state would drop later messages.
    en.log.str(std::string());
    en.log.clear();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (text.empty()) return;
    // Messages of several calls pile up, one below the other, until take_log() empties them.
    if (!t_log.empty()) t_log += '\n';
    t_log += text;
}

[[noreturn]] void fail(const std::string& message) {
    // All errors this file raises itself leave as ValueError, including Giac exceptions whose text
    // call() passes on.
    throw ValueError(QString::fromStdString(message));
}

// Runs f(ctx) under the lock with the time bound. Every gen f makes must die inside it.
template <class F>
auto call(const char* what, F&& f) -> decltype(f(static_cast<const giac::context*>(nullptr))) {
    Engine& en = engine();
    // Declared before the result, so it is released last: whatever the result holds is destroyed
    // while the lock is still held.
    std::lock_guard<std::mutex> guard(en.lock);
    // csolve switches complex mode on and leaves it on when it throws; every call starts
    // from the same settings.
    giac::complex_mode(false, en.ctx);
    giac::withsqrt(false, en.ctx);
    // Read once, so the error message names the same limit that the watchdog was given.
    const int limit_ms = effective_time_limit_ms();
    en.watchdog.arm(limit_ms);
    std::string error;
    bool failed = false;
    using Result = decltype(f(static_cast<const giac::context*>(nullptr)));
    std::optional<Result> result;
    // An exception is only recorded here and raised again at the end. The watchdog has to be
    // disarmed, the flags reset and the log collected first, whether or not f succeeded.
    try {
        result.emplace(f(en.ctx));
    } catch (const std::exception& e) {
        failed = true;
        error = e.what();
    }
    const bool fired = en.watchdog.disarm();
    // Both flags are global to Giac. Left set, they would stop the next call, from whichever
    // thread it comes.
    giac::ctrl_c = false;
    giac::interrupted = false;
    flush_log(en);
    // A call that was caught by the deadline fails even if f still returned, because its answer
    // may come from a computation that was cut short. The text test covers an interruption
    // reported by Giac itself.
    if (fired || (failed && error.find("user interruption") != std::string::npos))
        fail(std::string(what) + ": computation interrupted after " + std::to_string(limit_ms) +
             " ms");
    if (failed) fail(error);
    // Callers return Nodes from f, not gens, so what is moved out here no longer belongs to Giac
    // and may be used without the lock.
    return std::move(*result);
}

// ---------------------------------------------------------------------------------------
// Node -> gen

struct Names {
    // The two maps are inverses of each other, filled together by make_names.
    std::map<std::string, std::string> to_giac;    // caller's name -> generated name
    std::map<std::string, std::string> to_caller;  // generated name -> caller's name
};

// The set removes repeats and sorts the names, which is what fixes the numbering in make_names.
void collect_symbols(const Node& n, std::set<std::string>& out) {
    if (n.kind == Node::Kind::Symbol) out.insert(n.name);
    for (const Node& a : n.args) collect_symbols(a, out);
}

// All expressions of one operation must go through a single call, so a symbol they share gets the
// same generated name. The vector form serves solve_system, whose number of expressions is not
// fixed.
Names make_names(std::initializer_list<const Node*> nodes,
                 const std::vector<Node>* more = nullptr) {
    std::set<std::string> all;
    for (const Node* n : nodes) collect_symbols(*n, all);
    if (more)
        for (const Node& n : *more) collect_symbols(n, all);
    Names names;
    int i = 0;
    for (const std::string& s : all) {
        char buf[16];
        // Numbers follow the sorted order: for b and a, a becomes qv0000 and b qv0001. Four digits
        // is a minimum width, not a limit, and the buffer has room for any int.
        std::snprintf(buf, sizeof buf, "qv%04d", i++);
        names.to_giac[s] = buf;
        names.to_caller[buf] = s;
    }
    return names;
}

giac::gen int_gen(const std::string& digits) {
    // At most nine characters, sign included, so the value cannot overflow an int. Text that does
    // not start like a number makes stoi throw.
    if (digits.size() < 10) return giac::gen(std::stoi(digits));
    mpz_t z;
    // GMP initialises z even when the text is rejected, so it has to be cleared on this path too.
    if (mpz_init_set_str(z, digits.c_str(), 10) != 0) {
        mpz_clear(z);
        fail("bad integer digits");
    }
    // Giac expects machine-sized values as immediate integers, not as big ones.
    if (mpz_fits_sint_p(z)) {
        const int small = static_cast<int>(mpz_get_si(z));
        mpz_clear(z);
        return giac::gen(small);
    }
    giac::gen g(z);
    mpz_clear(z);
    return g;
}

const giac::unary_function_ptr* function_of(const std::string& name) {
    // "log" means the natural logarithm and maps to Giac's ln. name_of holds the reverse table, so
    // an entry added here needs its partner there or answers with that function cannot be read
    // back.
    static const std::map<std::string, const giac::unary_function_ptr*> table = {
        {"sin", giac::at_sin},   {"cos", giac::at_cos},   {"tan", giac::at_tan},
        {"cot", giac::at_cot},   {"sec", giac::at_sec},   {"csc", giac::at_csc},
        {"asin", giac::at_asin}, {"acos", giac::at_acos}, {"atan", giac::at_atan},
        {"log", giac::at_ln},    {"exp", giac::at_exp},   {"Abs", giac::at_abs},
        {"sign", giac::at_sign}, {"sinh", giac::at_sinh}, {"cosh", giac::at_cosh},
        {"tanh", giac::at_tanh},
    };
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second;
}

giac::vecteur to_vecteur(const std::vector<giac::gen>& v) {
    giac::vecteur out;
    out.reserve(v.size());
    for (const giac::gen& g : v) out.push_back(g);
    return out;
}

giac::gen seq(const std::vector<giac::gen>& v) {
    // The subtype marks the vector as an argument sequence; without it Giac would take it for a
    // list, which is a single value.
    return giac::gen(to_vecteur(v), giac::_SEQ__VECT);
}

// Translates the tree without evaluating it, children first. build() runs the evaluation
// afterwards, once for the whole expression.
giac::gen to_gen(const Node& n, const Names& names, const giac::context* ctx) {
    using K = Node::Kind;
    auto args = [&]() {
        std::vector<giac::gen> v;
        v.reserve(n.args.size());
        for (const Node& a : n.args) v.push_back(to_gen(a, names, ctx));
        return v;
    };
    switch (n.kind) {
        case K::Integer:
            return int_gen(n.num);
        case K::Rational:
            // The numerator carries the sign as text, so int_gen handles it and the division puts
            // the fraction together.
            return giac::rdiv(int_gen(n.num), int_gen(n.den), ctx);
        case K::Float:
            return giac::gen(n.value);
        case K::Symbol:
            // at() throws for a name that make_names did not collect, so every node translated
            // here must have been passed to make_names first.
            return giac::gen(giac::identificateur(names.to_giac.at(n.name)));
        case K::Pi:
            return giac::cst_pi;
        case K::E:
            // E crosses as exp(1). from_symbolic recognises that form on the way back and restores
            // the constant.
            return giac::symbolic(giac::at_exp, giac::gen(1));
        case K::I:
            return giac::cst_i;
        case K::PlusInf:
            return giac::plus_inf;
        case K::MinusInf:
            return giac::minus_inf;
        case K::ComplexInf:
            return giac::unsigned_inf;
        case K::NaN:
            return giac::undef;
        case K::Add: {
            auto v = args();
            // An empty sum is 0 and a single term stands for itself; only two or more are wrapped
            // in a plus. Products do the same with 1.
            if (v.empty()) return giac::gen(0);
            if (v.size() == 1) return v[0];
            return giac::symbolic(giac::at_plus, seq(v));
        }
        case K::Mul: {
            auto v = args();
            if (v.empty()) return giac::gen(1);
            if (v.size() == 1) return v[0];
            return giac::symbolic(giac::at_prod, seq(v));
        }
        case K::Pow: {
            if (n.args.size() != 2) fail("power needs two arguments");
            const Node& exponent = n.args[1];
            // Giac integrates a power of a root with a negative exponent as if the sign were
            // not there: (1-x^2)^(-1/2) comes back as the integral of sqrt(1-x^2). The same
            // function written as the reciprocal of the root is integrated right.
            if (exponent.kind == K::Rational && !exponent.num.empty() && exponent.num[0] == '-') {
                const Node positive = Node::rational(exponent.num.substr(1), exponent.den);
                return giac::symb_inv(
                    giac::symb_pow(to_gen(n.args[0], names, ctx), to_gen(positive, names, ctx)));
            }
            auto v = args();
            return giac::symb_pow(v[0], v[1]);
        }
        case K::Func: {
            const giac::unary_function_ptr* f = function_of(n.name);
            // Only functions of one argument with an entry in the table can cross; anything else
            // is refused before Giac sees it.
            if (!f || n.args.size() != 1)
                fail("function " + n.name + " is not supported by the algebra engine");
            return giac::symbolic(f, to_gen(n.args[0], names, ctx));
        }
        case K::Equal: {
            if (n.args.size() != 2) fail("an equation needs two sides");
            auto v = args();
            return giac::symb_equal(v[0], v[1]);
        }
        case K::List: {
            auto v = args();
            return giac::gen(to_vecteur(v));
        }
        case K::True:
        case K::False: {
            giac::gen g(n.kind == K::True ? 1 : 0);
            // Giac stores truth values as the integers 1 and 0. This subtype sets them apart, and
            // from_gen checks it to give back True instead of the number 1.
            g.subtype = giac::_INT_BOOLEAN;
            return g;
        }
    }
    fail("unknown node");
}

giac::gen build(const Node& n, const Names& names, const giac::context* ctx) {
    // Evaluates one level only, turning the literal tree into Giac's own form before a command
    // receives it.
    return giac::eval(to_gen(n, names, ctx), 1, ctx);
}

// ---------------------------------------------------------------------------------------
// gen -> Node

std::string zint_digits(const giac::gen& g) {
    // GMP allocates this string with its current allocator, which a library may have replaced. It
    // must therefore be released with the matching function, which also expects the exact size,
    // terminator included.
    char* s = mpz_get_str(nullptr, 10, *g.ref_ZINTptr());
    std::string out(s);
    void (*freefunc)(void*, size_t);
    mp_get_memory_functions(nullptr, nullptr, &freefunc);
    freefunc(s, std::strlen(s) + 1);
    return out;
}

Node neg(Node n) { return Node::op(Node::Kind::Mul, {Node::integer(-1), std::move(n)}); }

bool is_zero_node(const Node& n) { return n.kind == Node::Kind::Integer && n.num == "0"; }

Node from_gen(const giac::gen& g, const Names& names, const giac::context* ctx);

std::vector<Node> from_args(const giac::gen& feuille, const Names& names,
                            const giac::context* ctx) {
    std::vector<Node> out;
    // Giac keeps several operands in a vector but a single one bare, so both forms have to be
    // accepted. Callers that need two operands check the count themselves.
    if (feuille.type == giac::_VECT) {
        for (const giac::gen& a : *feuille._VECTptr) out.push_back(from_gen(a, names, ctx));
    } else {
        out.push_back(from_gen(feuille, names, ctx));
    }
    return out;
}

const char* name_of(const giac::unary_function_ptr& f) {
    static const std::pair<const giac::unary_function_ptr*, const char*> table[] = {
        {giac::at_sin, "sin"},   {giac::at_cos, "cos"},   {giac::at_tan, "tan"},
        {giac::at_cot, "cot"},   {giac::at_sec, "sec"},   {giac::at_csc, "csc"},
        {giac::at_asin, "asin"}, {giac::at_acos, "acos"}, {giac::at_atan, "atan"},
        {giac::at_ln, "log"},    {giac::at_exp, "exp"},   {giac::at_abs, "Abs"},
        {giac::at_sign, "sign"}, {giac::at_sinh, "sinh"}, {giac::at_cosh, "cosh"},
        {giac::at_tanh, "tanh"},
    };
    for (const auto& [ptr, name] : table)
        if (f == *ptr) return name;
    return nullptr;
}

Node from_symbolic(const giac::gen& g, const Names& names, const giac::context* ctx) {
    const giac::symbolic& s = *g._SYMBptr;
    const giac::unary_function_ptr& f = s.sommet;
    using K = Node::Kind;
    if (f == giac::at_plus) {
        std::vector<Node> a = from_args(s.feuille, names, ctx);
        // A plus with one operand is how a signed infinity appears: the bare name "infinity" reads
        // as the unsigned one, and the plus around it makes it +oo. Any other single operand is
        // returned without the sum.
        if (a.size() == 1) return a[0].kind == K::ComplexInf ? Node::constant(K::PlusInf) : a[0];
        return Node::op(K::Add, std::move(a));
    }
    if (f == giac::at_prod) return Node::op(K::Mul, from_args(s.feuille, names, ctx));
    if (f == giac::at_neg) {
        Node a = from_gen(s.feuille, names, ctx);
        // A minus in front of an infinity must give the directed constant -oo; as a product with
        // -1 it would no longer be recognised as an infinity.
        if (a.kind == K::ComplexInf || a.kind == K::PlusInf) return Node::constant(K::MinusInf);
        if (a.kind == K::MinusInf) return Node::constant(K::PlusInf);
        return neg(std::move(a));
    }
    if (f == giac::at_inv)
        return Node::op(K::Pow, {from_gen(s.feuille, names, ctx), Node::integer(-1)});
    if (f == giac::at_pow) {
        std::vector<Node> a = from_args(s.feuille, names, ctx);
        if (a.size() != 2) fail("malformed power from the algebra engine");
        return Node::op(K::Pow, std::move(a));
    }
    if (f == giac::at_sqrt)
        return Node::op(K::Pow, {from_gen(s.feuille, names, ctx), Node::rational("1", "2")});
    if (f == giac::at_division) {
        std::vector<Node> a = from_args(s.feuille, names, ctx);
        if (a.size() != 2) fail("malformed quotient from the algebra engine");
        // Nodes have no quotient or difference, so a/b becomes a*b**(-1) here and a - b becomes a
        // + (-1)*b below.
        return Node::op(K::Mul, {a[0], Node::op(K::Pow, {a[1], Node::integer(-1)})});
    }
    if (f == giac::at_binary_minus) {
        std::vector<Node> a = from_args(s.feuille, names, ctx);
        if (a.size() != 2) fail("malformed difference from the algebra engine");
        return Node::op(K::Add, {a[0], neg(a[1])});
    }
    if (f == giac::at_equal || f == giac::at_same) {
        std::vector<Node> a = from_args(s.feuille, names, ctx);
        if (a.size() != 2) fail("malformed equation from the algebra engine");
        return Node::op(K::Equal, std::move(a));
    }
    if (f == giac::at_surd || f == giac::at_NTHROOT) {
        std::vector<Node> a = from_args(s.feuille, names, ctx);
        if (a.size() != 2) fail("malformed root from the algebra engine");
        // surd(x, n) and NTHROOT(n, x) both stand for the real n-th root of x.
        Node base = f == giac::at_surd ? a[0] : a[1];
        Node index = f == giac::at_surd ? a[1] : a[0];
        return Node::op(K::Pow, {base, Node::op(K::Pow, {index, Node::integer(-1)})});
    }
    if (f == giac::at_log10) {
        Node a = from_gen(s.feuille, names, ctx);
        // Only the natural logarithm exists among the nodes, so log10(a) is written as
        // log(a)*log(10)**(-1).
        return Node::op(
            K::Mul, {Node::func("log", a),
                     Node::op(K::Pow, {Node::func("log", Node::integer(10)), Node::integer(-1)})});
    }
    if (const char* name = name_of(f)) {
        Node a = from_gen(s.feuille, names, ctx);
        // The counterpart of how to_gen writes E; without it the constant would come back as an
        // application of exp.
        if (f == giac::at_exp && a.kind == K::Integer && a.num == "1") return Node::constant(K::E);
        return Node::func(name, std::move(a));
    }
    // Refuses unknown forms by name, so a result never reaches the caller with a part quietly
    // changed or left out.
    fail(std::string("the algebra engine gave a form this layer cannot use: ") + f.ptr()->s);
}

Node from_gen(const giac::gen& g, const Names& names, const giac::context* ctx) {
    using K = Node::Kind;
    switch (g.type) {
        case giac::_INT_:
            // The subtype has to be tested first, since truth values and small integers share this
            // type.
            if (g.subtype == giac::_INT_BOOLEAN) return Node::constant(g.val ? K::True : K::False);
            return Node::integer(static_cast<long long>(g.val));
        case giac::_ZINT:
            return Node::integer(zint_digits(g));
        case giac::_DOUBLE_:
            return Node::real(g._DOUBLE_val);
        case giac::_REAL:
        case giac::_FLOAT_: {
            // Both types are converted to a double, so digits beyond double precision are lost
            // here.
            giac::gen d = giac::evalf_double(g, 1, ctx);
            if (d.type != giac::_DOUBLE_)
                fail("the algebra engine gave a number this layer cannot use");
            return Node::real(d._DOUBLE_val);
        }
        case giac::_FRAC: {
            const giac::gen& num = g._FRACptr->num;
            const giac::gen& den = g._FRACptr->den;
            Node n = from_gen(num, names, ctx);
            Node d = from_gen(den, names, ctx);
            if (n.kind == K::Integer && d.kind == K::Integer) {
                // The denominator is kept positive: 3/-4 turns into -3/4, and -3/-4 into 3/4.
                // After that a denominator of 1 leaves a plain integer.
                if (!d.num.empty() && d.num[0] == '-') {
                    d.num.erase(0, 1);
                    n.num = n.num[0] == '-' ? n.num.substr(1) : "-" + n.num;
                }
                if (d.num == "1") return n;
                return Node::rational(n.num, d.num);
            }
            // A fraction whose parts are not both integers, such as one with a complex numerator,
            // is written as a product with a reciprocal.
            return Node::op(K::Mul, {n, Node::op(K::Pow, {d, Node::integer(-1)})});
        }
        case giac::_CPLX: {
            // The pointer leads to two neighbouring values, the real part and then the imaginary
            // part.
            Node re = from_gen(*g._CPLXptr, names, ctx);
            Node im = from_gen(*(g._CPLXptr + 1), names, ctx);
            Node imag = im.kind == K::Integer && im.num == "1"
                            ? Node::constant(K::I)
                            : Node::op(K::Mul, {im, Node::constant(K::I)});
            if (is_zero_node(re)) return imag;
            return Node::op(K::Add, {re, imag});
        }
        case giac::_IDNT: {
            const std::string id = g._IDNTptr->id_name;
            // The generated names are looked up first. A caller's symbol called "pi" crossed under
            // such a name, so a "pi" found below can only be Giac's constant.
            auto it = names.to_caller.find(id);
            if (it != names.to_caller.end()) return Node::symbol(it->second);
            if (id == "pi") return Node::constant(K::Pi);
            if (id == "infinity") return Node::constant(K::ComplexInf);
            if (id == "undef") return Node::constant(K::NaN);
            // Other names were brought in by Giac itself, such as a parameter of its own. They
            // mean nothing to the caller, so the whole result is refused.
            fail("the algebra engine introduced a name this layer cannot use: " + id);
        }
        case giac::_SYMB:
            return from_symbolic(g, names, ctx);
        case giac::_VECT: {
            std::vector<Node> items;
            for (const giac::gen& a : *g._VECTptr) items.push_back(from_gen(a, names, ctx));
            return Node::op(K::List, std::move(items));
        }
        default:
            break;
    }
    fail("the algebra engine gave a value of a type this layer cannot use");
}

bool contains_sommet(const giac::gen& g, const giac::unary_function_ptr* f) {
    // Searches function arguments and vectors at any depth, since an unsolved part may be buried
    // inside an otherwise finished answer.
    if (g.type == giac::_SYMB) {
        if (g._SYMBptr->sommet == *f) return true;
        return contains_sommet(g._SYMBptr->feuille, f);
    }
    if (g.type == giac::_VECT) {
        for (const giac::gen& a : *g._VECTptr)
            if (contains_sommet(a, f)) return true;
    }
    return false;
}

void reject_unevaluated(const giac::gen& g, const char* what) {
    static const std::pair<const giac::unary_function_ptr*, const char*> bad[] = {
        {giac::at_integrate, "the integral could not be found"},
        {giac::at_limit, "the limit could not be found"},
        {giac::at_rootof, "the roots have no closed form"},
        {giac::at_bounded_function, "the limit does not exist (the function stays bounded)"},
        {giac::at_solve, "the equation could not be solved"},
    };
    // Giac hands back the command itself when it finds no answer. This has to run before the
    // conversion, which would refuse the same value with a less helpful message. The first entry
    // that matches supplies the text.
    for (const auto& [f, message] : bad)
        if (contains_sommet(g, f)) fail(std::string(what) + ": " + message);
}

std::vector<giac::gen> as_vector(const giac::gen& g) {
    // A lone value counts as a list of one, while an empty vector stays empty and so means no
    // solutions.
    if (g.type == giac::_VECT)
        return std::vector<giac::gen>(g._VECTptr->begin(), g._VECTptr->end());
    return {g};
}

std::optional<std::complex<double>> numeric(const giac::gen& g, const giac::context* ctx) {
    // A value that cannot be computed only affects the sorting, so errors end here as nullopt. An
    // interruption caught this way still fails the operation, because call() learns from disarm()
    // that the deadline was hit.
    try {
        giac::gen v = giac::evalf_double(g, 1, ctx);
        if (v.type == giac::_DOUBLE_) return std::complex<double>(v._DOUBLE_val, 0.0);
        if (v.type == giac::_CPLX) {
            // The two parts need not be doubles yet, so each is evaluated once more and checked by
            // itself.
            giac::gen re = giac::evalf_double(*v._CPLXptr, 1, ctx);
            giac::gen im = giac::evalf_double(*(v._CPLXptr + 1), 1, ctx);
            if (re.type == giac::_DOUBLE_ && im.type == giac::_DOUBLE_)
                return std::complex<double>(re._DOUBLE_val, im._DOUBLE_val);
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// Real roots ascending, then complex roots by real and imaginary part; roots without a
// numeric value keep Giac's order after those.
std::vector<giac::gen> order_roots(std::vector<giac::gen> roots, const giac::context* ctx) {
    struct Item {
        giac::gen g;
        std::optional<std::complex<double>> v;
        size_t index;
    };
    std::vector<Item> items;
    for (size_t i = 0; i < roots.size(); ++i)
        items.push_back({roots[i], numeric(roots[i], ctx), i});
    auto rank = [](const Item& it) {
        if (!it.v) return 2;
        // Rounding can leave a tiny imaginary part on a real root, so the tolerance grows with the
        // size of the real part: for 1000 it is 1e-9, and below 1 it stays at 1e-12.
        return std::abs(it.v->imag()) <= 1e-12 * std::max(1.0, std::abs(it.v->real())) ? 0 : 1;
    };
    // For the roots I, -I and 2 the result is 2, -I, I: the real root ranks first, then equal real
    // parts are ordered by the imaginary part.
    std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        int ra = rank(a), rb = rank(b);
        if (ra != rb) return ra < rb;
        if (ra == 2) return a.index < b.index;
        if (a.v->real() != b.v->real()) return a.v->real() < b.v->real();
        return a.v->imag() < b.v->imag();
    });
    std::vector<giac::gen> out;
    for (const Item& it : items) out.push_back(it.g);
    return out;
}

// One Giac command on one expression: its symbols named, the answer read back, all inside
// call().
template <class F>
Node on_one(const char* what, const Node& e, F&& command) {
    // The lambda returns a Node, so every gen made along the way, the evaluated input included, is
    // destroyed before the lock is released.
    return call(what, [&](const giac::context* ctx) {
        Names names = make_names({&e});
        giac::gen r = command(build(e, names, ctx), ctx);
        return from_gen(r, names, ctx);
    });
}

// One Giac command on the sequence (a, b), the same way.
template <class F>
Node on_pair(const char* what, const Node& a, const Node& b, F&& command) {
    return call(what, [&](const giac::context* ctx) {
        // One naming for both operands: x in a and x in b must become the same Giac symbol, or a
        // gcd would find nothing in common.
        Names names = make_names({&a, &b});
        giac::gen r = command(giac::makesequence(build(a, names, ctx), build(b, names, ctx)), ctx);
        return from_gen(r, names, ctx);
    });
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Public operations

void set_time_limit_ms(int milliseconds) { g_time_limit_ms.store(std::max(1, milliseconds)); }

// Reports the shared limit only; a limit set for the current thread does not show here.
int time_limit_ms() { return g_time_limit_ms.load(); }

// Zero or a negative number removes this thread's own limit, and the shared one applies again.
void set_thread_time_limit_ms(int milliseconds) { t_time_limit_ms = std::max(0, milliseconds); }

std::string take_log() {
    std::string out;
    // Swapping with an empty string hands over the text and clears the log in one step. Only the
    // calling thread's messages are returned.
    out.swap(t_log);
    return out;
}

Node expand(const Node& e) {
    // The first argument is just the label used in the message when the computation is
    // interrupted.
    return on_one("expand", e, [](const giac::gen& g, const giac::context* ctx) {
        return giac::expand(g, ctx);
    });
}

Node factor(const Node& e) {
    return on_one("factor", e, [](const giac::gen& g, const giac::context* ctx) {
        // The false is the square-root switch, in line with the withsqrt(false) that call() sets.
        return giac::factor(g, false, ctx);
    });
}

Node gcd(const Node& a, const Node& b) {
    return on_pair("gcd", a, b, [](const giac::gen& args, const giac::context* ctx) {
        return giac::_gcd(args, ctx);
    });
}

Node lcm(const Node& a, const Node& b) {
    return on_pair("lcm", a, b, [](const giac::gen& args, const giac::context* ctx) {
        return giac::_lcm(args, ctx);
    });
}

Node normal(const Node& e) {
    return on_one("normal", e, [](const giac::gen& g, const giac::context* ctx) {
        return giac::normal(g, ctx);
    });
}

Node simplify(const Node& e) {
    return on_one("simplify", e, [](const giac::gen& g, const giac::context* ctx) {
        return giac::simplify(g, ctx);
    });
}

Node trig_collect(const Node& e) {
    return on_one("tcollect", e, [](const giac::gen& g, const giac::context* ctx) {
        return giac::tcollect(g, ctx);
    });
}

std::pair<Node, Node> quorem(const Node& a, const Node& b, const Node& var) {
    return call("quorem", [&](const giac::context* ctx) {
        Names names = make_names({&a, &b, &var});
        // The answer is a vector of quotient and remainder: x**2 + 1 divided by x - 1 gives x + 1
        // and 2. Any other shape counts as a failure.
        giac::gen r = giac::_quorem(
            giac::makesequence(build(a, names, ctx), build(b, names, ctx), build(var, names, ctx)),
            ctx);
        if (r.type != giac::_VECT || r._VECTptr->size() != 2) fail("polynomial division failed");
        return std::make_pair(from_gen((*r._VECTptr)[0], names, ctx),
                              from_gen((*r._VECTptr)[1], names, ctx));
    });
}

std::vector<Node> solve(const Node& equation, const Node& var, bool complex_roots) {
    // Checked before the engine is entered, so a wrong argument does not have to wait for the
    // lock.
    if (var.kind != Node::Kind::Symbol) fail("solve needs a symbol to solve for");
    return call("solve", [&](const giac::context* ctx) {
        Names names = make_names({&equation, &var});
        giac::gen args = giac::makesequence(build(equation, names, ctx), build(var, names, ctx));
        giac::gen r = complex_roots ? giac::_cSolve(args, ctx) : giac::_solve(args, ctx);
        // An unsolved equation is refused before sorting and conversion, so the caller gets an
        // error and not an empty or partial list.
        reject_unevaluated(r, "solve");
        std::vector<Node> out;
        // Sorting works on Giac's values, which can still be evaluated numerically; the conversion
        // to nodes comes after.
        for (const giac::gen& root : order_roots(as_vector(r), ctx))
            out.push_back(from_gen(root, names, ctx));
        return out;
    });
}

std::vector<std::vector<Node>> solve_system(const std::vector<Node>& equations,
                                            const std::vector<Node>& vars) {
    for (const Node& v : vars)
        if (v.kind != Node::Kind::Symbol) fail("solve needs symbols to solve for");
    return call("solve", [&](const giac::context* ctx) {
        // Equations and unknowns are put together only to be named in one go, so that each unknown
        // matches its occurrences in the equations.
        std::vector<Node> all = equations;
        all.insert(all.end(), vars.begin(), vars.end());
        Names names = make_names({}, &all);
        giac::vecteur eqs, vs;
        for (const Node& e : equations) eqs.push_back(build(e, names, ctx));
        for (const Node& v : vars) vs.push_back(build(v, names, ctx));
        giac::gen r = giac::_solve(giac::makesequence(giac::gen(eqs), giac::gen(vs)), ctx);
        reject_unevaluated(r, "solve");
        std::vector<std::vector<Node>> out;
        for (const giac::gen& sol : as_vector(r)) {
            std::vector<Node> values;
            // With a single unknown a solution may be a bare value, which as_vector turns into a
            // list of one.
            for (const giac::gen& v : as_vector(sol)) values.push_back(from_gen(v, names, ctx));
            // Only solutions with one value per unknown are passed on, in the order of vars: x + y
            // = 3 and x - y = 1 give {2, 1} for x, y. Solutions themselves keep Giac's order.
            if (values.size() == vars.size()) out.push_back(std::move(values));
        }
        return out;
    });
}

Node diff(const Node& e, const Node& var, int order) {
    if (order < 0) fail("the order of a derivative cannot be negative");
    // The zeroth derivative is the expression itself, returned as it came without entering Giac,
    // so it is not rewritten in any way.
    if (order == 0) return e;
    return call("diff", [&](const giac::context* ctx) {
        Names names = make_names({&e, &var});
        giac::gen f = build(e, names, ctx);
        giac::gen v = build(var, names, ctx);
        // The order is passed as a third argument only when it is above 1.
        giac::gen r = order == 1 ? giac::_diff(giac::makesequence(f, v), ctx)
                                 : giac::_diff(giac::makesequence(f, v, giac::gen(order)), ctx);
        return from_gen(r, names, ctx);
    });
}

Node integrate(const Node& e, const Node& var) {
    return call("integrate", [&](const giac::context* ctx) {
        Names names = make_names({&e, &var});
        giac::gen r =
            giac::_integrate(giac::makesequence(build(e, names, ctx), build(var, names, ctx)), ctx);
        // An answer that still contains an integral, even in just one of its terms, is refused as
        // a whole.
        reject_unevaluated(r, "integrate");
        return from_gen(r, names, ctx);
    });
}

Node integrate(const Node& e, const Node& var, const Node& lower, const Node& upper) {
    return call("integrate", [&](const giac::context* ctx) {
        // The bounds may contain symbols of their own, so they take part in the naming together
        // with the integrand.
        Names names = make_names({&e, &var, &lower, &upper});
        giac::gen r =
            giac::_integrate(giac::makesequence(build(e, names, ctx), build(var, names, ctx),
                                                build(lower, names, ctx), build(upper, names, ctx)),
                             ctx);
        // The same check as for the indefinite form: a definite integral that Giac leaves standing
        // becomes an error.
        reject_unevaluated(r, "integrate");
        return from_gen(r, names, ctx);
    });
}

Node limit(const Node& e, const Node& var, const Node& point, int direction) {
    return call("limit", [&](const giac::context* ctx) {
        Names names = make_names({&e, &var, &point});
        giac::gen f = build(e, names, ctx);
        giac::gen v = build(var, names, ctx);
        giac::gen p = build(point, names, ctx);
        // An infinite point leaves no choice of side, so the direction is ignored for it and the
        // form with three arguments is used.
        const bool infinite = point.kind == Node::Kind::PlusInf ||
                              point.kind == Node::Kind::MinusInf ||
                              point.kind == Node::Kind::ComplexInf;
        giac::gen r =
            (infinite || direction == 0)
                ? giac::_limit(giac::makesequence(f, v, p), ctx)
                : giac::_limit(giac::makesequence(f, v, p, giac::gen(direction > 0 ? 1 : -1)), ctx);
        // Here the check also catches the bounded-function answer, which Giac gives when the
        // expression oscillates without settling on a value.
        reject_unevaluated(r, "limit");
        return from_gen(r, names, ctx);
    });
}

}  // namespace qirvano::giac_bridge
