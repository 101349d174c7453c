# Qué instala `cmake --install` (y qué lleva el paquete): los tres programas y,
# en un escritorio Linux, la entrada de menú, el icono, el tipo de archivo
# .qrl, las páginas de manual y el completado de quorel.
include(GNUInstallDirs)

install(TARGETS programador-quorel quorel placa-simulada RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Lo demás es de los escritorios freedesktop.org.
if(WIN32 OR APPLE)
  return()
endif()
# Las compilaciones instrumentadas son para probar, no para instalar; y la
# herramienta de iconos correría durante la compilación bajo los sanitizadores.
if(QUOREL_FUZZ OR QUOREL_SANITIZE)
  return()
endif()

set(QUOREL_DATOS ${PROJECT_SOURCE_DIR}/datos)
set(QUOREL_MANTENEDOR_PAQUETE "Programador Quorel <programador@quorel.com>"
    CACHE STRING "Mantenedor del paquete Debian (campo Maintainer y changelog)")

# El icono sale del mismo dibujo que el de la ventana (app/IconosBarra.cpp):
# una herramienta lo pinta al compilar en cada lado del tema y en SVG.
find_package(Qt6 REQUIRED COMPONENTS Svg)
add_executable(genera-iconos herramientas/GeneraIconos.cpp)
target_link_libraries(genera-iconos PRIVATE quorel_opciones quorel_ventana Qt6::Svg)
set(QUOREL_LADOS_ICONO 16 22 24 32 48 64 128 256)
set(QUOREL_CARPETA_ICONOS ${PROJECT_BINARY_DIR}/iconos)
set(iconos ${QUOREL_CARPETA_ICONOS}/programador-quorel.svg)
foreach(lado IN LISTS QUOREL_LADOS_ICONO)
  list(APPEND iconos ${QUOREL_CARPETA_ICONOS}/${lado}x${lado}/programador-quorel.png)
endforeach()
add_custom_command(OUTPUT ${iconos}
  COMMAND genera-iconos ${QUOREL_CARPETA_ICONOS} ${QUOREL_LADOS_ICONO}
  DEPENDS genera-iconos
  COMMENT "Iconos del programa, SVG y PNG"
  VERBATIM)
add_custom_target(iconos ALL DEPENDS ${iconos})

# Páginas de manual con la versión y la fecha del proyecto, comprimidas como
# las quiere Debian si hay gzip (-n: sin nombre ni hora, el paquete sale igual
# en cada compilación).
find_program(QUOREL_GZIP gzip)
# La sinopsis y las opciones de quorel.1, y su completado de bash, salen de la
# tabla de órdenes del programa (cli/TablaOrdenes.cpp): esta herramienta,
# enlazada con ella, rellena sus plantillas.
add_executable(genera-documentos-quorel herramientas/GeneraDocumentosQuorel.cpp)
target_link_libraries(genera-documentos-quorel PRIVATE quorel_opciones quorel_cli)
set(paginas)
foreach(programa quorel placa-simulada programador-quorel)
  set(fuente ${PROJECT_BINARY_DIR}/man-fuente/${programa}.1)
  if(programa STREQUAL "quorel")
    configure_file(${QUOREL_DATOS}/man/${programa}.1 ${fuente}.plantilla @ONLY)
    add_custom_command(OUTPUT ${fuente}
      COMMAND genera-documentos-quorel manual ${fuente}.plantilla ${fuente}
      DEPENDS genera-documentos-quorel ${fuente}.plantilla
      COMMENT "Página de manual de quorel, con su tabla de órdenes"
      VERBATIM)
  else()
    configure_file(${QUOREL_DATOS}/man/${programa}.1 ${fuente} @ONLY)
  endif()
  if(QUOREL_GZIP)
    set(pagina ${PROJECT_BINARY_DIR}/man/${programa}.1)
    add_custom_command(OUTPUT ${pagina}.gz
      COMMAND ${CMAKE_COMMAND} -E copy ${fuente} ${pagina}
      COMMAND ${QUOREL_GZIP} -9nf ${pagina}
      DEPENDS ${fuente}
      VERBATIM)
    list(APPEND paginas ${pagina}.gz)
  else()
    list(APPEND paginas ${fuente})
  endif()
endforeach()
add_custom_target(manuales ALL DEPENDS ${paginas})

set(completado ${PROJECT_BINARY_DIR}/completado/quorel)
add_custom_command(OUTPUT ${completado}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/completado
  COMMAND genera-documentos-quorel completado ${QUOREL_DATOS}/completado/quorel.in ${completado}
  DEPENDS genera-documentos-quorel ${QUOREL_DATOS}/completado/quorel.in
  COMMENT "Completado de bash de quorel, con su tabla de órdenes"
  VERBATIM)
add_custom_target(completado ALL DEPENDS ${completado})

# Lo que Debian pide en /usr/share/doc del paquete: el copyright y la historia
# de versiones (comprimida, sin hora).
set(QUOREL_CARPETA_DOC ${CMAKE_INSTALL_DATADIR}/doc/programador-quorel)
set(historia_fuente ${PROJECT_BINARY_DIR}/doc-fuente/changelog)
configure_file(${QUOREL_DATOS}/paquete/changelog.in ${historia_fuente} @ONLY)
set(historia ${historia_fuente})
if(QUOREL_GZIP)
  set(historia ${PROJECT_BINARY_DIR}/doc/changelog)
  add_custom_command(OUTPUT ${historia}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${historia_fuente} ${historia}
    COMMAND ${QUOREL_GZIP} -9nf ${historia}
    DEPENDS ${historia_fuente}
    VERBATIM)
  add_custom_target(historia_versiones ALL DEPENDS ${historia}.gz)
  set(historia ${historia}.gz)
endif()
install(FILES ${QUOREL_DATOS}/paquete/copyright ${historia} DESTINATION ${QUOREL_CARPETA_DOC})
# Las etiquetas de lintian que no valen para este paquete, cada una explicada.
install(FILES ${QUOREL_DATOS}/paquete/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME programador-quorel)

# La ficha AppStream: lo que los centros de software muestran del programa.
set(QUOREL_ID_ESCRITORIO com.quorel.ProgramadorQuorel)
configure_file(${QUOREL_DATOS}/${QUOREL_ID_ESCRITORIO}.metainfo.xml ${PROJECT_BINARY_DIR}/metainfo/${QUOREL_ID_ESCRITORIO}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/metainfo/${QUOREL_ID_ESCRITORIO}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(temas ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${QUOREL_DATOS}/${QUOREL_ID_ESCRITORIO}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUOREL_DATOS}/programador-quorel.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${QUOREL_CARPETA_ICONOS}/programador-quorel.svg DESTINATION ${temas}/scalable/apps)
# El mismo dibujo hace de icono del tipo de archivo .qrl, para los escritorios
# que lo buscan por el nombre del tipo y no por la etiqueta <icon> del XML.
set(icono_tipo application-x-quorel-configuracion)
install(FILES ${QUOREL_CARPETA_ICONOS}/programador-quorel.svg DESTINATION ${temas}/scalable/mimetypes RENAME ${icono_tipo}.svg)
foreach(lado IN LISTS QUOREL_LADOS_ICONO)
  install(FILES ${QUOREL_CARPETA_ICONOS}/${lado}x${lado}/programador-quorel.png DESTINATION ${temas}/${lado}x${lado}/apps)
  install(FILES ${QUOREL_CARPETA_ICONOS}/${lado}x${lado}/programador-quorel.png DESTINATION ${temas}/${lado}x${lado}/mimetypes
          RENAME ${icono_tipo}.png)
endforeach()
install(FILES ${paginas} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${completado} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
