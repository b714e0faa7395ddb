// The console script's rule for writing a console call, over the script engine alone (no
// page, no display): each call of a console gives the exact lines on standard error. The
// script runs in a context of its own, over a console whose methods do nothing, and hands its
// messages to functions of the test, which make them lines as the program does. The DOM and
// the page's clock are the real engine's, tested with the whole program.
#include "browser/PageMessageLine.h"
#include "browser/webkit/extension/ConsoleScript.h"

#include "glibptr/GLibPtr.h"

#include <jsc/jsc.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Platform::GCharPtr;
using Platform::GObjectPtr;

// Passed to PageMessageLine along with each message. PageAddress is built from it, and the
// expected lines show an address under it as plain `page`, so the two constants have to change
// together.
const std::string Scheme = "htmlmemo-document";
const std::string PageAddress = Scheme + ":///3";

// The conversion returns a newly allocated string. The GCharPtr temporary owns it until the return
// statement ends, by which time its characters have been copied into the std::string.
std::string Text(JSCValue* value) {
    return GCharPtr(jsc_value_to_string(value)).get();
}

// Goes through a signed 32-bit integer, so a negative number would wrap to a large unsigned one.
// The values read this way are lengths, enum numbers, depths and positions, which are not
// negative.
unsigned Number(JSCValue* value) {
    return static_cast<unsigned>(jsc_value_to_int32(value));
}

// The getter hands over a new reference, which the returned pointer owns. An index past the end
// gives a JavaScript undefined, not a null pointer, so a message with too few elements shows up as
// odd text or a zero rather than a crash here.
GObjectPtr<JSCValue> Item(JSCValue* array, unsigned index) {
    return GObjectPtr<JSCValue>(jsc_value_object_get_property_at_index(array, index));
}

// Reads the ordinary `length` property, so it expects an array or something shaped like one.
unsigned Length(JSCValue* array) {
    const GObjectPtr<JSCValue> length(jsc_value_object_get_property(array, "length"));
    return Number(length.get());
}

// A context with a console of methods that do nothing, the console script run in it, and
// what it sends gathered in `sent`, each message an array of send's arguments.
class ScriptContext {
public:
    // The order matters: the stub console has to exist before the console script is evaluated, and
    // the function that script gives has to be called before the page's code runs. `sent` and
    // `calls` are globals of the same context the page's code runs in, so a case must not declare
    // variables of those names.
    ScriptContext() : context_(jsc_context_new()) {
        // The computed key in `{[name]: function ...}[name]` gives each stub its method's name,
        // which a plain assignment to `console[name]` would not. `calls` counts the runs of the
        // stubs. Arguments are evaluated before a call, so `console.log(calls)` as the first call
        // prints 0, and after one log and one table `console.info(calls)` prints 2.
        Evaluate("var sent = [], calls = 0;"
                 "var console = {};"
                 "['log', 'info', 'warn', 'error', 'debug', 'dir', 'dirxml', 'trace', 'assert',"
                 " 'table', 'count', 'countReset', 'time', 'timeLog', 'timeEnd', 'group',"
                 " 'groupCollapsed', 'groupEnd', 'clear'].forEach(function (name) {"
                 "  console[name] = {[name]: function () { calls += 1; }}[name];"
                 "});",
                 "test-setup");
        // The script's value is itself a function, and it is called below with the four helpers.
        const GObjectPtr<JSCValue> install(Evaluate(Platform::ConsoleScript,
                                                    Platform::ConsoleScriptAddress));
        // In order: admit, which agrees to every call; send, which keeps its arguments as one
        // array; and stash and calling, which do nothing here. Being written in JavaScript, they
        // belong to the same context as the script. `push` and `slice` are looked up at each send,
        // so a case that replaced them on Array.prototype would break the gathering itself.
        const GObjectPtr<JSCValue> helpers(Evaluate(
            "[function () { return true; }, function () { sent.push([].slice.call(arguments)); },"
            " function () {}, function () {}]",
            "test-setup"));
        const GObjectPtr<JSCValue> admit = Item(helpers.get(), 0);
        const GObjectPtr<JSCValue> send = Item(helpers.get(), 1);
        const GObjectPtr<JSCValue> stash = Item(helpers.get(), 2);
        const GObjectPtr<JSCValue> calling = Item(helpers.get(), 3);
        // The arguments are pairs of a type and a value, and G_TYPE_NONE ends the list. The order
        // of the pairs is the order of the script function's parameters.
        const GObjectPtr<JSCValue> done(jsc_value_function_call(
            install.get(), JSC_TYPE_VALUE, admit.get(), JSC_TYPE_VALUE, send.get(),
            JSC_TYPE_VALUE, stash.get(), JSC_TYPE_VALUE, calling.get(), G_TYPE_NONE));
    }

    // The address becomes the source's name and the 1 its first line number, which is where the
    // `page:1` in the expected lines comes from. The -1 means the code ends at its null character.
    GObjectPtr<JSCValue> Evaluate(const std::string& code, const std::string& address) {
        GObjectPtr<JSCValue> value(jsc_context_evaluate_with_source_uri(
            context_.get(), code.c_str(), -1, address.c_str(), 1));
        // A throw marks the test as failed but does not stop it. The exception belongs to the
        // context, so its message is read before the clearing, and clearing it keeps the next
        // Evaluate from reporting the same failure again.
        if (JSCException* exception = jsc_context_get_exception(context_.get())) {
            ADD_FAILURE() << "the script failed: " << jsc_exception_get_message(exception);
            jsc_context_clear_exception(context_.get());
        }
        return value;
    }

    // The lines on standard error of what the script sent, from the program named htmlmemo.
    std::vector<std::string> Lines() {
        // Evaluating the bare name gives the array as it stands now, so this has to come after the
        // page's code has run.
        const GObjectPtr<JSCValue> sent(Evaluate("sent", "test-setup"));
        std::vector<std::string> lines;
        for (unsigned i = 0; i < Length(sent.get()); ++i) {
            const GObjectPtr<JSCValue> message = Item(sent.get(), i);
            Platform::PageMessage page;
            // The elements are read by position, in the order the script passes them to send:
            // source, level, address, line, text, depth, further texts, stack. Source and level
            // are cast straight to the enums, so the script's numbers must agree with the enums'
            // values. Each temporary Item lives to the end of its statement, long enough for its
            // get().
            page.source = static_cast<Platform::MessageSource>(Number(Item(message.get(), 0).get()));
            page.level = static_cast<Platform::MessageLevel>(Number(Item(message.get(), 1).get()));
            page.address = Text(Item(message.get(), 2).get());
            page.line = Number(Item(message.get(), 3).get());
            page.text = Text(Item(message.get(), 4).get());
            // The depth of open groups. In the case Groups one open group puts two spaces before
            // the text and two put four.
            page.depth = Number(Item(message.get(), 5).get());
            const GObjectPtr<JSCValue> more = Item(message.get(), 6);
            for (unsigned j = 0; j < Length(more.get()); ++j) {
                page.more.push_back(Text(Item(more.get(), j).get()));
            }
            const GObjectPtr<JSCValue> stack = Item(message.get(), 7);
            for (unsigned j = 0; j < Length(stack.get()); ++j) {
                const GObjectPtr<JSCValue> frame = Item(stack.get(), j);
                page.stack.push_back({Text(Item(frame.get(), 0).get()),
                                      Text(Item(frame.get(), 1).get()),
                                      Number(Item(frame.get(), 2).get()),
                                      Number(Item(frame.get(), 3).get())});
            }
            // One message can give several lines in one string, as a table or a trace does, while
            // the cases list each line on its own, so the string is split here.
            std::string text = Platform::PageMessageLine("htmlmemo", Scheme, page);
            // The loop ends only at the break, after the piece with no newline behind it. There
            // `end` is npos, and `end - start` is still at least the length left, so substr takes
            // the rest. `a\nb` gives two lines, and a string without a newline gives one.
            for (std::size_t start = 0;;) {
                const std::size_t end = text.find('\n', start);
                lines.push_back(text.substr(start, end - start));
                if (end == std::string::npos) {
                    break;
                }
                start = end + 1;
            }
        }
        return lines;
    }

private:
    // Each ScriptContext has its own, so counters, timers, open groups and changed built-ins of
    // one case do not reach the next.
    GObjectPtr<JSCContext> context_;
};

// One row of the table in Calls: the page's code and what it must print.
struct CallCase {
    // Becomes part of the test's name, so it must be unique among the cases and hold only letters,
    // digits and underscores, as GoogleTest demands.
    const char* name;
    std::string calls; // the page's code, from its line 1
    // Whole lines in order, with the program's name and the position in front.
    std::vector<std::string> lines;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CallCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const CallCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<CallCase> Calls() {
    // The front of a line for a call on the code's first line. It ends in a space, so
    // `console.log()` is expected to give exactly this. Cases with calls on other lines write the
    // front out themselves.
    const std::string p = "htmlmemo: page:1: ";
    // Gives `0, 1, ` and so on up to `99, `, with the last comma kept because `... 5 more]`
    // follows it: of 105 elements 100 are written and 5 counted.
    const std::string hundred = [] {
        std::string items;
        for (int i = 0; i < 100; ++i) {
            items += std::to_string(i) + ", ";
        }
        return items;
    }();
    // The code passes through two languages. `\\n` reaches the script as an escape inside a
    // string, while `\n` is a real line break and moves the calls after it down: two of them in
    // TheCallsLine give `page:3`. Some rows pin a rule by a side effect: in Accessors `runs` stays
    // 0 because writing an object must not call its getters, and in APageChangingTheBuiltIns
    // `seen` stays 0 because the script must not go through the replaced functions. In Count the
    // last call gives `default: 2`, since undefined counts as no label.
    return {
        {"StringsBare", "console.log('a', 'b c')", {p + "a b c"}},
        {"NoArguments", "console.log()", {p}},
        {"Primitives", "console.log(1, -0, 1.5, NaN, Infinity, true, null, undefined, 10n)",
         {p + "1 -0 1.5 NaN Infinity true null undefined 10n"}},
        {"Symbols", "console.log(Symbol('s'), Symbol(), {[Symbol.iterator]: 1})",
         {p + "Symbol(s) Symbol() {[Symbol(Symbol.iterator)]: 1}"}},
        {"StringsInsideAreQuoted", "console.log(['a', 'b\"c', 'd\\n'], {k: ''})",
         {p + "[\"a\", \"b\\\"c\", \"d\\n\"] {k: \"\"}"}},
        {"Objects", "console.log({}, {a: 1, b: [1, 2]}, {'x-y': 1, 2: 3, _$: 4})",
         {p + "{} {a: 1, b: [1, 2]} {2: 3, \"x-y\": 1, _$: 4}"}},
        {"NotEnumerableLeftOut", "var o = {a: 1}; Object.defineProperty(o, 'h', {value: 2});"
                                 " console.log(o)",
         {p + "{a: 1}"}},
        {"Arrays", "console.log([], [1, [2, [3]]], [1, , 3], new Array(2))",
         {p + "[] [1, [2, [3]]] [1, empty, 3] [empty, empty]"}},
        {"MapsAndSets",
         "console.log(new Map([['k', 1], [{a: 1}, [2]]]), new Set(['x', 2]), new Map(),"
         " new WeakMap())",
         {p + "Map(2) {\"k\" => 1, {a: 1} => [2]} Set(2) {\"x\", 2} Map(0) {} WeakMap {}"}},
        {"TypedArraysAndBuffers",
         "console.log(new Int16Array([1, -2]), new Uint8Array(0), new ArrayBuffer(4))",
         {p + "Int16Array(2) [1, -2] Uint8Array(0) [] ArrayBuffer(4)"}},
        {"Functions",
         "function draw() {} class Point { constructor() { this.x = 1; } }"
         " console.log(draw, Point, new Point(), function () {}, Math.max, class {})",
         {p + "\u0192 draw() class Point Point {x: 1} \u0192 () \u0192 max() class"}},
        {"NullPrototype", "var o = Object.create(null); o.a = 1; console.log(o)",
         {p + "[Object: null prototype] {a: 1}"}},
        {"DatesRegExpsAndErrors",
         "console.log(new Date(0), new Date(NaN), /a+b/gi, new TypeError('bad'))",
         {p + "1970-01-01T00:00:00.000Z Invalid Date /a+b/gi TypeError: bad"}},
        {"DepthLimited", "console.log({a: {b: {c: {d: 1}}}}, [[[[1]]]], {m: {n: {o: new Map()}}})",
         {p + "{a: {b: {c: {\u2026}}}} [[[Array(1)]]] {m: {n: {o: Map(0)}}}"}},
        {"ClassInstancesDeepDown", "class P {} console.log({a: {b: {c: new P()}}})",
         {p + "{a: {b: {c: P}}}"}},
        {"Cycles", "var a = [1]; a.push(a); var o = {}; o.o = o; o.list = [o];"
                   " console.log(a, o)",
         {p + "[1, [Circular]] {o: [Circular], list: [[Circular]]}"}},
        // The same object twice, side by side, is no cycle.
        {"SharedIsNoCycle", "var s = {x: 1}; console.log([s, s])", {p + "[{x: 1}, {x: 1}]"}},
        {"LongArraysAreCut", "var a = []; for (var i = 0; i < 105; ++i) a.push(i); console.log(a)",
         {p + "[" + hundred + "... 5 more]"}},
        {"LongObjectsAreCut",
         "var o = {}; for (var i = 0; i < 102; ++i) o['k' + i] = 0; console.log(o)",
         {p + "{" + [] {
              // The entries `k0: 0, ` to `k99: 0, `. The object has 102 keys, so the same limit of
              // 100 leaves `... 2 more`.
              std::string entries;
              for (int i = 0; i < 100; ++i) {
                  entries += "k" + std::to_string(i) + ": 0, ";
              }
              return entries;
          }() + "... 2 more}"}},
        {"Accessors",
         "var runs = 0; console.log({get a() { runs++; }, set b(v) { runs++; },"
         " get c() { return 1; }, set c(v) {}}); console.log(runs)",
         {p + "{a: [Getter], b: [Setter], c: [Getter/Setter]}", p + "0"}},
        {"FormatString", "console.log('%s=%d', 'n', 42, 'more', {a: 1})",
         {p + "n=42 more {a: 1}"}},
        {"FormatNumbers",
         "console.log('%d %i %f %d %d %f', 4.7, -4.7, '2.5', 'x', 5n, {})",
         {p + "4 -4 2.5 NaN 5n NaN"}},
        {"FormatObjects", "console.log('%o|%O|%s|%s', 'q', [1], {a: 1}, Symbol('t'))",
         {p + "\"q\"|[1]|{a: 1}|Symbol(t)"}},
        {"FormatStyleDropped", "console.log('%cred%c done', 'color: red', '', 'x')",
         {p + "red done x"}},
        {"FormatLeftAlone", "console.log('100%% %x %d %s')", {p + "100% %x %d %s"}},
        {"FormatOnlyInTheFirst", "console.log(1, '%d', 2)", {p + "1 %d 2"}},
        {"Levels",
         "console.info('i'); console.warn('w'); console.error('e'); console.debug('d')",
         {p + "info: i", p + "warning: w", p + "error: e", p + "debug: d"}},
        {"DirAndDirxml", "console.dir({a: 1}); console.dir('s'); console.dirxml('x', 1)",
         {p + "{a: 1}", p + "\"s\"", p + "x 1"}},
        {"Table",
         "console.table([{a: 1, b: 'x'}, {a: 22, c: null}])",
         {p + "(index) | a  | b   | c", p + "--------+----+-----+-----", p + "0       | 1  | \"x\" |",
          p + "1       | 22 |     | null"}},
        {"TableOfPrimitives", "console.table(['a', 2])",
         {p + "(index) | Value", p + "--------+------", p + "0       | \"a\"", p + "1       | 2"}},
        {"TableOfAnObjectWithColumns", "console.table({r: {a: 1, b: 2}, s: {b: 3}}, ['b'])",
         {p + "(index) | b", p + "--------+--", p + "r       | 2", p + "s       | 3"}},
        {"TableOfNoObject", "console.table('plain', 1)", {p + "plain 1"}},
        {"TableIsCut",
         "var t = []; for (var i = 0; i < 101; ++i) t.push(0); console.table(t)",
         [] {
             // The lambda captures nothing, so it cannot use `p` and repeats that text. The dashes
             // cover each column and the spaces beside it: 7 for `(index)` and one more, then 5
             // for `Value` and one more.
             std::vector<std::string> lines{"htmlmemo: page:1: (index) | Value",
                                            "htmlmemo: page:1: --------+------"};
             for (int i = 0; i < 100; ++i) {
                 std::string index = std::to_string(i);
                 // Pads to the width of `(index)`: `0` gets six spaces, and the space before the
                 // bar makes seven. Indexes here have at most two digits, so nothing is cut off.
                 index.resize(7, ' ');
                 lines.push_back("htmlmemo: page:1: " + index + " | 0");
             }
             // The table has 101 rows, 100 of them written above, and the one left over is counted
             // in a line without columns.
             lines.push_back("htmlmemo: page:1: ... 1 more");
             return lines;
         }()},
        {"Count",
         "console.count(); console.count(); console.count('x'); console.countReset();"
         " console.count(); console.countReset('y'); console.count(undefined)",
         {p + "default: 1", p + "default: 2", p + "x: 1", p + "default: 1",
          p + "warning: Count for 'y' does not exist", p + "default: 2"}},
        {"Assert",
         "console.assert(1, 'no'); console.assert(0, 'n = %d', 3); console.assert(false);"
         " console.assert(null, {a: 1})",
         {p + "error: Assertion failed: n = 3", p + "error: Assertion failed",
          p + "error: Assertion failed: {a: 1}"}},
        {"Groups",
         "console.group('a'); console.log(1); console.groupCollapsed(); console.warn(2);"
         " console.groupEnd(); console.groupEnd(); console.groupEnd(); console.log(3)",
         {p + "a", "htmlmemo: page:1:   1", "htmlmemo: page:1:     warning: 2", p + "3"}},
        {"Timers",
         "console.timeEnd('t'); console.timeLog(); console.time('u'); console.time('u')",
         {p + "warning: Timer 't' does not exist", p + "warning: Timer 'default' does not exist",
          p + "warning: Timer 'u' already exists"}},
        {"Trace",
         "function f() {\n  console.trace('here', 1);\n}\nfunction g() { f(); }\ng();",
         {"htmlmemo: page:2: Trace: here 1", "htmlmemo: page:2:   at f (page:2:16)",
          "htmlmemo: page:2:   at g (page:4:17)", "htmlmemo: page:2:   at page:5:2"}},
        {"TheCallsLine", "\n\nconsole.log('third')", {"htmlmemo: page:3: third"}},
        // What the page changes after the script ran changes nothing in how values are written,
        // and sees no call.
        {"APageChangingTheBuiltIns",
         "var seen = 0;"
         " Object.keys = Reflect.ownKeys = Object.getOwnPropertyDescriptor = function () {"
         "   seen++; return []; };"
         " Array.prototype.join = String.prototype.substring = JSON.stringify ="
         "   Map.prototype.entries = Function.prototype.toString = function () {"
         "   seen++; return 'x'; };"
         " console.log('%s', 'a', {b: ['c']}, new Map([[1, 2]]), function f() {});"
         " Object.getOwnPropertyDescriptor = undefined; Array.prototype.join = undefined;"
         " String.prototype.substring = undefined; JSON.stringify = undefined;"
         " Map.prototype.entries = undefined; Function.prototype.toString = undefined;"
         " Object.keys = undefined; Reflect.ownKeys = undefined; "
         " console.info(seen)",
         {p + "a {b: [\"c\"]} Map(1) {1 => 2} \u0192 f()", p + "info: 0"}},
        {"AMethodReadTwiceIsTheSame",
         "console.log(console.log === console.log, console.log.name, typeof console.warn,"
         " calls)",
         {p + "true log function 0"}},
        // The console's own method still runs, once a call.
        {"TheConsolesOwnMethodRuns", "console.log('a'); console.table([]); console.info(calls)",
         {p + "a", p + "(index)", p + "-------", p + "info: 2"}},
    };
}

class ConsoleCall : public testing::TestWithParam<CallCase> {};

// Runs one row of Calls from start to end: the page's code is evaluated in a fresh context, its
// messages are made into lines, and these are compared with the row's.
TEST_P(ConsoleCall, GivesItsLinesOnStandardError) {
    ScriptContext context;
    // The page's code gets PageAddress, unlike the set-up code, so that its calls are reported as
    // `page`. If it throws, Evaluate records the failure and the comparison below still shows
    // which lines came before the throw.
    context.Evaluate(GetParam().calls, PageAddress);
    // Compares the whole lists, so a missing, extra or reordered line fails as well as a wrong
    // one.
    EXPECT_EQ(context.Lines(), GetParam().lines);
}

// The function at the end names each test after its case. Without it the tests would carry only
// their index, which shifts when a case is added in the middle.
INSTANTIATE_TEST_SUITE_P(All, ConsoleCall, testing::ValuesIn(Calls()),
                         [](const testing::TestParamInfo<CallCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
