#!/usr/bin/env bash
# Construye el paquete Debian desde una compilación Release (en build-paquete,
# o en la carpeta que se indique) y revisa lo que lleva: que no falte ni sobre
# ningún archivo, los campos de control y los guiones, la entrada de menú, el
# tipo de archivo .qrl, los iconos, los manuales, el completado de quorel, y
# que los programas del paquete contesten sin pantalla. No instala nada.
set -euo pipefail
cd "$(dirname "$0")/.."
CARPETA="${1:-build-paquete}"
# La versión sale de project(VERSION), como en los programas y los manuales.
VERSION="$(sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
TIPO=application/x-quorel-configuracion
ID=com.quorel.ProgramadorQuorel
CON_VERSION=(programador-quorel quorel placa-simulada)

# Con los indicadores de Debian y todo el endurecimiento (protección de pila,
# _FORTIFY_SOURCE, RELRO completo, PIE): los programas leen tramas de la red.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# La fecha de todo lo que lleva el paquete es la del último commit: dos
# compilaciones del mismo commit dan el mismo .deb.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git rev-parse --git-dir >/dev/null 2>&1; then
  SOURCE_DATE_EPOCH="$(git log -1 --format=%ct)"
  export SOURCE_DATE_EPOCH
fi
lanzador=()
command -v ccache >/dev/null && lanzador=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
construye() {
  local carpeta="$1"
  cmake -S . -B "$carpeta" -DCMAKE_BUILD_TYPE=Release -DQUOREL_PRUEBAS=OFF "${lanzador[@]}" \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
  cmake --build "$carpeta" -j"$(nproc)" >&2
  rm -rf "$carpeta/paquetes"
  cpack --config "$carpeta/CPackConfig.cmake" -G DEB -B "$carpeta/paquetes" >/dev/null
  ls "$carpeta"/paquetes/programador-quorel_*.deb
}
deb="$(construye "$CARPETA")"
echo "Paquete: $deb"

problemas=0
mal() {
  echo "  MAL: $*" >&2
  problemas=$((problemas + 1))
}
trabajo="$(mktemp -d)"
trap 'rm -rf "$trabajo"' EXIT

# --- Archivos: exactamente los que instalan las reglas.
esperados=(
  usr/bin/programador-quorel usr/bin/quorel usr/bin/placa-simulada
  "usr/share/applications/$ID.desktop" "usr/share/metainfo/$ID.metainfo.xml"
  usr/share/doc/programador-quorel/copyright usr/share/doc/programador-quorel/changelog.gz
  usr/share/lintian/overrides/programador-quorel
  usr/share/icons/hicolor/scalable/mimetypes/application-x-quorel-configuracion.svg
  usr/share/mime/packages/programador-quorel.xml
  usr/share/icons/hicolor/scalable/apps/programador-quorel.svg
  usr/share/man/man1/programador-quorel.1.gz usr/share/man/man1/quorel.1.gz usr/share/man/man1/placa-simulada.1.gz
  usr/share/bash-completion/completions/quorel
)
LADOS=(16 22 24 32 48 64 128 256)
for lado in "${LADOS[@]}"; do
  esperados+=("usr/share/icons/hicolor/${lado}x${lado}/apps/programador-quorel.png"
              "usr/share/icons/hicolor/${lado}x${lado}/mimetypes/application-x-quorel-configuracion.png")
done
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort >"$trabajo/hay"
printf '%s\n' "${esperados[@]}" | sort >"$trabajo/esperados"
while read -r f; do mal "falta en el paquete: $f"; done < <(comm -13 "$trabajo/hay" "$trabajo/esperados")
while read -r f; do mal "sobra en el paquete: $f"; done < <(comm -23 "$trabajo/hay" "$trabajo/esperados")

# --- Campos de control.
campo() { dpkg-deb -f "$deb" "$1"; }
[ "$(campo Package)" = programador-quorel ] || mal "Package: $(campo Package)"
[ "$(campo Version)" = "$VERSION" ] || mal "Version: $(campo Version)"
[ "$(campo Architecture)" = "$(dpkg --print-architecture)" ] || mal "Architecture: $(campo Architecture)"
[ "$(campo Section)" = electronics ] || mal "Section: $(campo Section)"
[ -n "$(campo Maintainer)" ] || mal "sin Maintainer"
# Calculadas con dpkg-shlibdeps: todas las bibliotecas que enlazan los programas.
depende="$(campo Depends)"
for d in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6sql6 libsodium23; do
  [[ "$depende" == *"$d "* || "$depende" == *"$d," || "$depende" == *"$d" ]] || mal "Depends sin $d: $depende"
done
[[ "$depende" == *"("*")"* ]] || mal "Depends sin versiones (¿dpkg-shlibdeps no corrió?): $depende"
# El controlador SQLite de Qt es un complemento que se carga en ejecución:
# dpkg-shlibdeps no lo ve, y sin él no hay historial.
[[ "$depende" == *"libqt6sql6-sqlite"* ]] || mal "Depends sin libqt6sql6-sqlite: $depende"
[[ "$(campo Recommends)" == *fonts-dejavu-core* ]] || mal "Recommends: $(campo Recommends)"
descripcion="$(campo Description)"
[[ "$(head -n1 <<<"$descripcion")" == "programa las placas comunicadoras IP de alarma Quorel" ]] ||
  mal "resumen de Description: $(head -n1 <<<"$descripcion")"
[[ "$descripcion" == *"placa-simulada, una placa simulada"* ]] || mal "Description sin la descripción larga"

[[ "$(campo Recommends)" == *qt6-translations-l10n* ]] || mal "Recommends sin qt6-translations-l10n: $(campo Recommends)"

# --- Sin guiones: los disparadores de Debian refrescan menús, tipos, iconos y
# manuales, y al quitar el paquete no queda nada (ni el estado rc).
mkdir "$trabajo/control"
dpkg-deb -e "$deb" "$trabajo/control"
for guion in preinst postinst prerm postrm; do
  [ ! -e "$trabajo/control/$guion" ] || mal "el paquete lleva $guion"
done

# --- Contenido.
raiz="$trabajo/raiz"
dpkg-deb -x "$deb" "$raiz"
datos="$raiz/usr/share"
escritorio="$datos/applications/$ID.desktop"
desktop-file-validate "$escritorio" || mal "desktop-file-validate rechaza la entrada de menú"
grep -qx "MimeType=$TIPO;" "$escritorio" || mal "la entrada de menú no declara $TIPO"
grep -qx 'Exec=programador-quorel %f' "$escritorio" || mal "Exec no recibe el archivo"
# El tipo de archivo y su unión con la entrada de menú, como los ve el escritorio.
update-mime-database "$datos/mime" >/dev/null 2>&1
grep -qx "$TIPO:\*.qrl" "$datos/mime/globs" || mal "*.qrl no es $TIPO"
update-desktop-database "$datos/applications"
grep -qx "$TIPO=$ID.desktop;" "$datos/applications/mimeinfo.cache" ||
  mal "un .qrl no se abre con $ID.desktop"
appstreamcli validate --no-net --pedantic "$datos/metainfo/$ID.metainfo.xml" >"$trabajo/appstream" 2>&1 ||
  mal "appstreamcli rechaza la ficha AppStream: $(cat "$trabajo/appstream")"
for lado in "${LADOS[@]}"; do
  file -b "$datos/icons/hicolor/${lado}x${lado}/apps/programador-quorel.png" | grep -q "^PNG image data, $lado x $lado," ||
    mal "el PNG de $lado px no es un PNG de $lado x $lado"
done
file -b "$datos/icons/hicolor/scalable/apps/programador-quorel.svg" | grep -q '^SVG' || mal "el icono escalable no es SVG"

# Los programas del paquete, sin pantalla: ni la ayuda ni la versión la necesitan.
sin_pantalla() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$raiz/usr/bin/$1" "${@:2}"; }
for programa in programador-quorel quorel placa-simulada; do
  sin_pantalla "$programa" --help >"$trabajo/ayuda-$programa" 2>&1 || mal "$programa --help falla"
done
for programa in "${CON_VERSION[@]}"; do
  salida="$(sin_pantalla "$programa" --version 2>&1)" || mal "$programa --version falla"
  # Como en los programas GNU: el nombre primero y la versión lo último de la primera línea.
  [[ "$(head -n1 <<<"$salida")" == "$programa "*" $VERSION" ]] || mal "$programa --version dice: $salida"
done
for programa in programador-quorel quorel placa-simulada; do
  # Columnas en caracteres, no en bytes: la ayuda está en UTF-8 (y un bash
  # nuevo toma el idioma del entorno al arrancar).
  anchas="$(LC_ALL=C.UTF-8 bash -c 'while IFS= read -r l; do ((${#l} <= 80)) || printf "%s\n" "${#l} columnas: $l"; done' \
    <"$trabajo/ayuda-$programa")"
  [ -z "$anchas" ] || mal "$programa --help, líneas de más de 80 columnas: $anchas"
  # Un error de uso sale igual en los tres, también sin pantalla.
  codigo=0
  sin_pantalla "$programa" --opcion-que-no-existe >/dev/null 2>&1 || codigo=$?
  [ "$codigo" = 1 ] || mal "$programa --opcion-que-no-existe sale con $codigo, no con 1 (error de uso)"
done

# Manuales: groff sin avisos, y cada opción que la ayuda enseña, documentada.
for programa in programador-quorel quorel placa-simulada; do
  pagina="$datos/man/man1/$programa.1.gz"
  avisos="$(zcat "$pagina" | groff -man -Tutf8 -K utf8 -ww -z 2>&1)"
  [ -z "$avisos" ] || mal "$programa.1: $avisos"
  zcat "$pagina" | sed 's/\\-/-/g' >"$trabajo/man-$programa"
  for opcion in $(grep -oE -- '--[a-z][a-z0-9-]*' "$trabajo/ayuda-$programa" | sort -u); do
    grep -qE -- "$opcion([^a-z0-9-]|\$)" "$trabajo/man-$programa" || mal "$programa.1 no documenta $opcion"
  done
done

# Completado de quorel, cargado como lo carga bash-completion si está.
completa() {
  bash --norc --noprofile -c '
    [ -r /usr/share/bash-completion/bash_completion ] && . /usr/share/bash-completion/bash_completion
    . "$1"
    # bash parte las palabras por los blancos y también por ":" y "=".
    COMP_LINE=$2
    COMP_POINT=${#COMP_LINE}
    read -ra COMP_WORDS < <(sed "s/[:=]/ & /g" <<<"$COMP_LINE")
    [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _quorel quorel "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}" | sort | xargs' _ "$completado" "$1" 2>/dev/null
}
completado="$datos/bash-completion/completions/quorel"
[ -f "$completado" ] || completado=/dev/null
mkdir "$trabajo/carpeta" "$trabajo/carpeta/sub"
touch "$trabajo/carpeta/a.qrl" "$trabajo/carpeta/b.csv" "$trabajo/carpeta/c.txt"
ordenes='buscar comparar exportar fabrica historial leer lote programar wifi'
while IFS='|' read -r linea esperado; do
  obtenido="$(cd "$trabajo/carpeta" && completa "$linea")"
  [ "$obtenido" = "$esperado" ] || mal "completado de «$linea»: «$obtenido», no «$esperado»"
done <<EOF2
quorel |$ordenes
quorel wi|wifi
quorel --mac 00:1A:2B:3C:4D:5E |$ordenes
quorel --espera=5 |$ordenes
quorel --espera |
quorel wifi |escanear probar
quorel wifi probar |1 2
quorel leer |a.qrl sub
quorel --directo programar |a.qrl sub
quorel comparar |a.qrl sub
quorel lote |b.csv sub
quorel buscar --js|--json
quorel historial --c|--central --codigo --csv
quorel exportar a.qrl |a.qrl sub
quorel programar a.qrl --frase-archivo |a.qrl b.csv c.txt sub
quorel historial --desde |
EOF2
opciones_completadas=" $(completa 'quorel --') "
for opcion in $(grep -oE -- '--[a-z][a-z0-9-]*' "$trabajo/ayuda-quorel" | sort -u); do
  [[ "$opciones_completadas" == *" $opcion "* ]] || mal "el completado no ofrece $opcion"
done

# --- Endurecimiento: RELRO completo (BIND_NOW), PIE y funciones protegidas.
for programa in programador-quorel quorel placa-simulada; do
  binario="$raiz/usr/bin/$programa"
  # La salida entera a una variable: grep -q cerraría la tubería antes de tiempo.
  cabeceras="$(readelf -hlW "$binario")"
  dinamica="$(readelf -dW "$binario")"
  simbolos="$(readelf -W --dyn-syms "$binario")"
  grep -q GNU_RELRO <<<"$cabeceras" || mal "$programa sin RELRO"
  grep -qE 'BIND_NOW|FLAGS_1.*NOW' <<<"$dinamica" || mal "$programa sin BIND_NOW (RELRO parcial)"
  grep -q 'DYN' <<<"$cabeceras" || mal "$programa no es PIE"
  grep -q '__stack_chk_fail' <<<"$simbolos" || mal "$programa sin protección de pila"
done
# _FORTIFY_SOURCE no deja rastro en el programa cuando ninguna llamada tiene un
# tamaño conocido al compilar: se mira que todo se compiló con él.
sin_fortify="$(grep -c '"command"' "$CARPETA/compile_commands.json")"
con_fortify="$(grep -c '_FORTIFY_SOURCE=[23]' "$CARPETA/compile_commands.json")"
[ "$sin_fortify" = "$con_fortify" ] || mal "solo $con_fortify de $sin_fortify archivos se compilaron con _FORTIFY_SOURCE"

# --- lintian, con las excepciones explicadas en datos/paquete/lintian-overrides.
if command -v lintian >/dev/null; then
  lintian --pedantic --display-info "$deb" >"$trabajo/lintian" 2>&1 || true
  if grep -qE '^[EW]: ' "$trabajo/lintian"; then
    mal "lintian: $(grep -E '^[EW]: ' "$trabajo/lintian")"
  fi
  grep -E '^[IP]: ' "$trabajo/lintian" | sed 's/^/  lintian (nota): /' || true
else
  mal "falta lintian (scripts/dependencias.sh lo instala)"
fi

# --- Reproducible: otra compilación del mismo commit, en otra carpeta, da el
# mismo .deb byte a byte. (Con ccache, lo que no cambia con la carpeta sale de
# la caché; lo que dependa de la ruta o de la hora se vuelve a compilar y se ve.)
if [ "${QUOREL_SIN_REPRODUCIBLE:-0}" != 1 ]; then
  otro="$(construye "$CARPETA-otra")"
  if ! cmp -s "$deb" "$otro"; then
    mal "dos compilaciones del mismo commit dan paquetes distintos: $deb $otro"
    dpkg-deb -c "$deb" >"$trabajo/c1"
    dpkg-deb -c "$otro" >"$trabajo/c2"
    diff "$trabajo/c1" "$trabajo/c2" | head -n 20 >&2 || true
  fi
fi

if ((problemas)); then
  echo "Paquete: $problemas problema(s)" >&2
  exit 1
fi
echo "Paquete: bien ($(dpkg-deb -f "$deb" Installed-Size) KiB instalado)"
