#pragma once
// El estado de la cadena en curso: qué índice se espera, en qué paso va y qué
// clase de cadena corre (lectura o escritura, global, de una ficha, de un solo
// grupo o de una red WiFi), más el estado de la placa conectada (conectada,
// identificándose, verificada, autorizada).
//
// Los campos llevan los nombres de la ventana original para que las tablas
// de pasos se sigan leyendo igual, pero desde fuera son de solo lectura: cada
// cambio pasa por una operación con nombre, y así se ve en un solo sitio qué
// deja cada arranque y cada final de cadena.
#include <QString>
#include <functional>

// Qué clase de cadena arrancó, para quien lleva la cuenta de lo que se hizo
// con cada placa.
enum class ArranqueCadena {
    Identificacion,
    LecturaGlobal,
    EscrituraGlobal,  // también el reinicio de fábrica
    LecturaFicha,
    LecturaBus,
    EscrituraFicha,
    EscrituraCelular,
    EnvioIndividual,
    EnvioKeepAlive,
    EscaneoWifi,
    PruebaWifi,
    EnvioRedWifi,
    LecturaAparte,  // la lectura de una comparación: no cambia el formulario
    EnvioLista,     // una lista suelta de parámetros (las diferencias)
};

struct CamposCadena {
    QString Variable_actual = QStringLiteral("000");  // índice esperado; "000": ninguno
    int Contador_Variable = 0;                        // posición dentro de la cadena
    int Cant_Datos = 0;
    bool cliente_tarjeta = false;    // hay una placa conectada
    bool Autorizado = false;         // su código de acceso coincide
    bool VerificacionHecha = false;  // la comparación de códigos ya corrió en esta conexión
    bool Leyendo_Tarjeta = false;    // identificación en curso
    bool global = false;             // lectura o programación global
    bool LeerSoloFicha = false;      // lectura de una ficha
    bool ProgramaSoloFicha = false;  // envío de una ficha
    bool Boton_Individual = false;   // envío de un solo grupo
    int EnviandoRedWifi = 0;         // 1 o 2 mientras se envía una sola red
    int PasoGlobal = 0;              // pasos cumplidos de la secuencia global
    int TotalGlobal = 0;             // pasos de la secuencia global
    bool Escribiendo = false;        // la última cadena arrancada escribe en la placa
    int ParametrosConfirmados = 0;   // ACK recibidos desde que arrancó
    bool LecturaAparte = false;      // la lectura global va a un registro aparte, no al formulario
    bool EnviandoLista = false;      // se escribe una lista de parámetros suelta (las diferencias)

    bool operator==(const CamposCadena&) const = default;
};

class EstadoCadena {
    CamposCadena c_;

public:
    EstadoCadena() = default;
    EstadoCadena(const EstadoCadena&) = delete;
    EstadoCadena& operator=(const EstadoCadena&) = delete;

    // Lectura, con los nombres de siempre.
    const QString& Variable_actual = c_.Variable_actual;
    const int& Contador_Variable = c_.Contador_Variable;
    const int& Cant_Datos = c_.Cant_Datos;
    const bool& cliente_tarjeta = c_.cliente_tarjeta;
    const bool& Autorizado = c_.Autorizado;
    const bool& VerificacionHecha = c_.VerificacionHecha;
    const bool& Leyendo_Tarjeta = c_.Leyendo_Tarjeta;
    const bool& global = c_.global;
    const bool& LeerSoloFicha = c_.LeerSoloFicha;
    const bool& ProgramaSoloFicha = c_.ProgramaSoloFicha;
    const bool& Boton_Individual = c_.Boton_Individual;
    const int& EnviandoRedWifi = c_.EnviandoRedWifi;
    const int& PasoGlobal = c_.PasoGlobal;
    const int& TotalGlobal = c_.TotalGlobal;
    const bool& Escribiendo = c_.Escribiendo;
    const int& ParametrosConfirmados = c_.ParametrosConfirmados;
    const bool& LecturaAparte = c_.LecturaAparte;
    const bool& EnviandoLista = c_.EnviandoLista;

    // --- La placa ---
    void Conecta();                    // llega una placa: sin verificar ni autorizar
    void SeVaPlaca(bool eraLaActiva);  // si era la atendida, su cadena termina
    void Desconecta();                 // ya no hay placa: ni verificada ni autorizada
    void MarcaVerificacionHecha();
    void Autoriza();
    void Desautoriza();
    void Reinicia();  // todo a cero, como al crear la ventana

    // --- Arranques ---
    void IniciaIdentificacion();  // espera 016 con Leyendo_Tarjeta
    void TerminaIdentificacion();
    void IniciaLecturaGlobal();
    void IniciaLecturaGlobalAparte();  // la misma cadena; los valores, a un registro aparte
    void IniciaEscrituraGlobal();      // también el reinicio de fábrica; espera 001
    void IniciaLecturaFicha(bool soloFicha);
    void IniciaLecturaBus();
    void IniciaEscrituraFicha();    // ficha entera: ni global ni grupo suelto
    void IniciaEscrituraCelular();  // solo marca la ficha; lo demás queda como esté
    void IniciaEnvioIndividual(int contador);
    void IniciaEnvioKeepAlive();  // espera 061
    void IniciaEscaneoWifi();
    void IniciaPruebaWifi();
    void IniciaEnvioRedWifi(int red);
    void IniciaEnvioLista();  // cada ACK lo atiende quien lleva la lista

    // Quién se entera de cada arranque, ya hecho el cambio y antes de la
    // primera petición. Uno solo.
    void PonAlArrancar(std::function<void(ArranqueCadena)> aviso) { alArrancar_ = std::move(aviso); }

    // --- Finales ---
    void TerminaGlobal();  // FinalizaProcesoGlobal
    void TerminaFichaBus(bool escritura);
    void TerminaEnvioRedWifi();
    void TerminaEnvioLista();
    void TerminaLecturaAparte();          // cancelada: una respuesta tardía ya no se acepta
    void TerminaEscrituraSinConfirmar();  // venció el plazo del ACK
    void TerminaPorBloqueo();             // el control de envío rechazó una petición
    // El enlace no envió la petición (un valor que no puede viajar, una
    // placa que no contestó la lectura separadora): no sale ni se espera nada.
    void TerminaPorValorIntransmisible();
    void TerminaPorUsuario();  // "Detener": ninguna cadena sigue ni espera nada

    // --- Dentro de un paso ---
    void Espera(const QString& indice);  // Variable_actual := indice
    void NoEsperaNada();                 // una respuesta tardía ya no se acepta
    void AvanzaContador();
    void PonContador(int n);
    void QuitaLeerSoloFicha();
    void QuitaProgramaSoloFicha();
    void QuitaBotonIndividual();
    void IniciaCuentaGlobal(int total);
    void CuentaPasoGlobal();
    void CuentaConfirmacion();  // la placa confirmó la escritura esperada

private:
    // Toda cadena nueva deja las que corrían: sus valores vuelven al
    // formulario y una lista a medias ya no sigue.
    void DejaLoAparte();
    void Corta(const QString& motivo);
    void IniciaEscritura();
    void Avisa(ArranqueCadena a)
    {
        if (alArrancar_)
            alArrancar_(a);
    }
    std::function<void(ArranqueCadena)> alArrancar_;

public:
    // Todo el estado de una vez: para montar un escenario en las pruebas y
    // para comparar antes y después.
    CamposCadena Foto() const { return c_; }
    void Restaura(const CamposCadena& c) { c_ = c; }
};
