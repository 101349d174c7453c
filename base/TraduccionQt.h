#pragma once
// Los textos propios de Qt (botones Sí/No/Aceptar/Cancelar, menús contextuales,
// diálogos de archivo) en castellano, sea cual sea el idioma del sistema: el
// programa entero habla castellano.
class QCoreApplication;

// Pone el idioma de fechas y números en castellano e instala la traducción
// de Qt al castellano, con los arreglos propios (diálogos de archivo); false
// si no está instalada en el sistema (los textos de Qt quedan en inglés,
// salvo los arreglados).
bool CargaTraduccionQt(QCoreApplication& aplicacion);
