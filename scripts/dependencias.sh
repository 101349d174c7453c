#!/usr/bin/env bash
# Instala con apt lo que falte para compilar y probar. Solo pide permisos
# (sudo) cuando de verdad falta algo.
set -euo pipefail
# qt6-translations-l10n: los botones y menús propios de Qt en castellano (Sí, No, Aceptar...).
# qtkeychain-qt6-dev y libsecret-1-dev: la clave en el almacén del escritorio.
# dbus-daemon y gnome-keyring: las pruebas arrancan un almacén de verdad.
# libqt6sql6-sqlite: el controlador SQLite de Qt, donde vive el historial.
# postgresql-15, postgresql-common y libqt6sql6-psql: el historial de toda la empresa
# (el controlador de Qt, y un servidor de usar y tirar para sus pruebas, pg_virtualenv).
# ccache: las compilaciones Debug, Release, con sanitizadores y de fuzzing se reaprovechan.
PAQUETES=(build-essential cmake ccache pkg-config qt6-base-dev qt6-base-dev-tools qt6-svg-dev libsodium-dev
          qtkeychain-qt6-dev libsecret-1-dev libqt6sql6-sqlite libgl1-mesa-dev libxkbcommon-dev iproute2 clang libclang-rt-14-dev clang-format git
          dbus-daemon gnome-keyring postgresql-15 postgresql-common libqt6sql6-psql
          qt6-translations-l10n dpkg-dev file desktop-file-utils lintian appstream shared-mime-info groff-base bash-completion)
faltan=()
for p in "${PAQUETES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltan+=("$p")
done
if ((${#faltan[@]})); then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Instalando: ${faltan[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${faltan[@]}"
fi
