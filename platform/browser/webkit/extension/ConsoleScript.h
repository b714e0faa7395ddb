// The script that the extension runs in each frame's own world before the page's scripts: it
// hands every call of the page's console to the program, with the call's arguments written as
// the browsers' consoles write them, and then lets the console's own method run, so that the
// inspector still sees the call.
//
// The script is one function expression, called with four functions of the extension's:
// `admit()`, which answers whether the next message may go (the relay's budget);
// `send(source, level, address, line, text, depth, more, stack)`, which takes a message apart
// (PageMessage's fields; `more` an array of texts, `stack` one of [function, address, line,
// column]); and `stash(line, stack)`, which keeps the stack of an uncaught exception, told
// before the engine reports the exception itself (and only then, when the page's own error
// handler lets it be reported), so that the report goes with its stack; and `calling(on)`,
// which says when the console's own method runs for a call the script has sent, so that the
// extension leaves out the engine's report of the same call, and keeps the engine's report
// of a call the script did not see (in a frame it could not run in). None is reachable from
// the page.
//
// What the page sees stays as it was: each method of its console is replaced by a proxy of
// itself, so its name, its identity from one read to the next and what it does stay; the
// script keeps its own copies of the built-in functions it uses, so a page that changes them
// changes nothing here and sees no call of them; it runs no getter of the page's objects
// (an accessor shows as [Getter]); and a page that replaces its console drops the proxies
// with it.
//
// How values are written:
//   strings bare at the top, quoted inside ("k"); numbers, booleans, undefined, null,
//   symbols and bigints (1n) as written;
//   {a: 1, b: [1, 2]}  Point {x: 1}  Map(1) {"k" => 1}  Set(2) {1, 2}
//   Uint8Array(2) [1, 2]  <div id="x">  #text "hi"  ƒ name()  class Name
//   three levels deep at most, then Array(3), {…}, Map(1) and the like; [Circular] for a
//   value inside itself; 100 entries at most, then "... 5 more"; a message's text stops
//   growing past the relay's limit.
// Format specifiers of a first string argument: %s %d %i %f %o %O, %c taking its argument
// and writing nothing, %% a percent sign; one without an argument stays as it is.
#pragma once

namespace Platform {

// HookConsole evaluates the script under this address, and the script's own ADDRESS constant
// repeats it: framesOf drops the frames that carry it, so that the first one left is the page's
// call. Change both together; if they differ, messages would be placed at lines of this script and
// not of the page.
inline constexpr const char* ConsoleScriptAddress = "htmlmemo-console-hook";

// Each proxy runs its handler first and swallows what it throws, then the console's own method
// between calling(true) and calling(false). The handler writes the text, and message() asks
// admit() before it reads the stack and sends. In nested(), `seen` holds only the values being
// written now, so an object met twice side by side is written twice, and [Circular] marks one
// inside itself; `budget.left` starts at 4000 and falls by the length of each finished object's
// text. For example, log('%s is %d', 'a', 2.7, true) gives "a is 2 true": %d cuts the fraction,
// and the argument left over follows a space.
inline constexpr const char* ConsoleScript = R"js((function (admit, send, stash, calling) {
'use strict';
const global = globalThis;
const theConsole = global.console;
if (typeof theConsole !== 'object' || theConsole === null) {
    return;
}
const O = Object;
const R = Reflect;
const apply = R.apply;
const ownKeys = R.ownKeys;
const getPrototypeOf = O.getPrototypeOf;
const describe = O.getOwnPropertyDescriptor;
const defineProperty = O.defineProperty;
const isArray = Array.isArray;
const ProxyOf = Proxy;
const ErrorOf = Error;
const StringOf = String;
const NumberOf = Number;
const trunc = Math.trunc;
const quote = JSON.stringify;
const objectTag = O.prototype.toString;
const functionSource = Function.prototype.toString;
const symbolText = Symbol.prototype.toString;
const errorText = Error.prototype.toString;
const toFixed = Number.prototype.toFixed;
const substring = String.prototype.substring;
const lastIndexOf = String.prototype.lastIndexOf;
const cut = (text, from, to) => apply(substring, text, to === undefined ? [from] : [from, to]);
const lastAt = (text, c, from) => apply(lastIndexOf, text, from === undefined ? [c] : [c, from]);
const ADDRESS = 'htmlmemo-console-hook';
const getter = (prototype, name) => describe(prototype, name).get;
const mapSize = getter(Map.prototype, 'size');
const mapEntries = Map.prototype.entries;
const mapNext = getPrototypeOf(new Map().entries()).next;
const setSize = getter(Set.prototype, 'size');
const setValues = Set.prototype.values;
const setNext = getPrototypeOf(new Set().values()).next;
const typedArray = getPrototypeOf(Uint8Array.prototype);
const typedTag = getter(typedArray, Symbol.toStringTag);
const typedLength = getter(typedArray, 'length');
const bufferLength = getter(ArrayBuffer.prototype, 'byteLength');
const dateTime = Date.prototype.getTime;
const dateText = Date.prototype.toISOString;
const regExpText = RegExp.prototype.toString;
const NodeOf = global.Node;
const nodeType = NodeOf ? getter(NodeOf.prototype, 'nodeType') : undefined;
const nodeName = NodeOf ? getter(NodeOf.prototype, 'nodeName') : undefined;
const characterData = global.CharacterData ? getter(CharacterData.prototype, 'data') : undefined;
const attributeNames = global.Element ? Element.prototype.getAttributeNames : undefined;
const attributeOf = global.Element ? Element.prototype.getAttribute : undefined;
const localName = global.Element ? getter(Element.prototype, 'localName') : undefined;
const timing = global.performance;
const clock = timing && typeof timing.now === 'function' ? timing.now : undefined;
const now = () => clock ? apply(clock, timing, []) : 0;

const Levels = {info: 0, log: 1, warning: 2, error: 3, debug: 4};
const ConsoleApi = 2;
const JavaScript = 0;
const MaxEntries = 100;
const MaxLevel = 3;
const TextLimit = 4000;

// ---- values --------------------------------------------------------------------------

// A key written bare: a name, or an index.
const isIdentifier = (text) => {
    if (text.length === 0) {
        return false;
    }
    if (digits(text)) {
        return true;
    }
    for (let i = 0; i < text.length; ++i) {
        const c = text[i];
        const letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c === '_' || c === '$';
        if (!letter && !(i > 0 && c >= '0' && c <= '9')) {
            return false;
        }
    }
    return true;
};

const tries = (f, value) => {
    try {
        apply(f, value, []);
        return true;
    } catch (e) {
        return false;
    }
};

const ownData = (object, name) => {
    const d = describe(object, name);
    return d && 'value' in d ? d.value : undefined;
};

const functionName = (f) => {
    const name = ownData(f, 'name');
    return typeof name === 'string' ? name : '';
};

const functionText = (f) => {
    let source = '';
    try {
        source = apply(functionSource, f, []);
    } catch (e) {
    }
    const name = functionName(f);
    if (source.length >= 6 && source[0] === 'c' && source[1] === 'l' && source[2] === 'a' &&
        source[3] === 's' && source[4] === 's' && (source[5] === ' ' || source[5] === '{')) {
        return name ? 'class ' + name : 'class';
    }
    return '\u0192 ' + name + '()';
};

const constructorName = (value) => {
    const prototype = getPrototypeOf(value);
    if (prototype === null) {
        return null;
    }
    const c = ownData(prototype, 'constructor');
    return typeof c === 'function' ? functionName(c) : '';
};

const isNode = (value) => nodeType !== undefined && tries(nodeType, value);

const nodeText = (node) => {
    const type = apply(nodeType, node, []);
    if (type === 1) {
        let text = '<' + apply(localName, node, []);
        const names = apply(attributeNames, node, []);
        for (let i = 0; i < names.length; ++i) {
            text += ' ' + names[i] + '=' + quote(apply(attributeOf, node, [names[i]]));
        }
        return text + '>';
    }
    if (type === 3) {
        return '#text ' + quote(apply(characterData, node, []));
    }
    if (type === 8) {
        return '<!--' + apply(characterData, node, []) + '-->';
    }
    if (type === 10) {
        return '<!DOCTYPE ' + apply(nodeName, node, []) + '>';
    }
    return apply(nodeName, node, []);
};

// The entries of a list, "... n more" after the last one shown.
const listText = (open, entries, total, close) => {
    let text = open;
    for (let i = 0; i < entries.length; ++i) {
        text += (i > 0 ? ', ' : '') + entries[i];
    }
    if (total > entries.length) {
        text += (entries.length > 0 ? ', ' : '') + '... ' + (total - entries.length) + ' more';
    }
    return text + close;
};

// What is written of a value inside another, or of an argument that is no string.
function nested(value, level, seen, budget) {
    switch (typeof value) {
    case 'string':
        return quote(value);
    case 'number':
        return value === 0 && 1 / value < 0 ? '-0' : StringOf(value);
    case 'bigint':
        return StringOf(value) + 'n';
    case 'symbol':
        return apply(symbolText, value, []);
    case 'undefined':
        return 'undefined';
    case 'boolean':
        return value ? 'true' : 'false';
    case 'function':
        return functionText(value);
    }
    if (value === null) {
        return 'null';
    }
    for (let i = 0; i < seen.length; ++i) {
        if (seen[i] === value) {
            return '[Circular]';
        }
    }
    if (budget.left <= 0) {
        return '...';
    }
    seen[seen.length] = value;
    try {
        const text = objectText(value, level, seen, budget);
        budget.left -= text.length;
        return text;
    } finally {
        seen.length -= 1;
    }
}

function objectText(value, level, seen, budget) {
    if (value === global) {
        return 'Window';
    }
    if (isNode(value)) {
        return nodeText(value);
    }
    const deeper = level < MaxLevel;
    const inner = (v) => nested(v, level + 1, seen, budget);
    if (isArray(value)) {
        const length = value.length;
        if (!deeper) {
            return 'Array(' + length + ')';
        }
        const entries = [];
        for (let i = 0; i < length && i < MaxEntries && budget.left > 0; ++i) {
            const d = describe(value, i);
            entries[entries.length] = !d ? 'empty' : 'value' in d ? inner(d.value) : accessorText(d);
        }
        return listText('[', entries, length, ']');
    }
    const tag = apply(typedTag, value, []);
    if (tag !== undefined) {
        const length = apply(typedLength, value, []);
        if (!deeper) {
            return tag + '(' + length + ')';
        }
        const entries = [];
        for (let i = 0; i < length && i < MaxEntries && budget.left > 0; ++i) {
            entries[entries.length] = inner(value[i]);
        }
        return listText(tag + '(' + length + ') [', entries, length, ']');
    }
    if (tries(bufferLength, value)) {
        return 'ArrayBuffer(' + apply(bufferLength, value, []) + ')';
    }
    if (tries(mapSize, value)) {
        const size = apply(mapSize, value, []);
        if (!deeper) {
            return 'Map(' + size + ')';
        }
        const entries = [];
        const it = apply(mapEntries, value, []);
        for (let step = apply(mapNext, it, []); !step.done && entries.length < MaxEntries &&
             budget.left > 0; step = apply(mapNext, it, [])) {
            entries[entries.length] = inner(step.value[0]) + ' => ' + inner(step.value[1]);
        }
        return listText('Map(' + size + ') {', entries, size, '}');
    }
    if (tries(setSize, value)) {
        const size = apply(setSize, value, []);
        if (!deeper) {
            return 'Set(' + size + ')';
        }
        const entries = [];
        const it = apply(setValues, value, []);
        for (let step = apply(setNext, it, []); !step.done && entries.length < MaxEntries &&
             budget.left > 0; step = apply(setNext, it, [])) {
            entries[entries.length] = inner(step.value);
        }
        return listText('Set(' + size + ') {', entries, size, '}');
    }
    if (tries(dateTime, value)) {
        const time = apply(dateTime, value, []);
        return time === time ? apply(dateText, value, []) : 'Invalid Date';
    }
    const kind = apply(objectTag, value, []);
    if (kind === '[object RegExp]') {
        return apply(regExpText, value, []);
    }
    if (kind === '[object Error]') {
        return apply(errorText, value, []);
    }
    const name = constructorName(value);
    const prefix = name === null ? '[Object: null prototype] ' : name && name !== 'Object' ? name + ' ' : '';
    if (!deeper) {
        return prefix ? cut(prefix, 0, prefix.length - 1) : '{\u2026}';
    }
    const keys = ownKeys(value);
    const entries = [];
    let total = 0;
    for (let i = 0; i < keys.length; ++i) {
        const key = keys[i];
        const d = describe(value, key);
        if (!d || !d.enumerable) {
            continue;
        }
        total += 1;
        if (entries.length >= MaxEntries || budget.left <= 0) {
            continue;
        }
        const keyText = typeof key === 'symbol' ? '[' + apply(symbolText, key, []) + ']'
                        : isIdentifier(key) ? key : quote(key);
        entries[entries.length] = keyText + ': ' + ('value' in d ? inner(d.value) : accessorText(d));
    }
    return listText(prefix + '{', entries, total, '}');
}

const accessorText = (d) => d.get && d.set ? '[Getter/Setter]' : d.get ? '[Getter]' : '[Setter]';

const valueText = (value, level) => nested(value, level, [], {left: TextLimit});

// An argument at the top: a string bare, anything else as inside.
const argumentText = (value) => typeof value === 'string' ? value : valueText(value, 0);

const numberOf = (value) => {
    try {
        return NumberOf(value);
    } catch (e) {
        return NaN;
    }
};

// The arguments of a call, the first one's format specifiers filled in.
const argumentsText = (args) => {
    let text = '';
    let next = 0;
    if (args.length > 0 && typeof args[0] === 'string') {
        const format = args[0];
        next = 1;
        for (let i = 0; i < format.length; ++i) {
            const c = format[i];
            const d = i + 1 < format.length ? format[i + 1] : '';
            if (c !== '%' || d === '') {
                text += c;
                continue;
            }
            if (d === '%') {
                text += '%';
                i += 1;
                continue;
            }
            const known = d === 's' || d === 'd' || d === 'i' || d === 'f' || d === 'o' ||
                          d === 'O' || d === 'c';
            if (!known || next >= args.length) {
                text += c;
                continue;
            }
            const value = args[next];
            next += 1;
            i += 1;
            if (d === 's') {
                text += typeof value === 'symbol' ? apply(symbolText, value, []) : argumentText(value);
            } else if (d === 'd' || d === 'i') {
                text += typeof value === 'bigint' ? StringOf(value) + 'n' : StringOf(trunc(numberOf(value)));
            } else if (d === 'f') {
                text += StringOf(numberOf(value));
            } else if (d === 'o' || d === 'O') {
                text += valueText(value, 0);
            }
        }
    }
    for (let i = next; i < args.length; ++i) {
        text += (i > 0 ? ' ' : '') + argumentText(args[i]);
    }
    return text;
};

// ---- where a call comes from ---------------------------------------------------------

const digits = (text) => {
    if (text.length === 0) {
        return false;
    }
    for (let i = 0; i < text.length; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
};

// A line of the engine's stack text, "name@address:line:column", as [name, address, line,
// column]; code outside any named function has no name.
const frameOf = (text) => {
    let at = -1;
    for (let i = 0; i < text.length; ++i) {
        if (text[i] === '@') {
            at = i;
            break;
        }
    }
    let name = at < 0 ? '' : cut(text, 0, at);
    let place = at < 0 ? text : cut(text, at + 1);
    if (name === 'global code' || name === 'eval code' || name === 'module code') {
        name = '';
    }
    let line = 0;
    let column = 0;
    const last = lastAt(place, ':');
    if (last > 0 && digits(cut(place, last + 1))) {
        const before = lastAt(place, ':', last - 1);
        if (before > 0 && digits(cut(place, before + 1, last))) {
            line = NumberOf(cut(place, before + 1, last));
            column = NumberOf(cut(place, last + 1));
            place = cut(place, 0, before);
        }
    }
    return [name, place, line, column];
};

// The frames of a stack text that are the page's: this script's own and the engine's
// built-in code are left out.
const framesOf = (stack) => {
    const frames = [];
    if (typeof stack !== 'string') {
        return frames;
    }
    let start = 0;
    for (let i = 0; i <= stack.length; ++i) {
        if (i < stack.length && stack[i] !== '\n') {
            continue;
        }
        const frame = frameOf(cut(stack, start, i));
        start = i + 1;
        if (frame[1] !== ADDRESS && frame[1] !== '[native code]' &&
            !(frame[1] === '' && frame[0] === '')) {
            frames[frames.length] = frame;
        }
    }
    return frames;
};

const callersFrames = () => {
    try {
        return framesOf(new ErrorOf().stack);
    } catch (e) {
        return [];
    }
};

// ---- the console's methods -----------------------------------------------------------

let depth = 0;
const counts = new Map();
const timers = new Map();
const countsGet = Map.prototype.get;
const countsSet = Map.prototype.set;
const countsHas = Map.prototype.has;
const countsDelete = Map.prototype.delete;

const message = (level, text, more, stack) => {
    if (!admit()) {
        return;
    }
    const frames = callersFrames();
    const place = frames.length > 0 ? frames[0] : ['', '', 0, 0];
    send(ConsoleApi, level, place[1], place[2], text, depth, more || [], stack ? frames : []);
};

const labelOf = (args) => args.length > 0 && args[0] !== undefined ? StringOf(args[0]) : 'default';

const milliseconds = (since) => apply(toFixed, now() - since, [3]) + 'ms';

const tableOf = (args) => {
    const data = args[0];
    if (data === null || typeof data !== 'object') {
        return null;
    }
    const only = isArray(args[1]) ? args[1] : null;
    const rows = [];
    const columns = [];
    let values = false;
    const keys = ownKeys(data);
    let total = 0;
    for (let i = 0; i < keys.length; ++i) {
        const key = keys[i];
        const d = typeof key === 'string' ? describe(data, key) : undefined;
        if (!d || !d.enumerable || !('value' in d) || (isArray(data) && key === 'length')) {
            continue;
        }
        total += 1;
        if (rows.length < MaxEntries) {
            rows[rows.length] = [key, d.value];
        }
    }
    const hasColumn = (name) => {
        for (let i = 0; i < columns.length; ++i) {
            if (columns[i] === name) {
                return true;
            }
        }
        return false;
    };
    for (let r = 0; r < rows.length; ++r) {
        const value = rows[r][1];
        if (value === null || (typeof value !== 'object' && typeof value !== 'function')) {
            values = true;
            continue;
        }
        const names = only || ownKeys(value);
        for (let i = 0; i < names.length; ++i) {
            const name = names[i];
            if (typeof name === 'string' && !hasColumn(name)) {
                columns[columns.length] = name;
            }
        }
    }
    const head = ['(index)'];
    for (let i = 0; i < columns.length; ++i) {
        head[head.length] = columns[i];
    }
    if (values) {
        head[head.length] = 'Value';
    }
    const cells = [head];
    for (let r = 0; r < rows.length; ++r) {
        const value = rows[r][1];
        const row = [rows[r][0]];
        const object = value !== null && (typeof value === 'object' || typeof value === 'function');
        for (let i = 0; i < columns.length; ++i) {
            const d = object ? describe(value, columns[i]) : undefined;
            row[row.length] = !d ? '' : 'value' in d ? valueText(d.value, 1) : accessorText(d);
        }
        if (values) {
            row[row.length] = object ? '' : valueText(value, 1);
        }
        cells[cells.length] = row;
    }
    const widths = [];
    for (let c = 0; c < head.length; ++c) {
        widths[c] = 0;
        for (let r = 0; r < cells.length; ++r) {
            widths[c] = cells[r][c].length > widths[c] ? cells[r][c].length : widths[c];
        }
    }
    const lineOf = (row, fill, between) => {
        let text = '';
        for (let c = 0; c < row.length; ++c) {
            let cell = row[c];
            if (c + 1 < row.length) {
                while (cell.length < widths[c]) {
                    cell += fill;
                }
            }
            text += (c > 0 ? between : '') + cell;
        }
        let end = text.length;
        while (end > 0 && text[end - 1] === ' ') {
            end -= 1;
        }
        return cut(text, 0, end);
    };
    const rule = [];
    for (let c = 0; c < head.length; ++c) {
        let dashes = '';
        while (dashes.length < widths[c]) {
            dashes += '-';
        }
        rule[c] = dashes;
    }
    const more = [lineOf(rule, '-', '-+-')];
    for (let r = 1; r < cells.length; ++r) {
        more[more.length] = lineOf(cells[r], ' ', ' | ');
    }
    if (total > rows.length) {
        more[more.length] = '... ' + (total - rows.length) + ' more';
    }
    return [lineOf(head, ' ', ' | '), more];
};

const methods = {
    log: (args) => message(Levels.log, argumentsText(args)),
    info: (args) => message(Levels.info, argumentsText(args)),
    warn: (args) => message(Levels.warning, argumentsText(args)),
    error: (args) => message(Levels.error, argumentsText(args)),
    debug: (args) => message(Levels.debug, argumentsText(args)),
    dirxml: (args) => message(Levels.log, argumentsText(args)),
    dir: (args) => message(Levels.log, args.length > 0 ? valueText(args[0], 0) : 'undefined'),
    trace: (args) => message(Levels.log, 'Trace' + (args.length > 0 ? ': ' + argumentsText(args) : ''), [], true),
    assert: (args) => {
        if (!args[0]) {
            const rest = [];
            for (let i = 1; i < args.length; ++i) {
                rest[rest.length] = args[i];
            }
            message(Levels.error, 'Assertion failed' + (rest.length > 0 ? ': ' + argumentsText(rest) : ''));
        }
    },
    table: (args) => {
        const table = tableOf(args);
        if (table === null) {
            message(Levels.log, argumentsText(args));
        } else {
            message(Levels.log, table[0], table[1]);
        }
    },
    count: (args) => {
        const label = labelOf(args);
        const count = (apply(countsGet, counts, [label]) || 0) + 1;
        apply(countsSet, counts, [label, count]);
        message(Levels.log, label + ': ' + count);
    },
    countReset: (args) => {
        const label = labelOf(args);
        if (apply(countsHas, counts, [label])) {
            apply(countsSet, counts, [label, 0]);
        } else {
            message(Levels.warning, "Count for '" + label + "' does not exist");
        }
    },
    time: (args) => {
        const label = labelOf(args);
        if (apply(countsHas, timers, [label])) {
            message(Levels.warning, "Timer '" + label + "' already exists");
        } else {
            apply(countsSet, timers, [label, now()]);
        }
    },
    timeLog: (args) => {
        const label = labelOf(args);
        if (!apply(countsHas, timers, [label])) {
            message(Levels.warning, "Timer '" + label + "' does not exist");
            return;
        }
        const rest = [];
        for (let i = 1; i < args.length; ++i) {
            rest[rest.length] = args[i];
        }
        let text = label + ': ' + milliseconds(apply(countsGet, timers, [label]));
        for (let i = 0; i < rest.length; ++i) {
            text += ' ' + argumentText(rest[i]);
        }
        message(Levels.log, text);
    },
    timeEnd: (args) => {
        const label = labelOf(args);
        if (!apply(countsHas, timers, [label])) {
            message(Levels.warning, "Timer '" + label + "' does not exist");
            return;
        }
        const since = apply(countsGet, timers, [label]);
        apply(countsDelete, timers, [label]);
        message(Levels.log, label + ': ' + milliseconds(since));
    },
    group: (args) => {
        if (args.length > 0) {
            message(Levels.log, argumentsText(args));
        }
        depth += 1;
    },
    groupEnd: () => {
        depth = depth > 0 ? depth - 1 : 0;
    },
};
methods.groupCollapsed = methods.group;

// An uncaught exception's stack, for the report the engine makes of it once the page's own
// handlers have run.
if (global.ErrorEvent && global.EventTarget) {
    const errorOf = getter(ErrorEvent.prototype, 'error');
    const lineOf = getter(ErrorEvent.prototype, 'lineno');
    const listen = EventTarget.prototype.addEventListener;
    apply(listen, global, ['error', function (event) {
        if (!tries(errorOf, event)) {
            return;
        }
        const error = apply(errorOf, event, []);
        const stack = error !== null && typeof error === 'object' ? ownData(error, 'stack') : undefined;
        stash(apply(lineOf, event, []), framesOf(stack));
    }, true]);
}

const names = ownKeys(methods);
for (let i = 0; i < names.length; ++i) {
    const name = names[i];
    const d = describe(theConsole, name);
    if (!d || typeof d.value !== 'function') {
        continue;
    }
    const handler = methods[name];
    const traps = {__proto__: null};
    traps.apply = function (target, self, args) {
        try {
            handler(args);
        } catch (e) {
        }
        calling(true);
        try {
            return apply(target, self, args);
        } finally {
            calling(false);
        }
    };
    defineProperty(theConsole, name, {value: new ProxyOf(d.value, traps), writable: d.writable,
                                      enumerable: d.enumerable, configurable: d.configurable});
}
}))js";

} // namespace Platform
