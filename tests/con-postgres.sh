#!/bin/sh
# Corre una prueba dentro de un clúster PostgreSQL de usar y tirar
# (pg_virtualenv, del paquete postgresql-common): escucha solo en loopback y
# se borra al terminar. Sin pg_virtualenv la prueba se salta (código 77) y lo
# dice; scripts/dependencias.sh lo instala.
if ! command -v pg_virtualenv >/dev/null 2>&1; then
  echo "Sin pg_virtualenv (paquetes postgresql-15 y postgresql-common): se salta la prueba del historial de la empresa."
  exit 77
fi
exec pg_virtualenv "$@"
