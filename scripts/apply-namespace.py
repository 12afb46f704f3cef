#!/usr/bin/env python3
"""Puts the project's C++ in `namespace velorin`. A maintainer tool, safe to run again at any time.

Usage (from anywhere inside the repository):

    scripts/apply-namespace.py            wrap, fix up, then clang-format the files it changed
    scripts/apply-namespace.py --check    change nothing; exit 1 and list the files it would change
    scripts/apply-namespace.py --no-format
    scripts/apply-namespace.py FILE...    only these files (paths from the repository root)
    scripts/apply-namespace.py --stdin-name src/x.cpp < in.cpp
                                          print what the rules make of one text (no fix-ups, no
                                          formatting); tests/structure feeds it its cases

Every .h/.cpp under src/, tools/, tests/, bench/ and fuzz/ gets

    #include ...                         (the leading run of comments and directives, unchanged)

    namespace velorin {
    ...the file's declarations...
    }  // namespace velorin

Existing namespaces (glapi, bake, cli, anonymous ones, ...) end up nested inside velorin as they are.
A file that already opens `namespace velorin` at file scope is left alone, so the script is
idempotent and can be re-run on a tree where only some files are new. cmake/ holds build-time
generators; they are not part of the program and stay as they are.

Some code must keep its global name; the script cuts it out of the namespace and leaves it at
file scope, in place:
  - `main` and the Windows entry points (`WinMain`, `wWinMain`);
  - `extern "C"` declarations and blocks (libFuzzer's `LLVMFuzzerTestOneInput`, the runtime's
    `__cxa_pure_virtual`, the linker's `__wrap_*`/`__real_*` allocation hooks);
  - replacement `operator new` / `operator delete`;
  - forward declarations of C library types (`struct SDL_Window;`) and declarations of the C
    library's variables (`extern char** environ;`).
A .cpp with such definitions says `using namespace velorin;` just before the first of them, so the entry
points keep calling the project's functions unqualified (a .cpp holding nothing but entry points
gets only that line). A header never gets that directive.

Names written with a leading `::` are rewritten where they meant the project's global namespace:
  - `::glapi::x` (any project namespace) becomes `::velorin::glapi::x`, in code and in macros, so a
    macro such as GL_CALL keeps expanding to a name that resolves wherever it is used;
  - `::buildSceneGraph(` (a call of a project function, used to step past a member of the same
    name) becomes `velorin::buildSceneGraph(`.
`::Window` (X11's type) and `&::glClear` (the GL library's functions) are not project names and
stay as written.

Edits that no rule covers are the FIXUPS table below, each applied once (a fix-up whose result is
already present is skipped), so they survive a re-run on a fresh tree as well:
  - cmake/embed_shaders.cpp: the generated shader table defines `kEmbeddedShaders` and
    `kEmbeddedShaderCount`, which src/shaders/embedded_shaders.h declares, so the generator emits
    them inside the namespace; and it reads `kMaxLights` from the project, now `velorin::kMaxLights`.

Files the script cannot place safely (code inside a conditional that encloses the whole file, an
#include after code) are listed on stderr and left unchanged; the exit status is then 2.
"""
import argparse
import os
import re
import subprocess
import sys

NS = 'velorin'
FOLDERS = ('src', 'tools', 'tests', 'bench', 'fuzz')
OPEN = f'namespace {NS} {{'
CLOSE = f'}}  // namespace {NS}'
USING = f'using namespace {NS};'

# (path, text to replace, replacement): edits no general rule covers; see the header comment.
FIXUPS = [
    ('cmake/embed_shaders.cpp',
     '<< "#include \\"shaders/embedded_shaders.h\\"\\n\\n";',
     '<< "#include \\"shaders/embedded_shaders.h\\"\\n\\nnamespace velorin {\\n\\n";'),
    ('cmake/embed_shaders.cpp',
     '<< "const int kEmbeddedShaderCount = " << files.size() << ";\\n";',
     '<< "const int kEmbeddedShaderCount = " << files.size() << ";\\n\\n}  // namespace velorin\\n";'),
    ('cmake/embed_shaders.cpp', '{"MAX_LIGHTS", kMaxLights}', '{"MAX_LIGHTS", velorin::kMaxLights}'),
]

ENTRY_POINTS = {'main', 'WinMain', 'wWinMain'}
# Variables the C library defines, which a file may declare itself (`extern char** environ;`).
FOREIGN_VARIABLES = {'environ', '_environ', 'optarg', 'optind', 'opterr', 'optopt'}
# Forward declarations of types that belong to C libraries, not to the project.
FOREIGN_TYPE = re.compile(r'^(SDL_|Mix_|_?Gtk|_?Gdk|_X|HWND__|HDC__|HGLRC__)\w*$')


# ---------------------------------------------------------------------------------------------
# A small C++ lexer: enough to tell code from comments, strings and directives, and to count braces.

class Tok:
    __slots__ = ('kind', 'text', 'start', 'end')

    def __init__(self, kind, text, start, end):
        self.kind, self.text, self.start, self.end = kind, text, start, end

    def __repr__(self):
        return f'{self.kind}:{self.text!r}'


IDENT = re.compile(r'[A-Za-z_]\w*')
NUMBER = re.compile(r"\.?\d(?:[\w.']|[eEpP][+-])*")
PUNCT = re.compile(r'::|->|[{}()\[\];,<>=&*~!%^|+\-/?:.#]')
RAW_PREFIX = re.compile(r'(?:u8|u|U|L)?R"([^ ()\\\t\n]{0,16})\(')
STRING_PREFIX = re.compile(r'(?:u8|u|U|L)?["\']')


def lex(text):
    toks = []
    i, n = 0, len(text)
    line_start = True  # only whitespace since the last newline
    while i < n:
        c = text[i]
        if c == '\n':
            i += 1
            line_start = True
            continue
        if c in ' \t\r\f\v':
            i += 1
            continue
        if c == '\\' and text.startswith('\\\n', i):
            i += 2
            continue
        if line_start and c == '#':
            j = i
            while True:
                k = text.find('\n', j)
                if k < 0:
                    k = n
                    break
                # a directive goes on while its line ends with a backslash
                if text[k - 1] == '\\':
                    j = k + 1
                    continue
                # a block comment that starts on the directive line continues it
                segment = text[i:k]
                if segment.count('/*') > segment.count('*/'):
                    close = text.find('*/', k)
                    j = close + 2 if close >= 0 else n
                    continue
                break
            toks.append(Tok('pp', text[i:k], i, k))
            i = k
            continue
        line_start = False
        if text.startswith('//', i):
            k = text.find('\n', i)
            k = n if k < 0 else k
            toks.append(Tok('comment', text[i:k], i, k))
            i = k
            continue
        if text.startswith('/*', i):
            k = text.find('*/', i + 2)
            k = n if k < 0 else k + 2
            toks.append(Tok('comment', text[i:k], i, k))
            i = k
            continue
        m = RAW_PREFIX.match(text, i)
        if m:
            close = ')' + m.group(1) + '"'
            k = text.find(close, m.end())
            k = n if k < 0 else k + len(close)
            toks.append(Tok('string', text[i:k], i, k))
            i = k
            continue
        m = STRING_PREFIX.match(text, i)
        if m:
            quote = text[m.end() - 1]
            k = m.end()
            while k < n and text[k] != quote:
                k += 2 if text[k] == '\\' else 1
            k = min(k + 1, n)
            toks.append(Tok('string', text[i:k], i, k))
            i = k
            continue
        m = IDENT.match(text, i) or NUMBER.match(text, i) or PUNCT.match(text, i)
        if m:
            kind = 'ident' if IDENT.match(m.group(0)) else 'punct'
            toks.append(Tok(kind, m.group(0), i, m.end()))
            i = m.end()
            continue
        toks.append(Tok('punct', c, i, i + 1))
        i += 1
    return toks


# ---------------------------------------------------------------------------------------------
# Finding where the namespace opens and which file-scope declarations must stay outside it.

class Refusal(Exception):
    pass


def line_of(text, pos):
    return text.count('\n', 0, pos)


def declaration_end(code, k):
    """Index (exclusive) in `code` of the end of the file-scope declaration starting at code[k]."""
    parens = 0
    while k < len(code):
        t = code[k].text
        if t in '([':
            parens += 1
        elif t in ')]':
            parens -= 1
        elif parens == 0 and t == ';':
            return k + 1
        elif parens == 0 and t == '{':
            depth = 0
            while k < len(code):
                if code[k].text == '{':
                    depth += 1
                elif code[k].text == '}':
                    depth -= 1
                    if depth == 0:
                        break
                k += 1
            if k + 1 < len(code) and code[k + 1].text == ';':
                k += 1
            return k + 1
        k += 1
    raise Refusal('declaration runs to the end of the file')


def stays_global(code, k):
    """True when the file-scope declaration starting at code[k] must keep its global name."""
    texts = []
    parens = 0
    for t in code[k:]:
        if parens == 0 and t.text in ('{', ';'):
            break
        if t.text == '(':
            if parens == 0 and texts and texts[-1] in ENTRY_POINTS:
                return True
            parens += 1
        elif t.text == ')':
            parens -= 1
        if parens == 0:
            texts.append(t.text)
    if texts[:2] == ['extern', '"C"']:
        return True
    if 'operator' in texts:
        i = texts.index('operator')
        if i + 1 < len(texts) and texts[i + 1] in ('new', 'delete') and '::' not in texts[:i]:
            return True
    if len(texts) == 2 and texts[0] in ('struct', 'class', 'union') and FOREIGN_TYPE.match(texts[1]):
        return True
    if texts[:1] == ['extern'] and texts[-1] in FOREIGN_VARIABLES:
        return True
    return False


def already_wrapped(toks):
    depth = 0
    for i, t in enumerate(toks):
        if t.kind in ('pp', 'comment', 'string'):
            continue
        if t.text == '{':
            depth += 1
        elif t.text == '}':
            depth -= 1
        elif depth == 0 and t.text == 'namespace' and i + 2 < len(toks) and toks[i + 1].text == NS \
                and toks[i + 2].text in ('{', ';'):
            return True  # `namespace velorin {`, or `using namespace velorin;` in a file of entry points
    return False


def plan(text):
    """Splits `text` into (head, [(global?, chunk), ...]); None when there is nothing to wrap."""
    toks = lex(text)
    if already_wrapped(toks):
        return None
    first_code = next((i for i, t in enumerate(toks) if t.kind not in ('pp', 'comment')), None)
    if first_code is None:
        return None
    # The namespace opens after the last directive of the leading run, with every conditional closed.
    last_pp = None
    depth = 0
    for t in toks[:first_code]:
        if t.kind != 'pp':
            continue
        word = re.match(r'#\s*(\w*)', t.text).group(1)
        if word.startswith('if'):
            depth += 1
        elif word == 'endif':
            depth -= 1
        last_pp = t
    if depth != 0:
        raise Refusal('the first declaration sits inside a conditional directive')
    for t in toks[first_code:]:
        if t.kind == 'pp' and re.match(r'#\s*include', t.text):
            raise Refusal(f'#include after code at line {line_of(text, t.start) + 1}')
    head_end = 0 if last_pp is None else last_pp.end
    if last_pp is None:
        # No directive: a leading comment block (up to its blank line) stays the file's header.
        leading = [t for t in toks[:first_code] if t.kind == 'comment']
        if leading and '\n\n' in text[leading[0].end:toks[first_code].start]:
            head_end = leading[0].end

    # Cut the body into runs of declarations, each either global or inside the namespace.
    body_toks = [t for t in toks if t.start >= head_end]
    code = [t for t in body_toks if t.kind not in ('pp', 'comment')]
    cuts = []  # (start offset, end offset) of each global declaration
    depth = 0
    at_start = True  # code[k] begins a file-scope declaration
    k = 0
    while k < len(code):
        t = code[k]
        if at_start and depth == 0 and t.text not in ('{', '}', ';') and stays_global(code, k):
            end = declaration_end(code, k)
            cuts.append((t.start, code[end - 1].end))
            k = end
            continue
        if t.text == '{':
            depth += 1
        elif t.text == '}':
            depth -= 1
        at_start = depth == 0 and t.text in (';', '}')
        k += 1
    if depth != 0:
        raise Refusal('unbalanced braces')
    # A global declaration takes the comment lines directly above it along.
    chunks = []
    pos = head_end
    for start, end in cuts:
        start = text.rfind('\n', 0, start) + 1
        while True:
            above = text.rfind('\n', 0, max(start - 1, 0)) + 1
            line = text[above:start].strip()
            if start > pos and line.startswith('//') and 'clang-format' not in line:
                start = above
            else:
                break
        nl = text.find('\n', end)
        end = len(text) if nl < 0 else nl + 1
        if chunks and chunks[-1][0] and not text[pos:start].strip():
            chunks[-1] = (True, chunks[-1][1] + text[pos:end])  # adjacent global code stays as written
        else:
            chunks.append((False, text[pos:start]))
            chunks.append((True, text[start:end]))
        pos = end
    chunks.append((False, text[pos:]))
    chunks = [(g, c.strip('\n')) for g, c in chunks if c.strip()]
    return text[:head_end].rstrip('\n'), chunks


def wrap(path, text):
    result = plan(text)
    if result is None:
        return text
    head, chunks = result
    header = path.endswith('.h')
    parts = [head] if head else []
    using_said = False
    for is_global, chunk in chunks:
        if is_global:
            needs_names = '{' in chunk  # a definition; declarations name no project types
            if not header and needs_names and not using_said:
                parts.append(USING)
                using_said = True
            parts.append(chunk)
        else:
            parts.append(f'{OPEN}\n\n{chunk}\n\n{CLOSE}')
    return '\n\n'.join(parts) + '\n'


# ---------------------------------------------------------------------------------------------
# Names that meant the global namespace and now mean ours.

def project_names(texts):
    """Namespaces the project declares, and the functions its headers declare at file scope."""
    namespaces, functions = set(), set()
    for path, text in texts.items():
        namespaces.update(re.findall(r'^\s*namespace\s+([A-Za-z_]\w*)\s*\{', text, re.M))
        if not path.endswith('.h'):
            continue
        for line in text.split('\n'):
            if line[:1].isalpha() and not line.startswith(('using', 'namespace', 'return')):
                m = re.search(r'\b([a-z]\w*)\s*\(', line)
                if m:
                    functions.add(m.group(1))
    namespaces.discard(NS)
    return namespaces, functions


def requalify(text, namespaces, functions):
    toks = lex(text)
    edits = []
    for t in toks:
        if t.kind == 'string' or t.kind == 'comment':
            continue
        if t.kind == 'pp':
            # inside a macro body, qualify from the root so the expansion resolves anywhere
            new = re.sub(r'(?<![\w:])::(' + '|'.join(sorted(namespaces)) + r')::',
                         rf'::{NS}::\1::', t.text) if namespaces else t.text
            if new != t.text:
                edits.append((t.start, t.end, new))
    code = [t for t in toks if t.kind not in ('pp', 'comment')]
    for i, t in enumerate(code[:-1]):
        if t.text != '::' or code[i + 1].kind != 'ident':
            continue
        before = code[i - 1] if i > 0 else None
        if before is not None and (before.kind == 'ident' or before.text in ('>', ')', ']', '::')) \
                and before.end == t.start:
            continue
        if before is not None and before.kind == 'ident' and before.text not in ('return', 'case', 'new'):
            continue  # `Type ::name` qualifies Type's member
        name = code[i + 1].text
        after = code[i + 2].text if i + 2 < len(code) else ''
        if name in namespaces and after == '::':
            edits.append((t.start, t.end, f'::{NS}::'))
        elif name in functions and after == '(':
            edits.append((t.start, t.end, f'{NS}::'))
    for start, end, new in sorted(edits, reverse=True):
        text = text[:start] + new + text[end:]
    return text


# ---------------------------------------------------------------------------------------------

def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--check', action='store_true', help='report files that would change; change none')
    parser.add_argument('--no-format', action='store_true', help='do not run clang-format afterwards')
    parser.add_argument('--stdin-name', metavar='PATH', help='wrap standard input as though it were PATH')
    parser.add_argument('files', nargs='*')
    args = parser.parse_args()

    root = subprocess.check_output(['git', 'rev-parse', '--show-toplevel'], text=True).strip()
    os.chdir(root)
    tracked = subprocess.check_output(['git', 'ls-files', '--cached', '--others', '--exclude-standard', '--',
                                       *FOLDERS], text=True).split()
    sources = [p for p in tracked if p.endswith(('.h', '.cpp')) and os.path.exists(p)]
    targets = args.files or sources

    texts = {p: open(p, encoding='utf-8').read() for p in sources}
    namespaces, functions = project_names(texts)

    if args.stdin_name:
        try:
            sys.stdout.write(wrap(args.stdin_name, requalify(sys.stdin.read(), namespaces, functions)))
        except Refusal as why:
            print(f'left unchanged: {args.stdin_name}: {why}', file=sys.stderr)
            return 2
        return 0

    changed, refused = [], []
    for path in targets:
        old = texts.get(path) or open(path, encoding='utf-8').read()
        try:
            new = wrap(path, requalify(old, namespaces, functions))
        except Refusal as why:
            refused.append(f'{path}: {why}')
            continue
        if new != old:
            changed.append((path, new))
    fixed = {}
    for path, old_text, new_text in FIXUPS:
        text = fixed.get(path) or dict(changed).get(path) or open(path, encoding='utf-8').read()
        if old_text in text and new_text not in text:
            fixed[path] = text.replace(old_text, new_text)
    changed = [(p, t) for p, t in changed if p not in fixed] + list(fixed.items())

    for line in refused:
        print('left unchanged:', line, file=sys.stderr)
    if args.check:
        for path, _ in changed:
            print(path)
        return 1 if changed else (2 if refused else 0)
    for path, new in changed:
        with open(path, 'w', encoding='utf-8') as out:
            out.write(new)
    if changed and not args.no_format:
        subprocess.check_call(['clang-format', '-i', '--style=file', *[p for p, _ in changed]])
    print(f'{len(changed)} file(s) changed', file=sys.stderr)
    return 2 if refused else 0


if __name__ == '__main__':
    sys.exit(main())
