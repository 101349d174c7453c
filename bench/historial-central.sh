#!/usr/bin/env bash
# Banco del historial a escala (no forma parte de la CI): la base local y la
# de la empresa con un millón de operaciones de diez mil placas, en un clúster
# PostgreSQL de usar y tirar (pg_virtualenv, como tests/con-postgres.sh) que
# escucha solo en loopback y se borra al terminar.
#
#   bench/historial-central.sh            compila en Release en build-bench
#   BENCH_COMPILACION=build bench/...     usa otra carpeta ya configurada
#
# Rellenar tarda unos minutos en una máquina de dos núcleos.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v pg_virtualenv >/dev/null 2>&1; then
  echo "Sin pg_virtualenv (paquetes postgresql-15 y postgresql-common): scripts/dependencias.sh lo instala." >&2
  exit 1
fi

compilacion="${BENCH_COMPILACION:-build-bench}"
trabajos="${BENCH_TRABAJOS:-2}"
if [[ "$compilacion" == build-bench ]]; then
  echo "Compilando (Release, build-bench)..." >&2
  cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$compilacion" -j"$trabajos" --target bench-historial-central >/dev/null

banco="$(pwd)/$compilacion/bench/bench-historial-central"
echo "Máquina: $(nproc) núcleos; carga media al empezar $(cut -d' ' -f1-3 /proc/loadavg)"
# Dentro del clúster: una base propia y la cadena de conexión para el banco
# (el servidor, el usuario y la contraseña llegan en PGHOST, PGPORT, PGUSER y PGPASSWORD).
pg_virtualenv sh -c 'createdb quorel_banco && QUOREL_BANCO_CONEXION="dbname=quorel_banco" QT_QPA_PLATFORM=offscreen "$0"' "$banco"
echo "Carga media al terminar: $(cut -d' ' -f1-3 /proc/loadavg)"
