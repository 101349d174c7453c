#pragma once
// Los textos propios de Qt (botones Sí/No/Aceptar/Cancelar, menús contextuales,
// diálogos de archivo) en castellano, sea cual sea el idioma del sistema: el
// programa entero habla castellano.
class QCoreApplication;

// Instala la traducción de Qt al castellano en la aplicación; false si no
// está instalada en el sistema (los textos de Qt quedan en inglés).
bool CargaTraduccionQt(QCoreApplication& aplicacion);
