# Paquete Debian: cpack -G DEB desde una compilación Release. Las
# dependencias las calcula dpkg-shlibdeps a partir de los programas.
if(WIN32 OR APPLE)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME programador-quorel)
set(CPACK_PACKAGE_VENDOR Quorel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programa las placas comunicadoras IP de alarma Quorel")
set(CPACK_PACKAGE_DESCRIPTION
    "Con el Programador Quorel el instalador encuentra en la red local las placas
comunicadoras IP de alarma Quorel, las identifica, comprueba su código de
acceso, lee y programa sus parámetros, las devuelve a valores de fábrica,
guarda y abre configuraciones (archivos .qrl) y administra sus redes WiFi.

El paquete trae tres programas: programador-quorel, la ventana; quorel, el
mismo programador en la línea de órdenes, para programar muchas placas o
automatizar; y placa-simulada, una placa simulada para practicar y probar sin
equipo.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUOREL_MANTENEDOR_PAQUETE}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# El historial usa el controlador SQLite de Qt, un complemento que se carga en
# ejecución y que dpkg-shlibdeps no ve en los programas.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
# El logotipo y el encabezado se dibujan con DejaVu Sans; sin ella Qt usa otra.
# Los botones y diálogos propios de Qt (Sí, No, Cancelar) en castellano vienen
# en qt6-translations-l10n; sin él salen en inglés y el resto sigue igual.
# libqt6sql6-psql: el historial de la empresa, solo si se configura [HistorialCentral].
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, qt6-translations-l10n, libqt6sql6-psql")

# Sin guiones de instalación: los disparadores de Debian ya refrescan las
# entradas de menú, los tipos de archivo, los iconos y los manuales.

include(CPack)
