#!/usr/bin/env bash
# Instala lo que falte, compila y arranca el Programador Quorel.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/dependencias.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"
exec ./build/programador-quorel "$@"
