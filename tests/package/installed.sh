#!/usr/bin/env bash
# Builds the Debian packages from a build tree, unpacks them into a scratch root and uses what
# was installed there, with nothing of the build or source tree on any path:
#   - the library: SONAME, the four exports, no run path, no file naming the trees;
#   - lintian: no error;
#   - the demo cluster started with the installed cluster script, the installed desossa-batch
#     writing the report to a PDF from another folder, desossa-host finding the library;
#   - the example host compiled against the installed header through pkg-config, loading the
#     installed libdesossa.so.1: connect, set the company, release, unload; and built once
#     more through find_package(desossa).
# The dynamic loader's log shows which objects each program loaded.
#   installed.sh --build DIR --source DIR --work DIR --cpack CPACK --cxx CXX --libdir LIBDIR
#                --version VERSION --revision REVISION
set -euo pipefail

while [ $# -gt 0 ]; do
    case "$1" in
        --build) build=$2 ;;
        --source) source=$2 ;;
        --work) work=$2 ;;
        --cpack) cpack=$2 ;;
        --cxx) cxx=$2 ;;
        --libdir) libdir=$2 ;;
        --version) version=$2 ;;
        --revision) revision=$2 ;;
        *) echo "installed.sh: unknown option $1" >&2; exit 2 ;;
    esac
    shift 2
done

fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }

rm -rf "$work"
mkdir -p "$work/elsewhere" "$work/home"
root="$work/root"
cluster="$work/cluster"
lib="$root/usr/$libdir"

# Programs run with an empty environment but for what a user's shell would give them.
clean_env=(env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8)

cleanup() {
    if [ -x "$root/usr/share/desossa/db/cluster.sh" ]; then
        "${clean_env[@]}" bash "$root/usr/share/desossa/db/cluster.sh" stop "$cluster" || true
    fi
}
trap cleanup EXIT

step "packages"
"$cpack" --config "$build/CPackConfig.cmake" -B "$work/packages" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log"; fail "cpack"; }
arch=$(dpkg --print-architecture)
for package in "libdesossa1_${version}_$arch" "libdesossa-dev_${version}_$arch" \
               "desossa-tools_${version}_$arch" "desossa-demo_${version}_all"; do
    deb="$work/packages/$package.deb"
    [ -f "$deb" ] || fail "$package.deb not built"
    dpkg-deb -x "$deb" "$root"
    echo "$package.deb: $(dpkg-deb -f "$deb" Depends)"
done

step "lintian"
lintian --fail-on error "$work"/packages/*.deb

step "library"
[ -f "$lib/libdesossa.so.1" ] || fail "no $lib/libdesossa.so.1"
[ "$(readlink "$lib/libdesossa.so")" = libdesossa.so.1 ] || fail "libdesossa.so is not a link to libdesossa.so.1"
# (No `| grep -q` here: grep leaving early would break the writer's pipe, a failure under
# pipefail.)
headers=$(objdump -p "$lib/libdesossa.so.1")
grep -Eq '^ +SONAME +libdesossa\.so\.1$' <<<"$headers" || fail "SONAME"
bash "$source/tests/module/check_exports.sh" "$lib/libdesossa.so.1"
while IFS= read -r -d '' file; do
    if readelf -h "$file" >/dev/null 2>&1; then
        dynamic=$(readelf -d "$file")
        ! grep -Eq 'RPATH|RUNPATH' <<<"$dynamic" || fail "$file has a run path"
    fi
done < <(find "$root" -type f -print0)
if grep -rlF -e "$source" -e "$build" "$root"; then
    fail "installed files name the source or build tree"
fi

step "demo cluster from the installed script"
"${clean_env[@]}" bash "$root/usr/share/desossa/db/cluster.sh" up "$cluster" --scale 1
run() {  # the loader's log of the run goes to $work/ld.<name>.<pid>
    local name=$1
    shift
    (cd "$work/elsewhere" && "${clean_env[@]}" DESOSSA_CONFIG="$cluster/desossa.conf" \
        LD_DEBUG=libs LD_DEBUG_OUTPUT="$work/ld.$name" "$@")
}
loaded_from() {  # the objects a run loaded: the system's or the scratch root's, none of the trees
    local name=$1
    sed -n 's/.*calling init: //p' "$work"/ld."$name".* | sort -u >"$work/loaded.$name"
    ! grep -vF "$root/" "$work/loaded.$name" | grep -F -e "$source" -e "$build" \
        || fail "$name loaded from the trees"
}

step "desossa-batch"
out=$(run batch-version "$root/usr/bin/desossa-batch" --version)
[ "$out" = "desossa-batch $version (revisão $revision)" ] || fail "--version printed: $out"
run batch "$root/usr/bin/desossa-batch" --connection "$cluster/connection.txt" -o r.pdf --quiet
pdftotext "$work/elsewhere/r.pdf" "$work/r.txt"
grep -q "Rastreabilidade - Síntese de Desossa" "$work/r.txt" || fail "the PDF holds no report"
loaded_from batch

step "desossa-host, finding the library beside its own folder"
out=$(run host-version "$root/usr/bin/desossa-host" --version)
[ "$out" = "desossa-host $version (revisão $revision)" ] || fail "--version printed: $out"
run tools-host "$root/usr/bin/desossa-host" --cluster "$cluster" --set-company 1 --no-report
loaded_from tools-host
grep -qxF "$lib/libdesossa.so.1" "$work/loaded.tools-host" \
    || fail "desossa-host did not load $lib/libdesossa.so.1"

step "example host against the installed header"
pc=(env PKG_CONFIG_LIBDIR="$lib/pkgconfig" PKG_CONFIG_SYSROOT_DIR="$root"
    PKG_CONFIG_ALLOW_SYSTEM_CFLAGS=1 pkg-config)
[ "$("${pc[@]}" --modversion desossa)" = "$version" ] || fail "pkg-config version"
cflags=$("${pc[@]}" --cflags desossa | sed "s/ *$//")
[ "$cflags" = "-I$root/usr/include" ] || fail "pkg-config --cflags: $cflags"
# shellcheck disable=SC2086
"${clean_env[@]}" "$cxx" -std=c++17 -Wall -Wextra -Werror $cflags \
    "$root/usr/share/doc/libdesossa-dev/examples/minimal_host.cpp" -o "$work/minimal_host"
run host env LD_LIBRARY_PATH="$lib" "$work/minimal_host" "$cluster/connection.txt" 1 \
    | tee "$work/host.out"
grep -q "módulo liberado" "$work/host.out" || fail "the host did not release the module"
loaded_from host
grep -qxF "$lib/libdesossa.so.1" "$work/loaded.host" || fail "the host did not load $lib/libdesossa.so.1"

step "find_package(desossa) from the installed CMake files"
mkdir -p "$work/cmake-host"
cat >"$work/cmake-host/CMakeLists.txt" <<END
cmake_minimum_required(VERSION 3.25)
project(cmake_host CXX)
find_package(desossa 1 REQUIRED)
if(NOT desossa_VERSION VERSION_EQUAL "$version")
  message(FATAL_ERROR "desossa \${desossa_VERSION}")
endif()
add_executable(minimal_host "$root/usr/share/doc/libdesossa-dev/examples/minimal_host.cpp")
target_link_libraries(minimal_host PRIVATE desossa::headers \${CMAKE_DL_LIBS})
END
cmake=$(command -v cmake)
{ "${clean_env[@]}" "$cmake" -S "$work/cmake-host" -B "$work/cmake-host/build" \
      -DCMAKE_PREFIX_PATH="$root/usr" -DCMAKE_CXX_COMPILER="$cxx" \
      && "${clean_env[@]}" "$cmake" --build "$work/cmake-host/build"; } >"$work/cmake-host.log" 2>&1 \
    || { cat "$work/cmake-host.log"; fail "find_package(desossa)"; }

"${clean_env[@]}" bash "$root/usr/share/desossa/db/cluster.sh" remove "$cluster"
echo "installed packages: all good"
