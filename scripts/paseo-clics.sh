#!/usr/bin/env bash
# Paseo a mano con el ratón por la ventana de verdad contra la placa simulada,
# en una pantalla virtual: para mirar qué hacen los clics y los dobles clics
# durante las secuencias. No lo corren ctest ni .ci/run.
#
#   scripts/paseo-clics.sh CARPETA arrancar [BUILD] [OPCIONES DE LA PLACA...]
#   scripts/paseo-clics.sh CARPETA clic X Y       # un clic (pantalla 1280x1024)
#   scripts/paseo-clics.sh CARPETA doble X Y      # un doble clic
#   scripts/paseo-clics.sh CARPETA tecla Escape   # una tecla (nombre de xdotool: alt+s, Return...)
#   scripts/paseo-clics.sh CARPETA teclea TEXTO   # texto en el campo con el foco
#   scripts/paseo-clics.sh CARPETA foto NOMBRE    # CARPETA/NOMBRE.png
#   scripts/paseo-clics.sh CARPETA vivo           # ¿contesta la ventana? (CPU de 1 s)
#   scripts/paseo-clics.sh CARPETA placa          # reinicia la placa (OPCIONES nuevas)
#   scripts/paseo-clics.sh CARPETA parar
#
# CARPETA (fuera del repositorio) guarda la casa propia del paseo, las fotos,
# lo que escribe la ventana (ventana.log, con todo el registro encendido) y la
# placa (placa.log: cada trama). La ventana y la placa usan puertos libres de
# 127.0.0.1; sin bus de sesión no hay llavero que pida una contraseña y robe
# el foco. La ventana queda en 0,0 con 1280x1000.
set -euo pipefail

uso()
{
    sed -n '5,14p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

[ $# -ge 2 ] || uso
CARPETA=$(realpath -m "$1")
ORDEN=$2
shift 2
ESTADO="$CARPETA/estado"

lee_estado()
{
    [ -f "$ESTADO" ] || {
        echo "paseo-clics: $CARPETA no tiene un paseo arrancado" >&2
        exit 1
    }
    # shellcheck disable=SC1090
    . "$ESTADO"
    export DISPLAY
}

puerto_libre()
{
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

arranca_placa()
{
    # shellcheck disable=SC2086
    "$BUILD/placa-simulada" --modelo QRL-AIR2-D --mac 00:1A:2B:3C:4D:5E --serie 000123 --firmware 1.0.7 \
        --codigo 846203917 --directo --host 127.0.0.1 --puerto "$PUERTO" --estado "$CARPETA/placa.json" \
        --registro "$CARPETA/placa.log" "$@" >>"$CARPETA/placa.salida" 2>&1 &
    echo $!
}

arrancar()
{
    BUILD=$(realpath "${1:-build}")
    [ $# -gt 0 ] && shift
    mkdir -p "$CARPETA"/casa/{config,datos,cache} "$CARPETA/run"
    chmod 700 "$CARPETA/run"
    PUERTO=$(puerto_libre)
    PUERTO_UDP=$(puerto_libre)
    mkdir -p "$CARPETA/casa/config/Quorel"
    cat >"$CARPETA/casa/config/Quorel/ajustes.ini" <<EOF
[Red]
DireccionEscucha=127.0.0.1
PuertoTcp=$PUERTO
PuertoUdp=$PUERTO_UDP
DifusionGeneral=127.255.255.255
DifusionSubred=false
EOF
    local tuberia="$CARPETA/run/pantalla"
    rm -f "$tuberia"
    mkfifo "$tuberia"
    Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$tuberia" >"$CARPETA/xvfb.log" 2>&1 &
    local xvfb=$!
    local numero
    read -r numero <"$tuberia"
    rm -f "$tuberia"
    DISPLAY=":$numero"
    export DISPLAY HOME="$CARPETA/casa" XDG_CONFIG_HOME="$CARPETA/casa/config" XDG_DATA_HOME="$CARPETA/casa/datos" \
        XDG_CACHE_HOME="$CARPETA/casa/cache" XDG_RUNTIME_DIR="$CARPETA/run"
    unset DBUS_SESSION_BUS_ADDRESS
    openbox >"$CARPETA/openbox.log" 2>&1 &
    local wm=$!
    sleep 1
    # Con memoria compartida, Xvfb deja en negro los diálogos que se abren después.
    QT_QPA_PLATFORM=xcb QT_XCB_NO_MITSHM=1 QT_LOGGING_RULES="quorel.*=true" QT_ACCESSIBILITY=0 \
        QT_MESSAGE_PATTERN="%{time hh:mm:ss.zzz} %{if-category}%{category}: %{endif}%{message}" \
        "$BUILD/programador-quorel" >"$CARPETA/ventana.log" 2>&1 &
    local ventana=$!
    local id=""
    for _ in $(seq 50); do
        id=$(xdotool search --sync --onlyvisible --pid "$ventana" --name 'Programador' 2>/dev/null | head -1) && break
        sleep 0.2
    done
    [ -n "$id" ] || {
        echo "paseo-clics: la ventana no apareció (ver $CARPETA/ventana.log)" >&2
        kill "$ventana" "$wm" "$xvfb" 2>/dev/null
        exit 1
    }
    xdotool windowmove "$id" 0 0 windowsize "$id" 1280 1000
    cat >"$ESTADO" <<EOF
DISPLAY=$DISPLAY
BUILD=$BUILD
PUERTO=$PUERTO
XVFB=$xvfb
WM=$wm
VENTANA=$ventana
VENTANA_ID=$id
EOF
    echo "PLACA=$(arranca_placa "$@")" >>"$ESTADO"
    echo "DISPLAY=$DISPLAY  ventana $ventana  puerto $PUERTO  -> $CARPETA"
}

# shellcheck disable=SC2153 # VENTANA viene del estado del paseo
vivo()
{
    # Una ventana atascada en un bucle gasta toda la CPU y no atiende a X.
    local antes despues
    antes=$(awk '{print $14 + $15}' "/proc/$VENTANA/stat")
    sleep 1
    despues=$(awk '{print $14 + $15}' "/proc/$VENTANA/stat")
    echo "cpu: $((despues - antes)) tics en 1 s; título: $(timeout 5 xdotool getwindowname "$VENTANA_ID")"
}

# Sin compositor, la raíz de Xvfb muestra en negro los menús y los diálogos
# recién abiertos: cada ventana del programa que está por encima de la
# principal (y cada menú) se copia por separado y se pega encima, en su sitio.
# Copia de una ventana visible del programa y dónde pegarla.
capa()
{
    local w=$1 x y ancho alto
    xprop -id "$w" _NET_WM_PID 2>/dev/null | grep -q "= $VENTANA\$" || return 0
    xwininfo -id "$w" | grep -q 'Map State: IsViewable' || return 0
    read -r x y ancho alto < <(xwininfo -id "$w" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
        /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}')
    [ "$ancho" -gt 20 ] && [ "$alto" -gt 20 ] && [ "$ancho" -lt 1280 ] || return 0
    xwd -id "$w" -silent 2>/dev/null | convert xwd:- "$destino.$w.png" 2>/dev/null || return 0
    echo "$destino.$w.png -geometry +$x+$y -composite"
}

foto()
{
    local destino=$1 capas=() w encima=0 pila
    xwd -root -silent | convert xwd:- "$destino.raiz.png"
    pila=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*#//; s/,/ /g')
    # shellcheck disable=SC2207 # las rutas de CARPETA no llevan espacios
    for w in $pila; do
        w=$((w))
        if [ "$w" = "$VENTANA_ID" ]; then
            encima=1
        elif [ $encima = 1 ]; then
            capas+=($(capa "$w"))
        fi
    done
    # Los menús no los lleva el gestor: siempre están encima.
    for w in $(xdotool search --onlyvisible --pid "$VENTANA" '' 2>/dev/null); do
        grep -qw "$(printf '0x%x' "$w")" <<<"$pila" && continue
        # shellcheck disable=SC2207
        xwininfo -id "$w" | grep -q 'Override Redirect State: yes' && capas+=($(capa "$w"))
    done
    convert "$destino.raiz.png" "${capas[@]}" "$destino"
    rm -f "$destino".*.png
}

parar()
{
    for pid in ${PLACA:-} ${VENTANA:-} ${WM:-} ${XVFB:-}; do
        kill "$pid" 2>/dev/null || true
    done
    rm -f "$ESTADO"
}

case "$ORDEN" in
arrancar) arrancar "$@" ;;
clic)
    lee_estado
    # Sin --sync: con el puntero ya en su sitio, esperaría 15 s a que se moviera.
    xdotool mousemove "$1" "$2" sleep 0.05 click 1
    ;;
doble)
    lee_estado
    xdotool mousemove "$1" "$2" sleep 0.05 click --repeat 2 --delay 90 1
    ;;
tecla)
    lee_estado
    xdotool key "$1"
    ;;
teclea)
    lee_estado
    xdotool type --delay 20 "$1"
    ;;
foto)
    lee_estado
    foto "$CARPETA/$1.png"
    echo "$CARPETA/$1.png"
    ;;
vivo)
    lee_estado
    vivo
    ;;
placa)
    lee_estado
    kill "$PLACA" 2>/dev/null || true
    nuevo=$(arranca_placa "$@")
    sed -i "s/^PLACA=.*/PLACA=$nuevo/" "$ESTADO"
    ;;
parar)
    lee_estado
    parar
    ;;
*) uso ;;
esac
