#!/bin/bash
# Paseo solo con el teclado por la ventana, sobre una pantalla virtual, con una
# captura después de cada paso: conectar (con el código), leer todo, editar,
# programar todo, guardar, comparar (y enviar la diferencia), el lote, el
# historial (con su calendario), cada ficha, la ayuda y salir.
#
# Es una comprobación a mano: ni ctest ni la integración continua la corren.
# Las capturas se miran después; el registro dice qué ventana tenía el foco
# en cada paso y qué comprobó.
#
#   bash scripts/paseo-teclado.sh [--compilacion build] [--salida DIR]
#                                 [--modo normal|800x600|doble|todos]
#
#   normal   pantalla de 1280 × 900, la ventana en su tamaño de siempre
#   800x600  cada ventana llevada a 800 × 600
#   doble    QT_SCALE_FACTOR=2 en una pantalla de 2560 × 1800
#
# Necesita Xvfb, openbox (sin gestor de ventanas el foco no sigue a los
# cuadros), xdotool, xwd (x11-apps), ImageMagick y python3. Todo corre con su
# propia casa y sin el bus de la sesión (un llavero que pide contraseña se
# quedaría con las teclas); la placa simulada escucha solo en 127.0.0.1.
set -uo pipefail

raiz=$(cd "$(dirname "$0")/.." && pwd)
compilacion=$raiz/build
salida=${TMPDIR:-/tmp}/paseo-teclado
modos=todos
while [ $# -gt 0 ]; do
    case $1 in
    --compilacion) compilacion=$(cd "$2" && pwd); shift 2 ;;
    --salida) salida=$2; shift 2 ;;
    --modo) modos=$2; shift 2 ;;
    -h | --help) sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "paseo-teclado: opción desconocida: $1" >&2; exit 1 ;;
    esac
done
[ "$modos" = todos ] && modos="normal 800x600 doble"
for programa in Xvfb openbox xdotool xwd xwininfo xprop convert python3; do
    command -v $programa >/dev/null || { echo "paseo-teclado: falta $programa" >&2; exit 1; }
done
for programa in programador-quorel placa-simulada; do
    [ -x "$compilacion/$programa" ] || { echo "paseo-teclado: falta $compilacion/$programa" >&2; exit 1; }
done

CODIGO_PLACA=123456789  # distinto del de fábrica: el programa lo pide
fallos=0
pids=()

registra() { echo "$*" | tee -a "$dir/paseo.txt"; }
falla() { registra "FALLO: $*"; fallos=$((fallos + 1)); }

puerto_libre() {
    python3 -c 'import socket,sys
s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM if sys.argv[1]=="udp" else socket.SOCK_STREAM)
s.bind(("127.0.0.1",0)); print(s.getsockname()[1])' "$1"
}

activa() { xdotool getactivewindow getwindowname 2>/dev/null; }

# Espera a que la ventana activa se llame así (expresión regular).
espera_activa() {
    local patron=$1 plazo=${2:-20} i
    for ((i = 0; i < plazo * 5; i++)); do
        activa | grep -Eq -- "$patron" && return 0
        sleep 0.2
    done
    falla "no llegó la ventana «$patron» (activa: «$(activa)»)"
    return 1
}

# La placa deja de hablar: la secuencia terminó. Las preguntas de la
# programación se contestan que sí.
espera_calma() {
    local contesta=${1:-no} quietos=0 antes=-1 ahora i
    for ((i = 0; i < 400 && quietos < 5; i++)); do
        if [ "$contesta" = si ] && activa | grep -Eq '^(Confirmación|Enviar diferencias)$'; then
            xdotool key alt+s
            quietos=0
        fi
        sleep 0.4
        ahora=$(stat -c %s "$dir/placa.log" 2>/dev/null || echo 0)
        if [ "$ahora" = "$antes" ]; then quietos=$((quietos + 1)); else quietos=0; fi
        antes=$ahora
    done
}

# Las ventanas de primer nivel, una encima de otra en su orden, sobre la raíz:
# openbox deja a veces en negro, en la imagen de la raíz, un cuadro recién
# abierto aunque en la pantalla se vea bien.
captura() {
    local png=$dir/$1.png w x y
    sleep 0.4
    xwd -root -silent | convert xwd:- "$png"
    for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'); do
        xwininfo -id "$w" 2>/dev/null | grep -q IsViewable || continue
        x=$(xwininfo -id "$w" | awk '/Absolute upper-left X/{print $4}')
        y=$(xwininfo -id "$w" | awk '/Absolute upper-left Y/{print $4}')
        xwd -id "$w" -silent | convert "$png" xwd:- -geometry "+$x+$y" -composite "$png"
    done
    # Y encima lo que se abre sin marco (el calendario, un menú, una lista).
    for w in $(xwininfo -root -children | awk '/^ +0x/{print $1}'); do
        xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' || continue
        xwininfo -id "$w" | grep -q IsViewable || continue
        x=$(xwininfo -id "$w" | awk '/Absolute upper-left X/{print $4}')
        y=$(xwininfo -id "$w" | awk '/Absolute upper-left Y/{print $4}')
        xwd -id "$w" -silent | convert "$png" xwd:- -geometry "+$x+$y" -composite "$png"
    done
    registra "$1.png  foco en: $(activa)"
}

# En el modo 800x600, la ventana activa se lleva a ese tamaño.
ajusta() {
    [ "$modo" = 800x600 ] || return 0
    xdotool getactivewindow windowsize 800 600
    sleep 0.5
}

tecla() { xdotool key --delay 80 "$@"; sleep 0.3; }
escribe() { xdotool type --delay 40 "$1"; sleep 0.3; }

termina() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    sleep 0.5
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
    pids=()
}
trap termina EXIT

paseo() {
    modo=$1
    dir=$salida/$modo
    rm -rf "$dir"
    mkdir -p "$dir"
    local casa=$dir/casa pantalla escala=() puerto puerto_udp
    mkdir -p "$casa/.config/Quorel" "$casa/.local/share" "$casa/run" "$casa/Documentos"
    chmod 700 "$casa/run"
    export HOME=$casa XDG_CONFIG_HOME=$casa/.config XDG_DATA_HOME=$casa/.local/share XDG_CACHE_HOME=$casa/.cache
    export XDG_RUNTIME_DIR=$casa/run
    unset DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM QT_SCALE_FACTOR
    case $modo in
    normal) pantalla=1280x900 ;;
    800x600) pantalla=1024x768 ;;
    doble) pantalla=2560x1800; escala=(QT_SCALE_FACTOR=2) ;;
    *) echo "paseo-teclado: modo desconocido: $modo" >&2; return 1 ;;
    esac
    puerto=$(puerto_libre tcp)
    puerto_udp=$(puerto_libre udp)
    cat >"$XDG_CONFIG_HOME/Quorel/ajustes.ini" <<FIN
[Red]
DireccionEscucha=127.0.0.1
PuertoTcp=$puerto
PuertoUdp=$puerto_udp
DifusionGeneral=127.255.255.255
DifusionSubred=false
FIN
    registra "== $modo: pantalla $pantalla ${escala[*]}, puerto $puerto"

    # Xvfb elige un número de pantalla libre y lo escribe en el descriptor.
    exec 6>"$dir/pantalla"
    Xvfb -displayfd 6 -screen 0 "${pantalla}x24" -nolisten tcp >"$dir/xvfb.log" 2>&1 &
    pids+=($!)
    exec 6>&-
    for ((i = 0; i < 100; i++)); do [ -s "$dir/pantalla" ] && break; sleep 0.1; done
    export DISPLAY=:$(cat "$dir/pantalla")
    openbox >"$dir/openbox.log" 2>&1 &
    pids+=($!)
    sleep 1

    env "${escala[@]}" "$compilacion/programador-quorel" >"$dir/programa.log" 2>&1 &
    local programa=$!
    pids+=($programa)
    espera_activa '^Programador Quorel 2' 30 || return 1
    ajusta
    "$compilacion/placa-simulada" --modelo QRL-AIR2-D --mac 00:1A:2B:3C:4D:5E --serie 000123 --firmware 1.0.7 \
        --codigo $CODIGO_PLACA --directo --host 127.0.0.1 --puerto "$puerto" --registro "$dir/placa.log" \
        >"$dir/placa.out" 2>&1 &
    pids+=($!)
    sleep 3
    captura 01-identificando

    # El código de la placa no es el de fábrica: aviso y después la pregunta.
    espera_activa '^Programador Quorel$' 40 && captura 02-codigo-distinto
    tecla Return
    espera_activa '^Código de verificación$' && captura 03-pide-codigo
    escribe $CODIGO_PLACA
    tecla Return
    espera_activa 'Placa: QRL-AIR2-D' && captura 04-conectada

    tecla ctrl+l
    espera_activa '^Confirmación$' && captura 05-pregunta-leer
    tecla alt+s
    espera_calma
    captura 06-leida

    # El foco está en el servidor principal (la ficha a la vista).
    tecla ctrl+a
    escribe central.ejemplo.com
    captura 07-editada

    tecla ctrl+p
    espera_activa '^Confirmación$' && captura 08-pregunta-programar
    tecla alt+s
    espera_calma si
    captura 09-programada

    tecla ctrl+s
    espera_activa '^Guardar como$' && { ajusta; captura 10-guardar; }
    tecla ctrl+a
    escribe "$casa/Documentos/paseo.qrl"
    tecla Return
    espera_activa 'Placa: QRL-AIR2-D'
    captura 11-guardada
    [ -s "$casa/Documentos/paseo.qrl" ] && registra "guardado: $casa/Documentos/paseo.qrl" ||
        falla "no se guardó $casa/Documentos/paseo.qrl"

    # Una diferencia a propósito, y se envía desde la comparación.
    tecla ctrl+a
    escribe otro.ejemplo.com
    tecla ctrl+m
    espera_activa '^Comparar con la placa$' && ajusta
    espera_calma
    captura 12-comparada
    tecla Tab
    tecla Tab
    captura 13-enviar-diferencias
    # Antes de enviar, las mismas preguntas que la programación y "¿Desea enviarlos?".
    tecla space
    espera_activa '^(Confirmación|Enviar diferencias)$' && captura 14-pregunta-enviar
    espera_calma si
    sleep 1
    captura 15-comparada-otra-vez
    tecla Escape
    espera_activa 'Placa: QRL-AIR2-D'

    tecla ctrl+t
    espera_activa '^Programar varias placas$' && ajusta
    captura 16-lote
    tecla Tab
    captura 17-lote-tab
    tecla Tab
    tecla Tab
    captura 18-lote-agregar-placa
    tecla space
    captura 19-lote-con-fila
    # Sin lote en marcha, Esc la cierra como a un diálogo: el primero deja la
    # celda de la MAC que se estaba escribiendo, el segundo cierra.
    tecla Escape
    tecla Escape
    espera_activa 'Placa: QRL-AIR2-D'

    tecla ctrl+h
    espera_activa '^Historial' && ajusta
    sleep 1
    captura 20-historial
    # MAC, Serie, Resultado, "Desde" (se marca) y su fecha: fila a fila, como se ven.
    tecla Tab
    tecla Tab
    tecla Tab
    tecla space
    tecla Tab
    captura 21-historial-fecha
    tecla F4
    sleep 1.5
    captura 22-historial-calendario
    tecla Escape
    tecla alt+F4
    espera_activa 'Placa: QRL-AIR2-D'

    # Cada ficha, de una en una.
    for ((i = 1; i <= 8; i++)); do
        tecla ctrl+Tab
        captura "$(printf '%02d' $((22 + i)))-ficha-$i"
    done

    tecla F1
    espera_activa '^C$' && captura 31-ayuda
    tecla alt+F4

    tecla ctrl+q
    espera_activa '^Placa conectada$' && captura 32-salir
    tecla alt+s
    for ((i = 0; i < 50; i++)); do kill -0 $programa 2>/dev/null || break; sleep 0.2; done
    if kill -0 $programa 2>/dev/null; then falla "la ventana no se cerró"; else registra "la ventana se cerró"; fi
    termina
}

mkdir -p "$salida"
for modo in $modos; do
    paseo "$modo"
done
echo "Capturas y registro en $salida ($fallos fallos)"
[ $fallos -eq 0 ]
