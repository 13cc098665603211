#!/usr/bin/env bash
# Draws docs/architecture.svg from the build's own target graph (cmake --graphviz), so the
# picture follows the CMakeLists.txt files. Only the targets defined under src/ and host/ are
# drawn, each with its folder; an arrow implied by a longer path is left out. The numbers are
# the steps of a run in docs/architecture.md, set per folder below (STEPS).
#
#   scripts/architecture-graph.sh [BUILD_DIR]      (default build/dev; configured if needed)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/dev}"
out=docs/architecture.svg

if [ ! -f "$build/CMakeCache.txt" ]; then
  if [ "$build" = build/dev ]; then
    cmake --preset dev >/dev/null
  else
    echo "architecture-graph: $build is not a configured build folder" >&2
    exit 2
  fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# CMake writes one extra file per target beside the graph; they stay in the scratch folder.
cmake --graphviz="$work/targets.dot" -S . -B "$build" >/dev/null

python3 - "$work/targets.dot" "$work/areas.dot" <<'PY'
import pathlib, re, sys

source, target = sys.argv[1], sys.argv[2]

# The run's steps (docs/architecture.md, "The steps") by folder.
STEPS = {
    "src/module": "1 load · 3 opening · 8 release",
    "src/data": "2 connection",
    "src/engine/sql": "2 connection · 5 data step",
    "src/reports/form": "4 filters",
    "src/lookup": "4 filters",
    "src/controls": "4 filters",
    "src/reports": "5 data step · 6 report",
    "src/engine/data": "5 data step",
    "src/engine/core": "5 data step",
    "src/engine/report": "6 report · 7 pages",
    "src/engine/pdf": "7 pages (PDF)",
    "src/engine/print": "7 pages (print, screen)",
    "src/forms": "7 pages (preview)",
    "src/engine/ui": "7 pages (viewer)",
    "src/engine/table": "7 pages (XLSX, CSV)",
    "src/engine/io": "7 pages (files)",
    "host": "runs 1-8 through the library",
    "host/desossa-batch": "runs 5-7 without a window",
}

# The project's own targets: those defined in a CMakeLists.txt under src/ or host/, less the
# test-only ones (desossa_<area>_private: seams only tests and benches link).
folder = {}
defines = re.compile(r"add_(?:library|executable)\(\s*([A-Za-z0-9_.+-]+)")
for lists in sorted(pathlib.Path(".").glob("src/**/CMakeLists.txt")) + sorted(
        pathlib.Path(".").glob("host/**/CMakeLists.txt")):
    for name in defines.findall(lists.read_text()):
        if not name.endswith("_private"):
            folder[name] = lists.parent.as_posix()

text = pathlib.Path(source).read_text()
label = {n: l for n, l in re.findall(r'"(node\d+)" \[ label = "([^"]+)"', text)}
shape = {n: s for n, s in re.findall(r'"(node\d+)" \[ label = "[^"]+", shape = (\w+)', text)}
edges = set()
for a, b in re.findall(r'"(node\d+)" -> "(node\d+)"', text):
    if label[a] in folder and label[b] in folder:
        edges.add((label[a], label[b]))
nodes = sorted({n for e in edges for n in e} | {label[n] for n in label if label[n] in folder})
shared = {label[n] for n in label if shape.get(n) == "doubleoctagon" and label[n] in folder}

missing = sorted(set(STEPS) - set(folder.values()))
if missing:
    sys.exit("architecture-graph: no target in " + ", ".join(missing) + "; update STEPS")

# Transitive reduction: keep a->b only when no other path leads from a to b.
succ = {n: {b for a, b in edges if a == n} for n in nodes}
def reaches(a, b, skip):
    seen, todo = set(), [c for c in succ[a] if (a, c) != skip]
    while todo:
        c = todo.pop()
        if c == b:
            return True
        if c not in seen:
            seen.add(c)
            todo.extend(succ[c])
    return False
kept = sorted(e for e in edges if not reaches(e[0], e[1], e))

# A folder's steps go on its topmost target (the one no other target of the folder uses).
inner = {b for a, b in edges if folder[a] == folder[b]}

def node_line(name):
    where = folder[name]
    lines = [where, name]
    step = STEPS.get(where)
    if step and name not in inner:
        lines.append(step)
    colour = "#fff2cc" if step else "#ffffff"
    form = "box3d" if name in shared else "box"
    style = "filled,bold" if name.startswith("desossa-") or name in shared else "filled"
    return '  "%s" [label="%s", shape=%s, style="%s", fillcolor="%s"];' % (
        name, "\\n".join(lines), form, style, colour)

out = ["digraph areas {",
       '  graph [rankdir=TB, fontname="Liberation Sans", fontsize=11, nodesep=0.25, ranksep=0.45,',
       '         label="Arrows: link dependencies from the build (implied ones left out); '
       'dashed: loaded at run time.\\nNumbers: the steps of a run in docs/architecture.md; '
       'shaded: folders the run passes through.", labelloc=b];',
       '  node [fontname="Liberation Sans", fontsize=10, margin="0.12,0.04"];',
       '  edge [color="#555555", arrowsize=0.7];']
out += [node_line(n) for n in nodes]
for a, b in kept:
    # The only target that depends on the shared library is a program that dlopens it: the
    # build lists it so that the library is built first.
    extra = ' [style=dashed, label=" dlopen", fontname="Liberation Sans", fontsize=9]' \
        if b in shared else ""
    out.append('  "%s" -> "%s"%s;' % (a, b, extra))
out.append("}")
pathlib.Path(target).write_text("\n".join(out) + "\n")
PY

dot -Tsvg "$work/areas.dot" -o "$out"
echo "wrote $out"
