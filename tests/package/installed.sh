#!/usr/bin/env bash
# Builds the Debian packages from a build tree, unpacks them into a scratch root and uses what
# was installed there, with nothing of the build or source tree on any path:
#   - the library: SONAME, the four exports, no run path, no file naming the trees;
#   - the control data: Multi-Arch, Source, Homepage, the ldconfig trigger without maintainer
#     scripts, the symbols file matching the library and packaging/libdesossa1.symbols, the
#     changelog as Debian's tools read it;
#   - lintian -I --pedantic: no tag but those the packages override, each with its reason;
#   - hardening: hardening-check on the library and both programs, no .comment section;
#   - the demo cluster started with the installed cluster script, the installed desossa-batch
#     writing the report to a PDF from another folder, desossa-host finding the library;
#   - the example host compiled against the installed header through pkg-config, loading the
#     installed libdesossa.so.1: connect, set the company, release, unload; and built once
#     more through find_package(desossa);
#   - a host in C built with the installed C shim, whose failing calls come back as codes and
#     messages;
#   - desossa-demo's prerm naming the running demo cluster and the command that stops it.
# The dynamic loader's log shows which objects each program loaded.
#   installed.sh --build DIR --source DIR --work DIR --cpack CPACK --cxx CXX --cc CC
#                --libdir LIBDIR --version VERSION --revision REVISION
set -euo pipefail

while [ $# -gt 0 ]; do
    case "$1" in
        --build) build=$2 ;;
        --source) source=$2 ;;
        --work) work=$2 ;;
        --cpack) cpack=$2 ;;
        --cxx) cxx=$2 ;;
        --cc) cc=$2 ;;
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

step "control data"
debs=("$work"/packages/*.deb)
runtime_deb="$work/packages/libdesossa1_${version}_$arch.deb"
field() { dpkg-deb -f "$work/packages/$1.deb" "$2"; }
for package in "libdesossa1_${version}_$arch" "libdesossa-dev_${version}_$arch"; do
    [ "$(field "$package" Multi-Arch)" = same ] || fail "$package: Multi-Arch is not same"
done
for deb in "${debs[@]}"; do
    [ "$(dpkg-deb -f "$deb" Source)" = desossa ] || fail "$deb: no Source field"
    [ -n "$(dpkg-deb -f "$deb" Homepage)" ] || fail "$deb: no Homepage field"
done
control="$work/control.libdesossa1"
dpkg-deb --control "$runtime_deb" "$control"
if [ -e "$control/postinst" ] || [ -e "$control/postrm" ]; then
    fail "libdesossa1 has maintainer scripts: the ldconfig trigger is enough"
fi
grep -qx "activate-noawait ldconfig" "$control/triggers" || fail "libdesossa1: no ldconfig trigger"
diff -u "$source/packaging/libdesossa1.symbols" "$control/symbols" \
    || fail "libdesossa1's symbols file is not packaging/libdesossa1.symbols"
for package in libdesossa1 libdesossa-dev desossa-tools desossa-demo; do
    changelog=$(gzip -dc "$root/usr/share/doc/$package/changelog.gz" \
                | dpkg-parsechangelog -l- --show-field Version)
    [ "$changelog" = "$version" ] || fail "$package: the changelog's version is $changelog"
done

step "lintian -I --pedantic"
# Every tag fails but an overridden one; each override says why on the line above it.
status=0
lintian -I --pedantic --fail-on error,warning,info,pedantic "${debs[@]}" >"$work/lintian.log" 2>&1 \
    || status=$?
grep -v "running with root privileges" "$work/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian reports the tags above"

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
# The installed docs are for the installed system: no source-tree scripts or build folders.
if grep -rlE 'scripts/[a-z-]+\.sh|build/(<preset>|dev|release|asan)' "$root/usr/share/doc"; then
    fail "installed docs send the reader to the source tree"
fi

step "symbols of the installed library"
# The installed library against its package's symbols file: any export added or lost fails.
dpkg-gensymbols -c4 -plibdesossa1 -v"$version" -P"$root" -e"$(readlink -f "$lib/libdesossa.so.1")" \
    -I"$control/symbols" -O"$work/symbols.out"

step "hardening"
for binary in "$lib/libdesossa.so.1" "$root/usr/bin/desossa-host" "$root/usr/bin/desossa-batch"; do
    # Debian 12's dpkg-buildflags has no control-flow protection: not asked.
    hardening-check --nocfprotection "$binary"
    if readelf -S "$binary" | grep -qF .comment; then
        fail "$binary keeps the compiler's .comment section"
    fi
done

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

step "a host in C through the installed shim"
shim=$("${pc[@]}" --variable=c_shim desossa)
[ -f "$shim" ] || shim="$root$shim"
[ -f "$shim" ] || fail "no C shim at $shim"
# shellcheck disable=SC2086
"${clean_env[@]}" "$cxx" -std=c++17 -Wall -Wextra -Werror $cflags -c "$shim" -o "$work/desossa_c.o"
# shellcheck disable=SC2086
"${clean_env[@]}" "$cc" -std=c11 -Wall -Wextra -Werror $cflags -c "$source/tests/host/c_shim_host.c" \
    -o "$work/c_shim_host.o"
"${clean_env[@]}" "$cxx" "$work/c_shim_host.o" "$work/desossa_c.o" -ldl -lm -o "$work/c_shim_host"
run c-host env LD_LIBRARY_PATH="$lib" "$work/c_shim_host" "$lib/libdesossa.so.1" \
    "$cluster/connection.txt" | tee "$work/c-host.out"
grep -qx "c_shim_host: released" "$work/c-host.out" || fail "the C host did not come through"

step "removing desossa-demo names the running cluster"
dpkg-deb --control "$work/packages/desossa-demo_${version}_all.deb" "$work/control.demo"
cluster_dir=$(cd "$cluster" && pwd -P)
sh "$work/control.demo/prerm" remove | tee "$work/prerm.out"
grep -qF "o cluster de demonstração em $cluster_dir continua em execução" "$work/prerm.out" \
    || fail "the prerm did not name $cluster_dir"
stop_command=$(grep -F -- "-D $cluster_dir/data -m fast stop" "$work/prerm.out") \
    || fail "the prerm did not say how to stop $cluster_dir"
sh "$work/control.demo/prerm" upgrade "$version" | { ! grep .; } || fail "the prerm spoke on upgrade"
if [ "$(id -u)" -eq 0 ]; then  # the command it prints, as given (runuser needs root)
    $stop_command >/dev/null
    ! sh "$work/control.demo/prerm" remove | grep -qF "$cluster_dir" || fail "the cluster still runs"
fi

"${clean_env[@]}" bash "$root/usr/share/desossa/db/cluster.sh" remove "$cluster"
echo "installed packages: all good"
