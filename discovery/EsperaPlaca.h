#pragma once
// Espera de conexión tras una orden, ventana de espera e inicio de la identificación.
class Programador;

class EsperaPlaca {
public:
    explicit EsperaPlaca(Programador& p);
    ~EsperaPlaca();

    void BuscarTarjeta();
    void StartProcess(int segundos);
    void StopProcess();
    void TimeoutTimerTimer();
    // Muestra FEsperaPlaca (al conectar una placa) y la cierra.
    void MuestraEsperaPlaca();
    void CierraEsperaPlaca();

private:
    Programador& p_;
};
