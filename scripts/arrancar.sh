#!/usr/bin/env bash
# Instala lo que falte, compila y arranca el Programador Quorel.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/dependencias.sh
# Carpeta propia: las pruebas compilan en build (Debug) y no se pisan.
cmake -S . -B build-programa -DCMAKE_BUILD_TYPE=Release -DQUOREL_PRUEBAS=OFF >/dev/null
cmake --build build-programa -j"$(nproc)"
exec ./build-programa/programador-quorel "$@"
