#!/usr/bin/env bash
# Instala lo que falte, compila y corre todas las pruebas:
#   1. el formato del código (clang-format);
#   2. la batería completa (Debug, los avisos del compilador son errores; la
#      compilación misma revisa el orden de las capas);
#   3. el paquete Debian, construido y revisado (Release, build-paquete);
#   4. la misma batería con AddressSanitizer y UndefinedBehaviorSanitizer;
#   5. una pasada corta de cada objetivo de fuzzing (libFuzzer, clang).
# QUOREL_SOLO_PRUEBAS=1 hace solo los pasos 1 y 2; QUOREL_FUZZ_SEGUNDOS cambia
# la duración de cada objetivo (20 s por omisión).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/dependencias.sh
export QT_QPA_PLATFORM=offscreen
NUCLEOS="$(nproc)"
# Cada carpeta de compilación pasa por ccache; con la raíz del clon como base,
# otro clon de la misma versión aprovecha lo ya compilado.
LANZADOR=()
if command -v ccache >/dev/null; then
  LANZADOR=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi

echo "== Formato =="
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
echo "Formato: sin diferencias"

# Las pruebas nunca tocan la casa de quien las corre: cada una tiene la suya
# (tests/CMakeLists.txt), y la batería corre con una casa vacía que tiene que
# seguir vacía; lo que aparezca en ella lo habría escrito en la de verdad.
corre_pruebas() {
  local casa
  casa="$(mktemp -d)"
  env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME HOME="$casa" \
    ctest --test-dir "$1" --output-on-failure -j2
  if [ -n "$(ls -A "$casa")" ]; then
    echo "Las pruebas escribieron en la casa del usuario:" >&2
    find "$casa" | head -n 20 >&2
    rm -rf "$casa"
    exit 1
  fi
  rmdir "$casa"
}

echo "== Pruebas =="
cmake -S . -B build -DCMAKE_BUILD_TYPE=Debug -DQUOREL_WERROR=ON "${LANZADOR[@]}" >/dev/null
cmake --build build -j"$NUCLEOS"
corre_pruebas build

if [ "${QUOREL_SOLO_PRUEBAS:-0}" = "1" ]; then
  exit 0
fi

echo "== Paquete Debian =="
bash scripts/revisar_paquete.sh build-paquete

echo "== Pruebas con AddressSanitizer y UndefinedBehaviorSanitizer =="
cmake -S . -B build-san -DCMAKE_BUILD_TYPE=Debug -DQUOREL_SANITIZE=ON "${LANZADOR[@]}" >/dev/null
cmake --build build-san -j"$NUCLEOS"
export ASAN_OPTIONS="abort_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
corre_pruebas build-san

echo "== Fuzzing =="
cmake -S . -B build-fuzz -DQUOREL_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo "${LANZADOR[@]}" >/dev/null
cmake --build build-fuzz -j"$NUCLEOS"
SEGUNDOS="${QUOREL_FUZZ_SEGUNDOS:-20}"
# El motor que recorren las acciones crea sus carpetas en la casa: una de usar y tirar.
casaFuzz="$(mktemp -d)"
trap 'rm -rf "$casaFuzz"' EXIT
export HOME="$casaFuzz"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
for objetivo in build-fuzz/fuzz/fuzz_*; do
  [ -f "$objetivo" ] && [ -x "$objetivo" ] || continue
  nombre="$(basename "$objetivo")"
  nombre="${nombre#fuzz_}"
  corpus="$(mktemp -d)"
  cp -r "fuzz/corpus/$nombre/." "$corpus/" 2>/dev/null || true
  # Los casos que alguna vez rompieron algo se repasan siempre.
  if [ -d "fuzz/regresiones/$nombre" ]; then
    "$objetivo" -runs=0 "fuzz/regresiones/$nombre"/* >/dev/null 2>&1 || { echo "Regresión en $nombre"; exit 1; }
  fi
  echo "-- $nombre (${SEGUNDOS} s)"
  "$objetivo" -max_total_time="$SEGUNDOS" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
      -artifact_prefix="$corpus/" "$corpus" 2>&1 | tail -n 1
  rm -rf "$corpus"
done
echo "Fuzzing: sin fallos"
