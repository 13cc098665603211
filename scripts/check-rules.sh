#!/usr/bin/env bash
# As regras da casa que uma máquina confere (CONTRIBUTING.md), antes de compilar: formatação,
# nenhum include relativo para cima e a grafia dos nomes (clang-tidy, só
# readability-identifier-naming, sobre os comandos de compilação do preset "rules"; os nomes do
# módulo original ficam em scripts/kept-names.txt). Roda de um clone novo: configura o que
# precisa. Sai com 1 e diz o que mudar quando alguma regra falha.
#
#   bash scripts/check-rules.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
falhas=()

echo "check-rules: formatação (clang-format)"
if ! git ls-files -z '*.c' '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror; then
  falhas+=("formatação: aplique clang-format -i aos arquivos acima")
fi

echo "check-rules: includes relativos para cima"
if git grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]*\.\./' -- \
     '*.c' '*.cpp' '*.h'; then
  falhas+=("include com \"../\": inclua pelo caminho da área (\"engine/core/X.h\") e declare a dependência no CMakeLists.txt")
fi

echo "check-rules: grafia dos nomes (clang-tidy)"
build=build/rules
cmake --preset rules >/dev/null
saida=$build/check-rules
mkdir -p "$saida"
# Só as unidades do projeto; os .cpp gerados (moc, rcc) ficam na pasta de build e não entram.
status=0
run-clang-tidy -quiet -p "$build" -j"$(nproc)" "^$root/(src|host|tests|bench)/" \
  >"$saida/clang-tidy.txt" 2>&1 || status=$?

nomes=0
python3 - "$root" "$saida/clang-tidy.txt" scripts/kept-names.txt "$status" >"$saida/nomes.txt" <<'PY' || nomes=$?
import os, re, sys

root, log, kept_file, status = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
kept = set()
for line in open(kept_file, encoding="utf-8"):
    line = line.split("#", 1)[0].strip()
    if line:
        kept.add(line)

# run-clang-tidy asks clang-tidy for colours whatever the output is.
colour = re.compile(r"\x1b\[[0-9;]*m")
finding = re.compile(r"^(/[^:]+):(\d+):(\d+): (warning|error): (.*?)(?: \[([\w.-]+)\])?$")
name = re.compile(r"invalid case style for (.+) '([^']+)'$")
found, errors, used = set(), [], set()
for line in open(log, encoding="utf-8", errors="replace"):
    line = colour.sub("", line.rstrip("\n"))
    m = finding.match(line)
    if not m:
        # A finding with a place that this script cannot read must not pass unseen.
        if line.startswith("/") and "[readability-identifier-naming]" in line:
            errors.append("linha do clang-tidy não reconhecida: " + line)
        continue
    path, row, col, level, text, check = m.groups()
    # Headers come through the build tree's area-include links: name them by their source.
    where = os.path.relpath(os.path.realpath(path), root)
    if where.startswith(".."):
        continue
    if level == "error":
        errors.append("%s:%s:%s: %s" % (where, row, col, text))
        continue
    n = name.match(text)
    if check != "readability-identifier-naming" or not n:
        continue
    if n.group(2) in kept:
        used.add(n.group(2))
        continue
    found.add((where, int(row), int(col), n.group(1), n.group(2)))

for e in sorted(set(errors)):
    print("erro de compilação: " + e)
for where, row, col, kind, ident in sorted(found):
    print("%s:%d:%d: %s '%s'" % (where, row, col, kind, ident))
for ident in sorted(kept - used):
    print("aviso: %s, de scripts/kept-names.txt, não aparece mais: tire-o da lista" % ident,
          file=sys.stderr)
if errors or (status != 0 and not found):
    sys.exit(2)
sys.exit(1 if found else 0)
PY
if [ "$nomes" -ne 0 ]; then
  cat "$saida/nomes.txt"
  if [ "$nomes" -eq 2 ]; then
    falhas+=("clang-tidy não leu todas as unidades (erros acima; saída inteira em $saida/clang-tidy.txt)")
  else
    falhas+=("nomes fora da grafia da tabela \"Names\" do CONTRIBUTING.md: renomeie o que foi acrescentado; um nome do módulo original vai em scripts/kept-names.txt")
  fi
fi

if [ ${#falhas[@]} -ne 0 ]; then
  for f in "${falhas[@]}"; do echo "check-rules: FALHOU: $f" >&2; done
  exit 1
fi
echo "check-rules: tudo conforme"
