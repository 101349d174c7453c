#!/usr/bin/env bash
# Instala lo que falte, compila y corre todas las pruebas.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/dependencias.sh
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j2
