#pragma once
// Registro de los nombres de los controles de todas las ventanas, y glosario:
// qué es cada control. El valor de cada constante es el nombre del control tal
// cual (objectName del widget, clave del Formulario); el resto del programa
// nombra los controles solo a través de estas constantes. Un nombre mal escrito
// en otro sitio no fallaría: simplemente no encontraría su control. La
// compilación lo vigila (cmake/RevisaControles.cmake): ningún otro archivo del
// producto escribe uno de estos nombres entre comillas.
//
// Orden: ventana por ventana y, dentro de cada una, como se ven de arriba abajo.
// Prefijos de tipo: Menu (opción de menú), Barra (botón de la barra de
// herramientas), Ficha (página de PageControl1), Grupo (recuadro con título),
// Marca (casilla), Radio (botón de opción), Boton, Ojo (botón que muestra un
// secreto), Etiqueta, Ventana. Los campos y las listas van sin prefijo: su
// nombre dice lo que guardan.
#include <QAnyStringView>
#include <QLatin1String>
#include <QString>

namespace Control {

// Nombres que además son una palabra que el programa usa como texto: el título
// de su ficha, una etiqueta o una sección del archivo .qrl. La revisión de la
// compilación no los busca entre los textos de los demás archivos.
using TambienTexto = QLatin1String;

// ===== Ventana principal =====

inline constexpr QLatin1String VentanaPrincipal{"Form1"};  // en el Formulario, su texto es el título de la ventana

// Menú principal.
inline constexpr QLatin1String MenuPrincipal{"MainMenu1"};                    // la barra de menús
inline constexpr QLatin1String MenuAbrir{"Abrir1"};                           // Archivo > Abrir: carga un .qrl
inline constexpr QLatin1String MenuGuardar{"Guardar1"};                       // Archivo > Guardar: guarda un .qrl
inline constexpr QLatin1String MenuExportar{"Exportar1"};                     // Archivo > Exportar para otro equipo...
inline constexpr QLatin1String MenuSalir{"S1"};                               // Archivo > Salir: cierra, tras preguntar
inline constexpr QLatin1String MenuBuscarPlaca{"BuscarPlaca1"};               // Comandos > Buscar Placa; apagado con placa
inline constexpr QLatin1String MenuDesconectarPlaca{"DesconectarPlaca1"};     // Comandos > Desconectar Placa; solo con placa
inline constexpr QLatin1String MenuLecturaGlobal{"LecturaGlobal1"};           // Comandos > Lectura Global
inline constexpr QLatin1String MenuProgramacionGlobal{"ProgramacinGlobal1"};  // Comandos > Programación Global
inline constexpr QLatin1String MenuValoresFabrica{"Reinicio"};                // Comandos > Reinicio a Valores de Fábrica
inline constexpr QLatin1String MenuDetener{"Detener1"};                  // Comandos > Detener (Esc): corta la secuencia en curso
inline constexpr QLatin1String MenuActividad{"Actividad1"};              // Herramientas > Actividad: el registro
inline constexpr QLatin1String MenuCompararPlaca{"CompararPlaca1"};      // Herramientas > Comparar con la placa
inline constexpr QLatin1String MenuHistorial{"Historial1"};              // Herramientas > Historial: lo hecho con cada placa
inline constexpr QLatin1String MenuProgramarVarias{"ProgramarVarias1"};  // Herramientas > Programar varias placas
inline constexpr QLatin1String MenuAcercaDe{"Acercade3"};                // Ayuda > Acerca de...
inline constexpr QLatin1String MenuConexion{"Conexion1"};                // Ayuda > Conexion: cómo conectar una placa

// Barra de herramientas, de izquierda a derecha.
inline constexpr QLatin1String BarraHerramientas{"ToolBar1"};          // la barra, blanca, iconos de 48 × 48
inline constexpr QLatin1String BarraSalir{"ToolButton1"};              // "Salir Programa"
inline constexpr QLatin1String BarraBuscarPlaca{"ToolButton8"};        // "Buscar Placa"; apagado con placa conectada
inline constexpr QLatin1String BarraDesconectarPlaca{"ToolButton10"};  // "Desconectar Placa"; solo con placa
inline constexpr QLatin1String BarraLeerTarjeta{"ToolButton3"};        // "Leer Tarjeta Completa": lectura global
inline constexpr QLatin1String BarraProgramarTarjeta{"ToolButton4"};   // "Programar Tarjeta Completa": programación global
inline constexpr QLatin1String BarraValoresFabrica{"ToolButton7"};     // "Volver a valores de fábrica"
inline constexpr QLatin1String BarraDetener{"ToolButtonDetener"};      // "Detener": corta la secuencia en curso
inline constexpr QLatin1String BarraVerActividad{"ToolButton6"};       // "Ver Actividad": el registro

// Cabecera bajo la barra.
inline constexpr QLatin1String PanelCabecera{"Panel4"};              // el panel blanco de la cabecera
inline constexpr QLatin1String ImagenCabecera{"Image1"};             // el banner
inline constexpr QLatin1String Avance{"ProgressBar1"};               // avance de la secuencia en curso, posición 0..100
inline constexpr QLatin1String IndicadorEspera{"LoadingIndicator"};  // animación mientras se espera a una placa
inline constexpr QLatin1String ContadorPasos{"Label3"};              // oculta; texto "paso / total" de la secuencia

// Las fichas. En el Formulario su texto es el nombre de la ficha al frente y
// habilitado dice si el usuario puede usarlas.
inline constexpr QLatin1String Fichas{"PageControl1"};

// Las diez fichas, en el orden de las pestañas.
inline constexpr TambienTexto FichaServidor{"Servidor"};   // servidores de reporte y keep alive
inline constexpr TambienTexto FichaEthernet{"Ethernet"};   // red cableada de la placa
inline constexpr TambienTexto FichaNtp{"NTP"};             // servidor de hora y zona horaria
inline constexpr TambienTexto FichaCuenta{"Cuenta"};       // cuenta de abonado y código de acceso
inline constexpr QLatin1String FichaBusDatos{"BusDatos"};  // "Bus de Datos": teclado y cuentas por partición
inline constexpr TambienTexto FichaSalidas{"Salidas"};     // nunca visible; sus valores viajan en el .qrl
inline constexpr TambienTexto FichaEntradas{"Entradas"};   // reporte de las dos entradas
inline constexpr TambienTexto FichaCelular{"Celular"};     // los dos APN
inline constexpr TambienTexto FichaWifi{"Wifi"};           // las dos redes WiFi y el escaneo
inline constexpr TambienTexto FichaPlaca{"Placa"};         // identidad de la placa conectada, solo lectura

// --- Ficha Servidor ---
inline constexpr QLatin1String GrupoServidor1{"GroupBox1"};               // "Servidor Principal"
inline constexpr QLatin1String Servidor1{"LabeledEdit1"};                 // nombre o IP del servidor principal
inline constexpr QLatin1String Puerto1{"LabeledEdit2"};                   // su puerto, hasta 5 cifras
inline constexpr QLatin1String BotonEnviarServidor1{"Button2"};           // "Enviar": programa solo este servidor
inline constexpr QLatin1String RadioSia1{"RadioButton1"};                 // "Protocolo SIA DC-07"
inline constexpr QLatin1String RadioKorva1{"RadioButton2"};               // "Protocolo KORVA"
inline constexpr QLatin1String GrupoServidor2{"GroupBox3"};               // "Servidor Respaldo"
inline constexpr QLatin1String Servidor2{"LabeledEdit5"};                 // nombre o IP del servidor de respaldo
inline constexpr QLatin1String Puerto2{"LabeledEdit6"};                   // su puerto, hasta 5 cifras
inline constexpr QLatin1String BotonEnviarServidor2{"Button4"};           // "Enviar": programa solo este servidor
inline constexpr QLatin1String RadioSia2{"RadioButton3"};                 // "Protocolo SIA DC-07"
inline constexpr QLatin1String RadioKorva2{"RadioButton4"};               // "Protocolo KORVA"
inline constexpr QLatin1String GrupoServidor3{"GroupBox4"};               // "Servidor Alternativo"
inline constexpr QLatin1String Servidor3{"LabeledEdit7"};                 // nombre o IP del servidor alternativo
inline constexpr QLatin1String Puerto3{"LabeledEdit8"};                   // su puerto, hasta 5 cifras
inline constexpr QLatin1String BotonEnviarServidor3{"Button5"};           // "Enviar": programa solo este servidor
inline constexpr QLatin1String RadioSia3{"RadioButton5"};                 // "Protocolo SIA DC-07"
inline constexpr QLatin1String RadioKorva3{"RadioButton6"};               // "Protocolo KORVA"
inline constexpr QLatin1String GrupoKeepAlive{"GBKeepAlive"};             // "Conexión con el servidor"
inline constexpr QLatin1String KeepAlive{"LEKeepAlive"};                  // segundos entre keep alive; mínimo 5, hasta 5 cifras
inline constexpr QLatin1String FlechasKeepAlive{"UDKeepAlive"};           // flechas del keep alive, 5 a 32767
inline constexpr QLatin1String BotonEnviarKeepAlive{"BEnviarKeepAlive"};  // "Enviar": programa solo el keep alive
inline constexpr QLatin1String BotonLeerFichaServidor{"Button7"};         // "Leer Ficha"
inline constexpr QLatin1String BotonEnviarFichaServidor{"Button6"};       // "Enviar Ficha"

// --- Ficha Ethernet ---
inline constexpr QLatin1String GrupoRed{"GroupBox5"};                // "Configuración de Red"
inline constexpr QLatin1String MarcaDhcp{"CheckBox2"};               // "DHCP"; marcada apaga los cinco campos de abajo
inline constexpr QLatin1String DireccionIp{"LabeledEdit9"};          // IP fija de la placa
inline constexpr QLatin1String PuertaEnlace{"LabeledEdit10"};        // puerta de enlace
inline constexpr QLatin1String DnsPrincipal{"LabeledEdit11"};        // DNS principal
inline constexpr QLatin1String DnsSecundario{"LabeledEdit12"};       // DNS secundario
inline constexpr QLatin1String MascaraSubred{"LabeledEdit13"};       // máscara de subred
inline constexpr QLatin1String BotonLeerFichaEthernet{"Button9"};    // "Leer Ficha"
inline constexpr QLatin1String BotonEnviarFichaEthernet{"Button8"};  // "Enviar Ficha"
// Los campos de la dirección fija, que el DHCP apaga.
inline constexpr QLatin1String CamposDireccionFija[] = {DireccionIp, PuertaEnlace, DnsPrincipal, DnsSecundario, MascaraSubred};

// --- Ficha NTP ---
inline constexpr QLatin1String GrupoTiempo{"GroupBox6"};         // "Servidor de Tiempo"
inline constexpr QLatin1String ServidorTiempo{"LabeledEdit14"};  // nombre o IP del servidor de hora
inline constexpr QLatin1String PuertoTiempo{"LabeledEdit15"};    // oculto; nunca va a la placa
inline constexpr QLatin1String ZonaHoraria{"ComboBox1"};         // zona horaria, elegida de la lista
inline constexpr QLatin1String BotonLeerFichaNtp{"Button11"};    // "Leer Ficha"
inline constexpr QLatin1String BotonEnviarFichaNtp{"Button10"};  // "Enviar Ficha"

// --- Ficha Cuenta ---
inline constexpr QLatin1String GrupoCuenta{"GroupBox7"};                    // "Cuenta"
inline constexpr QLatin1String Cuenta{"LabeledEdit16"};                     // cuenta de abonado, hasta 4 hexadecimales
inline constexpr QLatin1String CodigoVerificacion{"LECodigoVerificacion"};  // código de acceso, 9 caracteres; secreto
inline constexpr QLatin1String OjoCodigo{"SpeedButton3"};                   // muestra u oculta el código
inline constexpr QLatin1String MarcaCuentaParticion1{"CBCuenta"};           // la partición 1 reporta siempre con esta cuenta
inline constexpr QLatin1String BotonLeerFichaCuenta{"Button13"};            // "Leer Ficha"
inline constexpr QLatin1String BotonEnviarFichaCuenta{"BeFP3"};             // "Enviar Ficha"

// --- Ficha Bus de Datos ---
inline constexpr QLatin1String GrupoTeclado{"GBTecladoBus"};                   // "Teclado"
inline constexpr QLatin1String DireccionTeclado{"LETecladoHW"};                // dirección del teclado en el bus, 2 cifras
inline constexpr QLatin1String EtiquetaAyudaTeclado{"LblTecladoHW"};           // nota sobre las direcciones de teclado
inline constexpr QLatin1String GrupoParticiones{"GBParticionesBus"};           // "Cuentas por partición"
inline constexpr QLatin1String CuentaParticion2{"LECuentaP2"};                 // cuenta de la partición 2, hasta 4 hexadecimales
inline constexpr QLatin1String CuentaParticion3{"LECuentaP3"};                 // cuenta de la partición 3
inline constexpr QLatin1String CuentaParticion4{"LECuentaP4"};                 // cuenta de la partición 4
inline constexpr QLatin1String CuentaParticion5{"LECuentaP5"};                 // cuenta de la partición 5
inline constexpr QLatin1String CuentaParticion6{"LECuentaP6"};                 // cuenta de la partición 6
inline constexpr QLatin1String CuentaParticion7{"LECuentaP7"};                 // cuenta de la partición 7
inline constexpr QLatin1String CuentaParticion8{"LECuentaP8"};                 // cuenta de la partición 8
inline constexpr QLatin1String EtiquetaAyudaParticiones{"LblParticionesBus"};  // nota: la partición 1 usa la ficha Cuenta
inline constexpr QLatin1String BotonLeerFichaBus{"BLeerBus"};                  // "Leer Ficha"
inline constexpr QLatin1String BotonEnviarFichaBus{"BEnviarBus"};              // "Enviar Ficha"
// Cuentas de las particiones 2 a 8, en orden.
inline constexpr QLatin1String CuentasParticion[] = {CuentaParticion2, CuentaParticion3, CuentaParticion4, CuentaParticion5,
                                                     CuentaParticion6, CuentaParticion7, CuentaParticion8};
inline constexpr int PrimeraParticionBus = 2;
// La cuenta de la partición n (2 a 8).
inline QLatin1String CuentaParticion(int n) { return CuentasParticion[n - PrimeraParticionBus]; }

// --- Ficha Salidas (nunca visible) ---
inline constexpr QLatin1String GrupoSalidas{"GroupBox13"};      // "Códigos de reporte al accionar las salidas"
inline constexpr QLatin1String CodigoSalida1{"LabeledEdit27"};  // "Código Salida 1"; nunca va a la placa
inline constexpr QLatin1String CodigoSalida2{"LabeledEdit28"};  // "Código Salida 2"; nunca va a la placa

// --- Ficha Entradas ---
inline constexpr QLatin1String GrupoEntrada1{"GroupBox14"};             // "Entrada 1"
inline constexpr QLatin1String CodigoReporteEntrada1{"LabeledEdit29"};  // código de reporte, 3 cifras
inline constexpr QLatin1String ParticionEntrada1{"LabeledEdit30"};      // partición, 2 cifras
inline constexpr QLatin1String ZonaEntrada1{"LabeledEdit31"};           // zona, 3 cifras
inline constexpr QLatin1String GrupoEntrada2{"GroupBox15"};             // "Entrada 2"
inline constexpr QLatin1String CodigoReporteEntrada2{"LabeledEdit32"};  // código de reporte, 3 cifras
inline constexpr QLatin1String ParticionEntrada2{"LabeledEdit33"};      // partición, 2 cifras
inline constexpr QLatin1String ZonaEntrada2{"LabeledEdit34"};           // zona, 3 cifras
inline constexpr QLatin1String BotonLeerFichaEntradas{"Button19"};      // "Leer Ficha"
inline constexpr QLatin1String BotonEnviarFichaEntradas{"Button20"};    // "Enviar Ficha"

// --- Ficha Celular ---
inline constexpr QLatin1String GrupoApn1{"GroupBox8"};               // "APN 1"
inline constexpr QLatin1String Apn1{"LabeledEdit17"};                // nombre del APN 1
inline constexpr QLatin1String UsuarioApn1{"LabeledEdit18"};         // su usuario
inline constexpr QLatin1String ClaveApn1{"LabeledEdit19"};           // su contraseña; secreto, siempre tapada
inline constexpr QLatin1String GrupoApn2{"GroupBox9"};               // "APN 2"
inline constexpr QLatin1String Apn2{"LabeledEdit20"};                // nombre del APN 2
inline constexpr QLatin1String UsuarioApn2{"LabeledEdit21"};         // su usuario
inline constexpr QLatin1String ClaveApn2{"LabeledEdit22"};           // su contraseña; secreto, siempre tapada
inline constexpr QLatin1String MarcaModuloCelular{"CBGSM"};          // oculta; la placa no la usa
inline constexpr QLatin1String BotonLeerFichaCelular{"Button1"};     // "Leer Ficha"
inline constexpr QLatin1String BotonEnviarFichaCelular{"Button12"};  // "Enviar Ficha"

// --- Ficha Wifi ---
inline constexpr QLatin1String GrupoWifi1{"GroupBox10"};             // "Red Wifi Principal"
inline constexpr QLatin1String Ssid1{"LESSID1"};                     // SSID de la red principal
inline constexpr QLatin1String ClaveWifi1{"LEPSWSSID1"};             // su contraseña; secreto
inline constexpr QLatin1String OjoClaveWifi1{"SpeedButton1"};        // muestra u oculta esa contraseña
inline constexpr QLatin1String BotonProbarWifi1{"Button25"};         // "Probar Conexión" de la red guardada
inline constexpr QLatin1String BotonEnviarWifi1{"Button26"};         // "Enviar": programa solo la red principal
inline constexpr QLatin1String EtiquetaPruebaWifi1{"LblTestWifi1"};  // resultado de la prueba
inline constexpr QLatin1String GrupoWifi2{"GroupBox11"};             // "Red Wifi Secundaria"
inline constexpr QLatin1String Ssid2{"LESSID2"};                     // SSID de la red secundaria
inline constexpr QLatin1String ClaveWifi2{"LEPSWSSID2"};             // su contraseña; secreto
inline constexpr QLatin1String OjoClaveWifi2{"SpeedButton2"};        // muestra u oculta esa contraseña
inline constexpr QLatin1String BotonProbarWifi2{"Button27"};         // "Probar Conexión" de la red guardada
inline constexpr QLatin1String BotonEnviarWifi2{"Button28"};         // "Enviar": programa solo la red secundaria
inline constexpr QLatin1String EtiquetaPruebaWifi2{"LblTestWifi2"};  // resultado de la prueba
inline constexpr QLatin1String GrupoRedesDisponibles{"GroupBox12"};  // "Redes Wifi Disponibles"
inline constexpr QLatin1String EtiquetaColumnaSsid{"Label1"};        // título "SSID" sobre la rejilla
inline constexpr QLatin1String EtiquetaColumnaSenal{"Label2"};       // título "Señal" sobre la rejilla
inline constexpr QLatin1String RejillaRedes{"StringGrid1"};          // redes que ve la placa, con su señal
inline constexpr QLatin1String RadioEligeWifi1{"RadioButton7"};      // la red elegida va a la red principal
inline constexpr QLatin1String RadioEligeWifi2{"RadioButton8"};      // la red elegida va a la red secundaria
inline constexpr QLatin1String BotonBuscarRedes{"Button14"};         // "Buscar Redes": la placa escanea
inline constexpr QLatin1String BotonBorrarRedes{"Button21"};         // "Borrar Redes": vacía la rejilla
inline constexpr QLatin1String BotonLeerFichaWifi{"Button15"};       // "Leer Ficha"
inline constexpr QLatin1String BotonEnviarFichaWifi{"Button16"};     // "Enviar Ficha"

// --- Ficha Placa (solo lectura) ---
inline constexpr QLatin1String GrupoInformacionPlaca{"GroupBox16"};  // "Información de la placa"
inline constexpr QLatin1String HistorialPlacas{"MemoPlaca"};         // una línea por placa identificada
inline constexpr QLatin1String ModeloPlaca{"LabeledEdit3"};          // código de modelo; decide fichas y parámetros
inline constexpr QLatin1String TipoPlaca{"LabeledEdit4"};            // descripción del modelo
inline constexpr QLatin1String SerieQuorel{"LabeledEdit35"};         // número de serie
inline constexpr QLatin1String SerieKorva{"LESerieKORVA"};           // número de serie del protocolo KORVA
inline constexpr QLatin1String MacPlaca{"LabeledEdit37"};            // dirección MAC del puerto LAN

// Barra de estado: tres paneles. En el Formulario cada panel es
// "StatusBar1.<n>": 0 conexión, 1 acción en curso, 2 fecha y hora.
inline constexpr QLatin1String BarraEstado{"StatusBar1"};
inline QString PanelEstado(int n) { return QString(BarraEstado) + QLatin1Char('.') + QString::number(n); }

// Campos secretos: tapados en la ventana, nunca en el registro de actividad y
// protegidos con la clave del usuario en el .qrl.
inline constexpr QLatin1String CamposSecretos[] = {CodigoVerificacion, ClaveWifi1, ClaveWifi2, ClaveApn1, ClaveApn2};
inline bool EsCampoSecreto(QAnyStringView nombre)
{
    for (QLatin1String secreto : CamposSecretos)
        if (QAnyStringView::equal(nombre, secreto))
            return true;
    return false;
}

// ===== Ventana de búsqueda de placas =====
// Sus controles que repiten nombre con la ventana principal van en el
// Formulario como EnVentana(VentanaBuscarPlaca, control).
inline constexpr QLatin1String VentanaBuscarPlaca{"FBuscarPlaca"};   // en el Formulario: visible = abierta
inline constexpr QLatin1String EtiquetaTituloBuscar{"Label1"};       // título "Buscar Placa"
inline constexpr QLatin1String EtiquetaRedBuscar{"Label2"};          // "Red a buscar:"
inline constexpr QLatin1String RedBuscar{"RedIPBuscar"};             // IPv4 del PC donde se busca; editable
inline constexpr QLatin1String BotonBuscarTarjetas{"BBuscar"};       // "Buscar tarjetas"
inline constexpr QLatin1String EtiquetaEstadoBusqueda{"LblEstado"};  // cómo va la búsqueda
inline constexpr QLatin1String AvanceBusqueda{"ProgressBar1"};       // avance de la búsqueda, 0..100
inline constexpr QLatin1String ListaTarjetas{"LVTarjetas"};          // placas que contestaron
inline constexpr QLatin1String BotonConectar{"BConectar"};           // "Conectar": la placa elegida
inline constexpr QLatin1String BotonConectarCualquiera{"Button1"};   // "Conectar cualquiera"
inline constexpr QLatin1String BotonCancelarBusqueda{"Button2"};     // "Cancelar"

// ===== Ventana de espera de la placa (sin borde) =====
inline constexpr QLatin1String VentanaEsperaPlaca{"FEsperaPlaca"};   // en el Formulario: visible = a la vista
inline constexpr QLatin1String EtiquetaMensajeEspera{"lblMensaje"};  // "Buscando placa..." y lo que sigue
inline constexpr QLatin1String AvanceEspera{"ProgressBar1"};         // barra de barrido sin fin

// ===== Ventana de actividad =====
inline constexpr QLatin1String VentanaActividad{"FActividad"};        // "Histórico de Actividad"
inline constexpr QLatin1String EtiquetaTituloActividad{"Label1"};     // título "Actividad"
inline constexpr QLatin1String BarraActividad{"ToolBar1"};            // su barra de herramientas
inline constexpr QLatin1String BotonLimpiarActividad{"ToolButton1"};  // "Limpiar consola"
inline constexpr QLatin1String RegistroActividad{"MemoLog"};          // el registro, una línea por suceso

// ===== Ventana de comparación con la placa =====
inline constexpr QLatin1String VentanaComparar{"FComparar"};           // "Comparar con la placa"
inline constexpr QLatin1String EtiquetaEstadoComparar{"LblComparar"};  // leyendo, cuántas diferencias, lo enviado
inline constexpr QLatin1String AvanceComparar{"PBComparar"};           // avance de la lectura y del envío, 0..100
inline constexpr QLatin1String TablaComparacion{"SGComparar"};         // un parámetro por fila: ficha, rótulo, clave, valores
inline constexpr QLatin1String MarcaTodosParametros{"CBTodosParametros"};     // muestra también los parámetros iguales
inline constexpr QLatin1String BotonEnviarDiferencias{"BEnviarDiferencias"};  // "Enviar diferencias": escribe solo esas
inline constexpr QLatin1String BotonTomarDePlaca{"BTomarDePlaca"};            // "Tomar valores de la placa": al formulario
inline constexpr QLatin1String BotonCerrarComparar{"BCerrarComparar"};        // "Cerrar"; durante la lectura, "Cancelar"
// ===== Ventana del historial =====
inline constexpr QLatin1String VentanaHistorial{"FHistorial"};                    // "Historial": lo hecho con cada placa
inline constexpr QLatin1String OrigenHistorial{"CBOrigenHistorial"};              // "Este PC" o "Toda la empresa"
inline constexpr QLatin1String FiltroMacHistorial{"LEMacHistorial"};              // MAC o parte de ella
inline constexpr QLatin1String FiltroSerieHistorial{"LESerieHistorial"};          // número de serie o parte de él
inline constexpr QLatin1String MarcaDesdeHistorial{"CBDesdeHistorial"};           // filtra desde la fecha de al lado
inline constexpr QLatin1String FechaDesdeHistorial{"DEDesdeHistorial"};           // primer día, incluido
inline constexpr QLatin1String MarcaHastaHistorial{"CBHastaHistorial"};           // filtra hasta la fecha de al lado
inline constexpr QLatin1String FechaHastaHistorial{"DEHastaHistorial"};           // último día, incluido
inline constexpr QLatin1String FiltroResultadoHistorial{"CBResultadoHistorial"};  // Todas, Correctas o Fallidas
inline constexpr QLatin1String TablaHistorial{"SGHistorial"};                     // una fila por operación, la más nueva arriba
inline constexpr QLatin1String TablaValoresHistorial{"SGValoresHistorial"};       // los valores de la operación elegida
inline constexpr QLatin1String EtiquetaCuentaHistorial{"LblCuentaHistorial"};     // cuántas operaciones se ven
inline constexpr QLatin1String BotonAbrirConfiguracionHistorial{"BAbrirConfiguracion"};  // "Abrir como configuración"
inline constexpr QLatin1String BotonExportarHistorial{"BExportarCsv"};                   // "Exportar CSV..."
inline constexpr QLatin1String BotonCerrarHistorial{"BCerrarHistorial"};                 // "Cerrar"
// ===== Ventana "Programar varias placas" =====
// El plan como tabla y el lote de placas en marcha, fila por fila.
inline constexpr QLatin1String VentanaLote{"FLote"};                    // la ventana, no modal
inline constexpr QLatin1String BotonAbrirPlan{"BAbrirPlan"};            // "Abrir plan...": un CSV a la tabla
inline constexpr QLatin1String BotonGuardarPlan{"BGuardarPlan"};        // "Guardar plan...": con las contraseñas protegidas
inline constexpr QLatin1String BotonPlanFrase{"BPlanFrase"};            // "Guardar plan para otro equipo...": con una frase
inline constexpr QLatin1String BotonAgregarPlaca{"BAgregarPlaca"};      // "Agregar placa": una fila al final
inline constexpr QLatin1String BotonQuitarPlaca{"BQuitarPlaca"};        // "Quitar placa": las filas elegidas
inline constexpr QLatin1String BotonArchivoPlaca{"BArchivoPlaca"};      // "Archivo .qrl...": el de las filas elegidas
inline constexpr QLatin1String ClaveColumnaNueva{"CBClaveColumna"};     // clave del .qrl para una columna nueva
inline constexpr QLatin1String BotonAgregarColumna{"BAgregarColumna"};  // "Agregar columna": esa clave por placa
inline constexpr QLatin1String BotonQuitarColumna{"BQuitarColumna"};    // "Quitar columna": la de la celda elegida
inline constexpr QLatin1String TablaPlanLote{"GridPlan"};               // una fila por placa; estado, avance y resultado al final
inline constexpr QLatin1String LlegadaLote{"CBLlegadaLote"};            // orden de conexión a cada MAC, o solo esperar
inline constexpr QLatin1String RedLote{"CBRedLote"};                    // IPv4 del PC que va en las órdenes; editable
inline constexpr QLatin1String CodigoLote{"LECodigoLote"};              // código de verificación de las placas; tapado
inline constexpr QLatin1String MarcaSiLote{"CBSiLote"};                 // contestar Sí a las preguntas de la programación
inline constexpr QLatin1String BotonIniciarLote{"BIniciarLote"};        // "Iniciar"
inline constexpr QLatin1String BotonDetenerLote{"BDetenerLote"};        // "Detener": las que van a medias se cortan
inline constexpr QLatin1String BotonExportarLote{"BExportarLote"};      // "Exportar resultados...": CSV
inline constexpr QLatin1String EtiquetaEstadoLote{"LblEstadoLote"};     // cuántas van, o por qué no empezó
inline constexpr QLatin1String RegistroLote{"MemoLote"};                // lo que dicen el lote y cada placa

// ===== Ventanas de texto fijo =====
inline constexpr QLatin1String VentanaAcercaDe{"FAcercade"};   // "Acerca del programa"
inline constexpr QLatin1String TextoAcercaDe{"MemoAcercade"};  // condiciones de uso
inline constexpr QLatin1String VentanaConexion{"FConexion"};   // ayuda para conectar una placa
inline constexpr QLatin1String TextoConexion{"RichEdit1"};     // el texto de la ayuda

// Clave en el Formulario de un control de otra ventana cuyo nombre repite uno
// de la ventana principal: "<ventana>.<control>".
inline QString EnVentana(QLatin1String ventana, QLatin1String control) { return QString(ventana) + QLatin1Char('.') + control; }

}
