# Comprueba que cada carpeta incluya solo carpetas de capas de abajo.
#   cmake -DRAIZ=<carpeta del proyecto> -P cmake/RevisaCapas.cmake
# Corre en cada compilación (objetivo revisa_capas): un #include hacia arriba
# rompe la compilación con el archivo y la línea.
#
# Capas, de abajo arriba:
#   base/                 reloj, ajustes, formulario, vista, estado de la cadena
#   link/                 tramas, servidor de placas, código de acceso, confirmación
#   params/               catálogo, despachador, pasos, identificación, avance
#   tabs/                 fichas: comandos, reglas de los campos, WiFi, bus, lectura y escritura global
#   discovery/ persist/  búsqueda y espera; archivos y fábrica (persist usa las reglas de las fichas)
#   verify/               comparar con la placa y escribir solo lo que difiere
#   motor/                el programador que los compone
#   historial/            la base de lo hecho con cada placa
#   lote/                 una placa sin ventana de principio a fin, y el lote de placas
#   app/ cli/ sim/        la ventana, quorel y la placa simulada
set(PERMITIDAS_base "")
set(PERMITIDAS_link "base")
set(PERMITIDAS_params "base;link")
set(PERMITIDAS_tabs "base;link;params")
set(PERMITIDAS_discovery "base;link;params")
set(PERMITIDAS_persist "base;link;params;tabs")
set(PERMITIDAS_verify "base;link;params;tabs;persist")
set(PERMITIDAS_motor "base;link;params;tabs;discovery;persist;verify")
set(PERMITIDAS_historial "base;link;params;tabs;discovery;persist;verify;motor")
set(PERMITIDAS_lote "base;link;params;tabs;discovery;persist;verify;motor;historial")
set(PERMITIDAS_app "base;link;params;tabs;discovery;persist;verify;motor;historial;lote")
set(PERMITIDAS_cli "base;link;params;tabs;discovery;persist;verify;motor;historial;lote")
set(PERMITIDAS_sim "base;link;params")
set(CAPAS base link params tabs discovery persist verify motor historial lote app cli sim)

if(NOT RAIZ)
  message(FATAL_ERROR "Falta -DRAIZ=<carpeta del proyecto>")
endif()

set(faltas "")
foreach(capa ${CAPAS})
  file(GLOB_RECURSE fuentes "${RAIZ}/${capa}/*.h" "${RAIZ}/${capa}/*.cpp")
  foreach(fuente ${fuentes})
    file(STRINGS "${fuente}" inclusiones REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"]+/[^\"]+\"")
    foreach(linea ${inclusiones})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^/\"]+)/.*$" "\\1" destino "${linea}")
      if(destino STREQUAL capa)
        continue()
      endif()
      list(FIND CAPAS "${destino}" esCapa)
      if(esCapa EQUAL -1)
        continue()
      endif()
      list(FIND PERMITIDAS_${capa} "${destino}" permitida)
      if(permitida EQUAL -1)
        file(RELATIVE_PATH relativo "${RAIZ}" "${fuente}")
        list(APPEND faltas "${relativo}: ${capa}/ no puede incluir ${destino}/ (${linea})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faltas)
  list(JOIN faltas "\n  " texto)
  message(FATAL_ERROR "Inclusiones contra el orden de las capas:\n  ${texto}")
endif()
